#pragma once
// The shapes of the UI's images, worked out on the CPU in the element's own rectangle
// (the space of RectTransform::rect(), relative to the pivot): the whole rectangle, or for
// a filled image only the part its fill amount shows.
//
// Fill origins count clockwise from the bottom or left (engine/ui/Image.h): Horizontal
// 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the corner 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right; Radial180 the middle of the edge 0 bottom, 1 left, 2 top,
// 3 right; Radial360 sweeps round the centre from the direction of 0 bottom, 1 left, 2 top,
// 3 right. Radial sweeps measure angles in the rectangle's own proportions, so half of a
// Radial360 sweep always ends on the opposite edge's middle, whatever the aspect.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::display {

// Triangles (three points each) covering what the image shows of `rect`: the whole
// rectangle for a simple image, nothing for a fill of 0.
std::vector<glm::vec2> ImageTriangles(const Rect& rect, ImageType type, FillMethod method, int origin, bool clockwise,
                                      float fillAmount);
// The same triangles into `out` (cleared first; its room is kept, so a caller that keeps
// the list allocates nothing once it holds a full radial fill).
void ImageTriangles(const Rect& rect, ImageType type, FillMethod method, int origin, bool clockwise, float fillAmount,
                    std::vector<glm::vec2>& out);

// The summed area of a triangle list (the fill tests compare it with the rectangle's).
float TrianglesArea(const std::vector<glm::vec2>& triangles);

} // namespace engine::display
