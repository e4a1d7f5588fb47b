#pragma once
// ScreenArenaPopupView ("FoldingScreenArena"): the arena's curtain, a full-screen panel that
// closes while the game switches into or out of the arena and opens once the switch is done.
//
// - Show() activates the popup and moves the panel to its closed point over the entry
//   component's FoldingScreenSpeed; when it arrives IsActive() turns true (and the callback of
//   Show(callback), if any, runs).
// - Hide() moves it to its open point, over four times that speed when the gameplay manager's
//   state is InGameArena at the call (the reveal of the arena), else over one; when it arrives
//   the popup is deactivated and IsActive() turns false.
// - Every move first kills the one running, without completing it: its effect (the flag, the
//   callback, the deactivation) is lost.
// - Reset() kills the move and puts the panel on the closed point at once; the flag and the
//   popup's activity stay.
// IsActive() is the curtain's own flag, not the activity of its object.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "core/presenters/PrefabInfo.h"
#include "core/roles/GameplayRoles.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace UIElements::Popup {

class ScreenArenaPopupView final : public engine::Component, public Managers::Interfaces::IArenaCurtainPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::FoldingScreenArena};
    // Opening after entering the arena is this many times slower than closing.
    static constexpr float ArenaOpeningFactor = 4.0f;

    // The fields a template sets: the panel, and its closed (0) and open (1) points.
    struct Fields {
        engine::Ref<engine::RectTransform> foldingScreen;
        std::vector<engine::Ref<engine::RectTransform>> points;
    };

    ScreenArenaPopupView() = default;
    explicit ScreenArenaPopupView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return _isActive; }
    void Show() override;
    void Show(std::function<void()> callback) override;
    void Hide() override;
    void Reset() override;

    const Fields& Parts() const noexcept { return _fields; }
    // The move of the last Show or Hide (inactive once it arrived or was killed).
    const engine::tween::Tween& Movement() const noexcept { return _movement; }

private:
    // Kills the running move and starts one to point `index` over `duration`.
    void MoveTo(std::size_t index, float duration, engine::tween::Callback arrived);
    static float FoldingScreenSpeed();
    engine::Transform& Point(std::size_t index) const;
    engine::Transform& Panel() const;

    Fields _fields;
    bool _isActive = false;
    engine::tween::Tween _movement;
};

} // namespace UIElements::Popup
