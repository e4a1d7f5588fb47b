#pragma once
// MarkerFighterItem: the pooled fighter marker ("MarkerFighter"). It shows one of its two
// child icons, "Attack" or "Protection", as the answer to an opponent's fighter state, keeps
// the shown icon facing the world's forward axis on every physics step, and plays off as
// pressed (the icon rises by 100 and fades to 0.1 over 0.8 s, ease-out-sine, then the marker
// returns to its pool) or skipped (the icon fades to 0.1 over 0.7 s and stays).
//
// The icons are looked up among the object's children, inactive ones included (the pool
// item's constructor has just deactivated the object); a marker without both icons is a
// NullReferenceException, so the pool logs it as a wrong type and never queues it.
//
// SetState(state): Idle and Protection show the "Attack" icon (Type Attack), Attack shows
// the "Protection" icon (Type Protection); any other state keeps the icon and Type chosen
// before. Each SetState that has an icon to show subscribes the rotation step once more;
// OnCurrentMeshMarker and ReturnToPool remove one subscription.

#include <cstdint>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "core/pools/PoolItem.h"
#include "core/tools/ObjectArgs.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace General {

class MarkerFighterItem final : public PoolItem {
public:
    static constexpr float FadedAlpha = 0.1f;
    static constexpr float PressedTime = 0.8f;
    static constexpr float PressedRise = 100.0f;
    static constexpr float SkippedTime = 0.7f;

    MarkerFighterItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object);
    ~MarkerFighterItem() override;

    // The action the shown icon stands for; Idle until an icon is chosen.
    Enumerators::FighterState Type() const noexcept { return _type; }
    bool IsPressed() const noexcept { return _isPressed; }
    // The marker object's euler z angle in degrees.
    float RotZ() const;

    void Activation(const Tools::ObjectArgs& args) override;
    // Shows the icon for `state` (`duration` is not used).
    void SetState(Enumerators::FighterState state, float duration);
    void Pressed();
    void Skipped();
    // Removes one rotation subscription and hides the shown icon.
    void OnCurrentMeshMarker();
    // Back to the pool; the last icon gets its opaque white colour and its place as built.
    // A marker already back in its pool (a pressed one whose rise has ended) is not queued
    // a second time.
    void ReturnToPool() override;

    // Read-outs.
    engine::Image* AttackIcon() const noexcept { return _attack.Get(); }
    engine::Image* ProtectionIcon() const noexcept { return _protection.Get(); }
    engine::Image* Current() const noexcept { return _current.Get(); }
    // How many rotation steps are subscribed now.
    int RotationSubscriptions() const noexcept { return _rotationSubscriptions; }

private:
    void EnableMeshMarker();
    void UpdateRotation();
    void SubscribeRotation();
    void UnsubscribeRotation();
    engine::Delegate<> RotationDelegate();

    Enumerators::FighterState _type = Enumerators::FighterState::Idle;
    bool _isPressed = false;
    glm::vec2 _localPos{0.0f};
    engine::Ref<engine::Image> _attack;
    engine::Ref<engine::Image> _protection;
    engine::Ref<engine::Image> _current;
    int _rotationSubscriptions = 0;
    // In the pool's queue: from its making and each return until it is activated again.
    bool _inPool = true;
};

} // namespace General
