#pragma once
// The solids the display draws renderers with: the engine's primitive shapes at their
// documented unit sizes (engine/media/Renderer.h), as triangle lists with outward normals.

#include <vector>

#include <glm/glm.hpp>

#include "engine/media/Renderer.h"

namespace engine::display {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Three vertices per triangle.
std::vector<MeshVertex> BuildMesh(PrimitiveType shape);

} // namespace engine::display
