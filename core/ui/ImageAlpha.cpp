/*
 * Fades a set of images and labels between zero and the alpha each had at Awake. One visitor walks
 * both lists for recording, hiding and showing, and one setter chooses between an immediate write
 * and a tween. The table of alphas doubles as the ready flag: while it is unset, Hide and Show
 * return at once.
 */
#include "core/ui/ImageAlpha.h"

#include <functional>

#include "engine/base/Errors.h"
#include "engine/tween/Tween.h"

namespace General {

// References that resolve to null are passed over, so the action receives an existing graphic; the
// cast to the base lets one lambda serve both lists.
template <class F>
void ImageAlpha::ForEachGraphic(F&& action) const {
    for (const auto& image : _images)
        if (engine::Image* graphic = image.Get()) action(static_cast<engine::Graphic&>(*graphic));
    for (const auto& text : _texts)
        if (engine::Text* graphic = text.Get()) action(static_cast<engine::Graphic&>(*graphic));
}

void ImageAlpha::Awake() {
    // Filled locally and moved into the member after the whole walk, so a throw halfway leaves
    // _colorsAlpha untouched.
    std::unordered_map<const engine::GameObject*, float> alphas;
    ForEachGraphic([&](engine::Graphic& graphic) {
        if (!alphas.emplace(&graphic.gameObject(), graphic.alpha()).second)
            throw engine::DuplicateKeyException(graphic.gameObject().name());
    });
    _colorsAlpha = std::move(alphas);
}

std::optional<float> ImageAlpha::RecordedAlpha(const engine::Graphic& graphic) const {
    if (!_colorsAlpha) return std::nullopt;
    const auto it = _colorsAlpha->find(&graphic.gameObject());
    if (it == _colorsAlpha->end()) return std::nullopt;
    return it->second;
}

void ImageAlpha::SetAlpha(engine::Graphic& graphic, float alpha, bool isFast) const {
    if (isFast) {
        graphic.SetAlpha(alpha);
        return;
    }
    // The tween's callbacks outlive this call, so they hold their own Ref by value instead of
    // capturing the parameter by reference.
    engine::Ref<engine::Graphic> target(graphic);
    engine::tween::To<float>(
        &graphic, [target] { return target->alpha(); }, [target](const float& value) { target->SetAlpha(value); },
        alpha, _time);
}

void ImageAlpha::Hide(bool isFast) {
    if (!_colorsAlpha) return;
    ForEachGraphic([&](engine::Graphic& graphic) { SetAlpha(graphic, 0.0f, isFast); });
}

void ImageAlpha::Show(bool isFast) {
    if (!_colorsAlpha) return;
    ForEachGraphic([&](engine::Graphic& graphic) {
        // A graphic whose object has no record keeps its present alpha.
        if (const auto alpha = RecordedAlpha(graphic)) SetAlpha(graphic, *alpha, isFast);
    });
}

} // namespace General
