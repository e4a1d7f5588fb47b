#pragma once
// MainApp: the entry component of the game scene.
//
// - Single instance: the first MainApp to wake becomes Instance() and survives scene loads;
//   a later copy destroys its own object as it wakes and does nothing else (a destroyed
//   instance counts as none, so a copy made after it would take over).
// - Waking, the instance turns the folding screen black at once and takes the object of the
//   current UI event system for LockClick.
// - When its frame loop starts it sets the target frame rate to 60, starts the loading
//   routine without awaiting it (resource system, services, folding-screen speed from the
//   GameData asset, start screen hidden, first switch to the square), then initialises the
//   particle pool. An error in the routine ends it and is logged as an unobserved task
//   error: the start screen and the black folding screen stay.
// - It re-broadcasts Update, LateUpdate and FixedUpdate as UpdateEvent, LateUpdateEvent and
//   FixedUpdateEvent while it is the instance and the event has subscribers.
// - It has the game data saved on quit and, on Android, on every pause and resume; when its
//   object is destroyed it disposes of the game client's services.

#include "core/pools/PoolParticle.h"
#include "core/roles/AppRoles.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace General {

class MainApp final : public engine::Component, public IEntryApp {
public:
    engine::Event<> LateUpdateEvent;
    engine::Event<> FixedUpdateEvent;
    engine::Event<> UpdateEvent;

    // The live instance, or nullptr.
    static MainApp* Instance() noexcept { return _instance.Get(); }

    // The editor-set references of the scene.
    struct SceneReferences {
        engine::Ref<engine::Image> foldingScreen;    // full-screen, black
        engine::Ref<engine::GameObject> lockTouch;   // full-screen touch blocker
        engine::Ref<engine::GameObject> startScreen; // shown while the game loads
        engine::Ref<::General::PoolParticle> poolParticle;
        engine::Ref<engine::GameObject> canvas; // pages and popups go under it
        engine::Ref<engine::Transform> directionalLight;
    };
    void SetSceneReferences(const SceneReferences& references);

    // The scene's particle pool.
    engine::Ref<::General::PoolParticle> PoolParticle;

    // Shows the folding screen and brings it to black (isAction) or clear: at once when
    // isFast (the returned sequence is empty and the screen stays shown), else over
    // FoldingScreenSpeed seconds, killing the image's own tweens first, with a callback at
    // addedTime that leaves the screen shown or hidden as isAction says. The sequence lasts
    // the longer of the two times; callers add their completion to it.
    engine::tween::Sequence ActionsFoldingScreen(bool isAction, bool isFast, float addedTime) override;
    // Shows (true) or hides the full-screen touch blocker.
    void LockTouch(bool isActive);
    // Switches the UI event system's object on or off: false stops all UI input.
    void LockClick(bool isActive);

    engine::Ref<engine::GameObject> Canvas() const override { return _canvas; }
    engine::Ref<engine::Transform> DirectionalLight() const override { return _directionalLight; }
    bool IsLockTouch() const { return _lockTouch->activeSelf(); }
    // Seconds of a folding-screen fade; 0 until the loading routine reads it.
    float FoldingScreenSpeed() const noexcept { return _foldingScreenSpeed; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool IsInstance() const noexcept { return Instance() == this; }
    static engine::task::Task<> ResourceLoading(engine::Ref<MainApp> self);
    static void SaveData();

    static inline engine::Ref<MainApp> _instance;

    engine::Ref<engine::Image> _foldingScreen;
    engine::Ref<engine::GameObject> _lockTouch;
    engine::Ref<engine::GameObject> _startScreen;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::Transform> _directionalLight;
    engine::Ref<engine::GameObject> _eventSystem;
    float _foldingScreenSpeed = 0.0f;
};

} // namespace General
