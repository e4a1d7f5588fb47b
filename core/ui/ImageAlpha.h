#pragma once
// ImageAlpha: fades a group of images and text labels out and back to the alpha each had when
// the component was created (Awake). Hide and Show do nothing before that, and neither stops
// fades still running on the same graphics. Each graphic must sit on a scene object of its
// own: the alphas are kept per object.

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace General {

class ImageAlpha final : public engine::Component {
public:
    ImageAlpha() = default;
    ImageAlpha(std::vector<engine::Ref<engine::Image>> images, std::vector<engine::Ref<engine::Text>> texts, float time)
        : _images(std::move(images)), _texts(std::move(texts)), _time(time) {}

    // Every image, then every label, to alpha 0 (keeping its colour): at once, or each through
    // its own fade over the fade time.
    void Hide(bool isFast);
    // Every image and label back to its recorded alpha, at once or through a fade.
    void Show(bool isFast);

    // The alpha recorded for the graphic's object, nothing before Awake or for a stranger.
    std::optional<float> RecordedAlpha(const engine::Graphic& graphic) const;

protected:
    // Records the alpha of each image, then of each label, keyed by its scene object; a
    // graphic on an object already recorded is a DuplicateKeyException and leaves the
    // component without records.
    void Awake() override;

private:
    template <class F>
    void ForEachGraphic(F&& action) const;
    void SetAlpha(engine::Graphic& graphic, float alpha, bool isFast) const;

    std::vector<engine::Ref<engine::Image>> _images;
    std::vector<engine::Ref<engine::Text>> _texts;
    std::optional<std::unordered_map<const engine::GameObject*, float>> _colorsAlpha;
    float _time = 0.0f;
};

} // namespace General
