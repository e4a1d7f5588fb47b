/*
 * Builds small scenes on the engine fixture and checks which component callbacks run, in what
 * order, and whether they come from the call itself or from a later frame. Recorder components
 * append to one log, `calls`, and Take() empties it, so an expectation sees what happened since
 * the log was last taken. AddComponent and SetActive are expected to act before they return, while
 * Start, the update calls and destroys wait for RunFrames. Where the life of an object matters, a
 * Ref made before the destroy tells afterwards whether it is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Records every lifecycle callback as "name:Callback".
class Recorder : public engine::Component {
public:
    // The log is held by reference and must outlive the component. Several Recorders given the
    // same log interleave in it in the order they were called, which is what makes the order
    // between objects testable.
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    bool throwInUpdate = false;

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void Start() override { Add("Start"); }
    // The entry is written before the throw, so an Update that fails still shows in the log. The
    // name in the message ties the logged error to its component: "a" gives "update failed in a".
    void Update() override {
        Add("Update");
        if (throwInUpdate) throw std::runtime_error("update failed in " + _name);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) { _log.push_back(_name + ":" + what); }
    std::vector<std::string>& _log;
    std::string _name;
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> calls;
    // Returns the entries gathered so far and empties the log in place. Recorders hold references
    // to `calls`, so the member has to stay the same object throughout a test. Calling it without
    // using the result drops the entries of the set-up.
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
};

// One row of the table: the flags choose the steps of the test, and `expected` is the complete log
// except for FixedUpdate entries, so an unexpected extra callback fails the row too.
struct LifecycleCase {
    const char* name;
    bool createdActive;
    // Has no effect in a row that also sets destroyBeforeActivation.
    bool activateLater;
    // Requests the destroy after AddComponent but before the first frame. In a row with
    // createdActive set, Awake and OnEnable have already run by then.
    bool destroyBeforeActivation;
    std::vector<std::string> expected;
};

class LifecycleTable : public LifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTable, CallbacksRunInOrder) {
    const auto& tc = GetParam();
    engine::GameObject& go = world().CreateGameObject("go");
    // This must precede AddComponent: on an active object Awake and OnEnable run inside
    // AddComponent, and the inactive rows would then start with two entries.
    go.SetActive(tc.createdActive);
    go.AddComponent<Recorder>(calls, "c");
    // The destroy takes effect in the frame that follows, so an active object still goes through
    // Start, Update and LateUpdate first.
    if (tc.destroyBeforeActivation) engine::Destroy(go);
    RunFrames(1);
    // After a destroy the frame above has deleted the object, so `go` may no longer be touched.
    if (tc.activateLater && !tc.destroyBeforeActivation) {
        go.SetActive(true);
        RunFrames(1);
    }
    // Only Update-like calls of the first frame after Start matter; strip the fixed steps.
    std::vector<std::string> got;
    for (auto& c : Take())
        if (c != "c:FixedUpdate") got.push_back(c);
    EXPECT_THAT(got, ElementsAreArray(tc.expected));
}

// GoogleTest puts this into the full test name, so a row's name must be unique and made of
// letters, digits and underscores, without spaces.
std::string CaseName(const ::testing::TestParamInfo<LifecycleCase>& param) { return param.param.name; }

// The last two rows differ only in createdActive. The inactive object never woke, so its
// destruction is silent: no OnDisable and no OnDestroy. The active one woke in AddComponent, runs
// its one frame, and then gets OnDisable before OnDestroy.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, LifecycleTable,
    ::testing::Values(LifecycleCase{"CreatedActive",
                                    true,
                                    false,
                                    false,
                                    {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}},
                      LifecycleCase{"CreatedInactiveStaysQuiet", false, false, false, {}},
                      LifecycleCase{"CreatedInactiveActivatedLater",
                                    false,
                                    true,
                                    false,
                                    {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}},
                      LifecycleCase{"DestroyedBeforeActivationNeverAwakes", false, false, true, {}},
                      LifecycleCase{"DestroyedAfterActivation",
                                    true,
                                    false,
                                    true,
                                    {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "c:OnDisable",
                                     "c:OnDestroy"}}),
    CaseName);

// No frame is run here, so both entries must come from inside AddComponent. Start is absent
// because it waits for a frame.
TEST_F(LifecycleTest, AwakeAndOnEnableRunAtAddComponentOnAnActiveObject) {
    engine::GameObject& go = world().CreateGameObject("go");
    go.AddComponent<Recorder>(calls, "c");
    EXPECT_THAT(Take(), ElementsAre("c:Awake", "c:OnEnable"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThemWithoutAnotherAwake) {
    engine::GameObject& parent = world().CreateGameObject("parent");
    engine::GameObject& child = world().CreateGameObject("child", &parent.transform());
    parent.AddComponent<Recorder>(calls, "p");
    child.AddComponent<Recorder>(calls, "k");
    RunFrames(1);
    // Drops the entries of waking and of the first frame, so that the next expectation holds just
    // what SetActive(false) causes.
    Take();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by its parent; only the state combined along the hierarchy
    // changes. That is how the child can come back by itself when the parent is reactivated.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_THAT(Take(), ElementsAre("p:OnDisable", "k:OnDisable"));
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre()) << "no frame callbacks while inactive";
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p:OnEnable", "k:OnEnable"));
}

TEST_F(LifecycleTest, ChildOfInactiveParentAwakesOnlyWhenTheParentActivates) {
    engine::GameObject& parent = world().CreateGameObject("parent");
    parent.SetActive(false);
    engine::GameObject& child = world().CreateGameObject("child", &parent.transform());
    child.AddComponent<Recorder>(calls, "k");
    EXPECT_THAT(Take(), ElementsAre());
    // Only the parent is switched, so the child's callbacks show that activation walks down the
    // tree and wakes what has not woken yet.
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("k:Awake", "k:OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButGetsNoEnableOrUpdate) {
    engine::GameObject& go = world().CreateGameObject("go");
    // The object is inactive while the component is set up. On an active one, AddComponent would
    // have run OnEnable before SetEnabled(false) could prevent it.
    go.SetActive(false);
    auto& c = go.AddComponent<Recorder>(calls, "c");
    c.SetEnabled(false);
    go.SetActive(true);
    RunFrames(1);
    // Awake depends on the object being active, not on the component being enabled; OnEnable,
    // Start and the update calls need both.
    EXPECT_THAT(Take(), ElementsAre("c:Awake"));
    c.SetEnabled(true);
    RunFrames(1);
    auto got = Take();
    // Only the first two entries are compared, so the update calls that follow in the same frame
    // do not matter here.
    EXPECT_EQ(got.front(), "c:OnEnable");
    EXPECT_EQ(got.at(1), "c:Start");
}

TEST_F(LifecycleTest, StartRunsOnceEvenAfterReenabling) {
    engine::GameObject& go = world().CreateGameObject("go");
    go.AddComponent<Recorder>(calls, "c");
    RunFrames(1);
    go.SetActive(false);
    go.SetActive(true);
    RunFrames(1);
    auto got = Take();
    // The log is not taken between the two frames, so the count covers the Start of the first
    // frame and would show a second one after the reactivation.
    EXPECT_EQ(std::count(got.begin(), got.end(), "c:Start"), 1);
}

TEST_F(LifecycleTest, ActivationBatchHoldsAwakeUntilTheTreeIsBuilt) {
    // Copies `value` at the moment Awake runs, so `seen` tells when that was: -1 means not yet, 0
    // means before the field was set, 42 means after.
    struct Reader : engine::Component {
        int* seen;
        int value = 0;
        explicit Reader(int* s) : seen(s) {}
        void Awake() override { *seen = value; }
    };
    int seen = -1;
    {
        // Awake is held back while this object lives. The inner block ends its life, and the held
        // Awake has run by the time the block is left, without a frame.
        engine::World::ActivationBatch batch(world());
        engine::GameObject& go = world().CreateGameObject("prefab");
        auto& r = go.AddComponent<Reader>(&seen);
        r.value = 42; // an editor-set field, set after the component was added
        EXPECT_EQ(seen, -1);
    }
    EXPECT_EQ(seen, 42);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndTheObjectIsAliveInsideOnDestroy) {
    struct Probe : engine::Component {
        bool* aliveInOnDestroy;
        explicit Probe(bool* a) : aliveInOnDestroy(a) {}
        // Makes a new Ref to its own object during the callback; it converts to true only if the
        // object still counts as alive at that point.
        void OnDestroy() override {
            *aliveInOnDestroy = static_cast<bool>(engine::Ref<engine::GameObject>(gameObject()));
        }
    };
    bool aliveInOnDestroy = false;
    engine::GameObject& parent = world().CreateGameObject("parent");
    engine::GameObject& child = world().CreateGameObject("child", &parent.transform());
    parent.AddComponent<Probe>(&aliveInOnDestroy);
    engine::Ref<engine::GameObject> parentRef(parent), childRef(child);
    // Refs are taken to the child and to its transform as well, since deleting the parent must
    // also invalidate references to what hangs below it.
    engine::Ref<engine::Transform> childTransform(child.transform());

    engine::Destroy(parent);
    EXPECT_TRUE(parentRef) << "destroy waits for the end of the frame";
    RunFrames(1);
    EXPECT_TRUE(aliveInOnDestroy);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(childTransform);
    // Access through a dead Ref throws instead of reaching into a deleted object.
    EXPECT_THROW((void)parentRef->name(), engine::MissingReferenceException);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    engine::GameObject& go = world().CreateGameObject("go");
    auto& c = go.AddComponent<Recorder>(calls, "c");
    engine::Ref<Recorder> ref(c);
    engine::Destroy(c);
    RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    auto got = Take();
    // The frame also logs the calls from before the destroy, so only the last two entries are
    // compared. The subtraction needs at least two entries, which a woken component supplies.
    EXPECT_THAT(std::vector<std::string>(got.end() - 2, got.end()), ElementsAre("c:OnDisable", "c:OnDestroy"));
}

TEST_F(LifecycleTest, AnExceptionInOneComponentIsLoggedAndTheNextStillRuns) {
    engine::GameObject& go = world().CreateGameObject("go");
    // The failing component is added first, so that "b" is the one whose Update could be lost.
    go.AddComponent<Recorder>(calls, "a").throwInUpdate = true;
    go.AddComponent<Recorder>(calls, "b");
    RunFrames(1);
    auto got = Take();
    EXPECT_NE(std::find(got.begin(), got.end(), "b:Update"), got.end());
    // The exception does not leave RunFrames; its message ends up in the fixture's error list,
    // once for the single frame.
    EXPECT_THAT(Errors(), ElementsAre("update failed in a"));
}

TEST_F(LifecycleTest, ComponentLookupsMatchDerivedTypesAndRespectInactiveChildren) {
    struct Base : engine::Component {};
    struct Derived : Base {};
    engine::GameObject& root = world().CreateGameObject("root");
    engine::GameObject& hidden = world().CreateGameObject("hidden", &root.transform());
    hidden.SetActive(false);
    auto& d = hidden.AddComponent<Derived>();
    // The plain search passes over inactive objects, and `hidden` is inactive; passing true
    // includes them. The search is for Base, so finding a Derived shows that subclasses match.
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &d);
    EXPECT_EQ(root.GetComponentsInChildren<Base>(true).size(), 1u);
    // The upward search begins at the object itself and finds its component even though the object
    // is inactive.
    EXPECT_EQ(hidden.GetComponentInParent<Derived>(), &d);
    EXPECT_EQ(&root.transform().GetChild(0), &hidden.transform());
    EXPECT_EQ(root.transform().Find("hidden"), &hidden.transform());
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
    struct Listener : engine::Component {
        std::vector<std::string>* log;
        explicit Listener(std::vector<std::string>* l) : log(l) {}
        void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    engine::GameObject& go = world().CreateGameObject("go");
    go.AddComponent<Listener>(&calls);
    engine::GameObject& off = world().CreateGameObject("off");
    off.SetActive(false);
    // This listener writes to the same log, so a call to the inactive object would show up as a
    // doubled entry.
    off.AddComponent<Listener>(&calls);
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    engine::Application::Quit();
    // A second frame after the quit request shows that OnApplicationQuit is not repeated.
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("pause", "resume", "quit"));
    EXPECT_TRUE(engine().hasQuit());
}

} // namespace
