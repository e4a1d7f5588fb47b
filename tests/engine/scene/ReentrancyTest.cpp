// Lifecycle callbacks that change the scene while the engine is walking it: activation
// switched from inside OnEnable/OnDisable, destroys requested from Awake or OnDestroy,
// objects moved in or out of a tree that is being destroyed, scene loads with several roots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;

// Runs a hook from each lifecycle callback and records the calls as "name:Callback".
class Hooked : public engine::Component {
public:
    Hooked(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    // Hooks can be set only once AddComponent has returned the component. On an active object
    // Awake and OnEnable have run by then, so a test that needs onAwake or the first onEnable must
    // deactivate the object before adding the component.
    std::function<void(Hooked&)> onAwake, onEnable, onDisable, onDestroy;

protected:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

private:
    // Logs first and runs the hook afterwards, so callbacks that the hook sets off appear after
    // the one that caused them. An unset hook is skipped, because calling an empty std::function
    // throws.
    void Run(const char* what, const std::function<void(Hooked&)>& hook) {
        _log.push_back(_name + ":" + what);
        if (hook) hook(*this);
    }
    std::vector<std::string>& _log;
    std::string _name;
};

class ReentrancyTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> calls;
};

TEST_F(ReentrancyTest, SceneActivationDestroysEveryRootOfTheOldScene) {
    std::vector<engine::Ref<engine::GameObject>> old;
    engine().scenes().Register(0, "boot", [&](engine::Engine& e) {
        for (const char* name : {"a", "b", "c"}) {
            engine::GameObject& go = e.world().CreateGameObject(name);
            go.AddComponent<Hooked>(calls, name);
            // The Refs outlive the scene, so they can tell after the switch whether each root was
            // deleted.
            old.emplace_back(go);
        }
    });
    engine().scenes().Register(1, "game", [](engine::Engine& e) { e.world().CreateGameObject("game object"); });
    engine().scenes().ActivateNow(0);
    // Drops the Awake and OnEnable entries of a, b and c, leaving only what the scene change
    // causes.
    calls.clear();
    engine().scenes().LoadScene(1);
    RunFrames(1);
    // There are three roots because removing one while walking the list can skip its neighbour:
    // after a is taken out, a careless walk would step from a straight to c and leave b alive.
    for (const auto& ref : old) EXPECT_FALSE(ref);
    EXPECT_THAT(calls,
                ElementsAre("a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy", "c:OnDisable", "c:OnDestroy"));
    // The one object left is the one that the second scene's callback created.
    EXPECT_EQ(world().objectCount(), 1u);
}

TEST_F(ReentrancyTest, SceneActivationDestroysTheRootsOfEveryOldSceneOnce) {
    // Two scenes' roots side by side (an additive set-up made by hand): both go.
    engine().scenes().Register(2, "next", [](engine::Engine&) {});
    // The active scene decides where a new root belongs. Switching 0, 1, 0 gives the roots a, b, c
    // with those of scene 0 on either side of scene 1's, so neither scene can be cleared as if its
    // roots were all that exists.
    world().SetActiveScene(0);
    engine::Ref<engine::GameObject> a = &world().CreateGameObject("a");
    world().SetActiveScene(1);
    engine::Ref<engine::GameObject> b = &world().CreateGameObject("b");
    world().SetActiveScene(0);
    engine::Ref<engine::GameObject> c = &world().CreateGameObject("c");
    // No frame is run before the checks: ActivateNow must have finished the destroys when it
    // returns.
    engine().scenes().ActivateNow(2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(ReentrancyTest, DeactivatingInsideOnEnableLeavesTheObjectInactiveAndDisabled) {
    engine::GameObject& go = world().CreateGameObject("go");
    // Kept inactive during the set-up so that the hook is in place before the first OnEnable.
    go.SetActive(false);
    auto& first = go.AddComponent<Hooked>(calls, "first");
    auto& second = go.AddComponent<Hooked>(calls, "second");
    engine::GameObject& child = world().CreateGameObject("child", &go.transform());
    auto& inChild = child.AddComponent<Hooked>(calls, "child");
    // Switches the object off while the outer SetActive(true) is still walking over its components
    // and children.
    first.onEnable = [&](Hooked&) { go.SetActive(false); };
    go.SetActive(true);
    EXPECT_FALSE(go.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(first.isActiveAndEnabled());
    EXPECT_FALSE(second.isActiveAndEnabled());
    EXPECT_FALSE(inChild.isActiveAndEnabled());
    // The outer activation wakes and enables `first`, whose hook then deactivates the object,
    // which disables `first` at once. The walk must notice this and stop: `second` and `child`
    // have no entries at all, not even Awake.
    EXPECT_THAT(calls, ElementsAre("first:Awake", "first:OnEnable", "first:OnDisable"));
    // A later activation works as usual.
    calls.clear();
    // With the hook still set, this activation would be undone in the same way.
    first.onEnable = nullptr;
    go.SetActive(true);
    EXPECT_TRUE(inChild.isActiveAndEnabled());
    // `first` has already woken and gets OnEnable alone; the two that the interrupted walk never
    // reached get their Awake now.
    EXPECT_THAT(calls,
                ElementsAre("first:OnEnable", "second:Awake", "second:OnEnable", "child:Awake", "child:OnEnable"));
}

TEST_F(ReentrancyTest, ReactivatingInsideOnDisableLeavesTheObjectActiveAndEnabled) {
    engine::GameObject& go = world().CreateGameObject("go");
    auto& first = go.AddComponent<Hooked>(calls, "first");
    auto& second = go.AddComponent<Hooked>(calls, "second");
    // Switches the object back on while the outer SetActive(false) is still walking over its
    // components.
    first.onDisable = [&](Hooked& self) {
        self.onDisable = nullptr;
        go.SetActive(true);
    };
    calls.clear();
    go.SetActive(false);
    EXPECT_TRUE(go.activeInHierarchy());
    EXPECT_TRUE(first.isActiveAndEnabled());
    EXPECT_TRUE(second.isActiveAndEnabled());
    // `second` has no entries: the outer walk stops once the hook has made the object active
    // again, so `second` was never disabled and needs no OnEnable.
    EXPECT_THAT(calls, ElementsAre("first:OnDisable", "first:OnEnable"));
}

TEST_F(ReentrancyTest, DestroyInsideAwakeIsDeferredToTheEndOfTheFrame) {
    engine::GameObject& late = world().CreateGameObject("late");
    // Inactive while the component is added, so that onAwake can be set before Awake runs.
    late.SetActive(false);
    auto& h = late.AddComponent<Hooked>(calls, "late");
    h.onAwake = [](Hooked& self) { engine::Destroy(self.gameObject()); };
    engine::Ref<engine::GameObject> lateRef = &late;
    late.SetActive(true);
    EXPECT_TRUE(lateRef) << "alive until the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(lateRef);
    // A destroy requested in Awake does not cut the activation short: OnEnable still follows, and
    // is then matched by OnDisable before OnDestroy.
    EXPECT_THAT(calls, ElementsAre("late:Awake", "late:OnEnable", "late:OnDisable", "late:OnDestroy"));
}

// A destroy takes the tree as it stands when it begins: a child that an OnDestroy moves out
// has had its own OnDestroy and goes too, rather than staying behind half-destroyed.
TEST_F(ReentrancyTest, AChildMovedOutOfADyingTreeByOnDestroyGoesWithIt) {
    engine::GameObject& parent = world().CreateGameObject("parent");
    auto& dying = parent.AddComponent<Hooked>(calls, "parent");
    engine::GameObject& keeper = world().CreateGameObject("keeper");
    engine::GameObject& child = world().CreateGameObject("child", &parent.transform());
    child.AddComponent<Hooked>(calls, "child");
    engine::Ref<engine::GameObject> childRef = &child;
    // Runs during the parent's OnDestroy. By then both objects have had OnDisable, but the child's
    // own OnDestroy is still to come.
    dying.onDestroy = [&](Hooked&) { child.transform().SetParent(&keeper.transform()); };
    engine::Destroy(parent);
    calls.clear();
    RunFrames(1);
    EXPECT_FALSE(childRef);
    // The whole tree is disabled first, parent before child, and only then do the OnDestroy calls
    // go through it in the same order.
    EXPECT_THAT(calls, ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
    EXPECT_EQ(keeper.transform().childCount(), 0u);
    // Only `keeper` is left, and the check before this one shows that it keeps no entry for the
    // deleted child.
    EXPECT_EQ(world().objectCount(), 1u);
}

TEST_F(ReentrancyTest, AnObjectMovedIntoADyingTreeByOnDestroyGetsItsCallbacks) {
    engine::GameObject& parent = world().CreateGameObject("parent");
    auto& dying = parent.AddComponent<Hooked>(calls, "parent");
    engine::GameObject& stranger = world().CreateGameObject("stranger");
    stranger.AddComponent<Hooked>(calls, "stranger");
    engine::Ref<engine::GameObject> strangerRef = &stranger;
    // Adds an object to the tree after the tree's OnDisable calls are over, so the stranger was
    // not part of the destroy when it began.
    dying.onDestroy = [&](Hooked&) { stranger.transform().SetParent(&parent.transform()); };
    engine::Destroy(parent);
    calls.clear();
    RunFrames(1);
    // The stranger had woken: it is not deleted without its OnDestroy.
    EXPECT_THAT(calls, ElementsAre("parent:OnDisable", "parent:OnDestroy", "stranger:OnDisable", "stranger:OnDestroy"));
    EXPECT_FALSE(strangerRef);
    // The stranger was never passed to Destroy itself; it goes because it hangs under the parent
    // when the parent is deleted.
    EXPECT_EQ(world().objectCount(), 0u);
}

} // namespace
