// The frame callbacks (Update, LateUpdate, FixedUpdate) reach the components that override
// them in creation order, while callbacks enable, disable, add and destroy components.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records its Update and LateUpdate as "name" and "name:late"; runs a hook from Update.
class Ticked : public engine::Component {
public:
    Ticked(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        _log.push_back(_name);
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { _log.push_back(_name + ":late"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

// Overrides only FixedUpdate; a class derived from it inherits the override.
class FixedOnly : public engine::Component {
public:
    explicit FixedOnly(int& steps) : _steps(steps) {}

protected:
    void FixedUpdate() override { ++_steps; }

private:
    int& _steps;
};
class DerivedFixed : public FixedOnly {
public:
    using FixedOnly::FixedOnly;
};

class FrameCallbackTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> calls;

    Ticked& Add(const std::string& name) { return world().CreateGameObject(name).AddComponent<Ticked>(calls, name); }
    // The Update calls of one frame.
    std::vector<std::string> UpdatesOfAFrame() {
        calls.clear();
        RunFrames(1);
        std::vector<std::string> updates;
        for (const std::string& call : calls)
            if (call.find(':') == std::string::npos) updates.push_back(call);
        return updates;
    }
};

TEST_F(FrameCallbackTest, UpdateThenLateUpdateReachEveryComponentInCreationOrder) {
    Add("a");
    Add("b");
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("a", "b", "a:late", "b:late"));
}

TEST_F(FrameCallbackTest, ReenabledComponentsKeepTheirCreationOrder) {
    std::vector<Ticked*> all;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("c" + std::to_string(i));
        all.push_back(&Add(names.back()));
    }
    RunFrames(1);
    // Most of them off (their places are compacted away), then back on, last first.
    for (int i = 0; i < 40; i += 1)
        if (i % 4 != 0) all[static_cast<std::size_t>(i)]->SetEnabled(false);
    std::vector<std::string> left;
    for (int i = 0; i < 40; i += 4) left.push_back(names[static_cast<std::size_t>(i)]);
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAreArray(left));
    for (int i = 39; i >= 0; --i) all[static_cast<std::size_t>(i)]->SetEnabled(true);
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAreArray(names));
    // Deactivating and reactivating an object does not move its component to the end.
    all[0]->gameObject().SetActive(false);
    all[0]->gameObject().SetActive(true);
    EXPECT_EQ(UpdatesOfAFrame().front(), "c0");
}

// A component switched on or off from another's Update, after or before it in creation order.
struct SwitchCase {
    const char* name;
    bool switcherFirst; // the switcher was created before the switched component
    bool enable;        // switched on (it was off) or off (it was on)
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
};

class FrameCallbackSwitch : public FrameCallbackTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(FrameCallbackSwitch, TakesEffectInThePassWhenItsTurnIsStillToCome) {
    const SwitchCase& c = GetParam();
    Ticked* switcher = nullptr;
    Ticked* switched = nullptr;
    if (c.switcherFirst) {
        switcher = &Add("switcher");
        switched = &Add("switched");
    } else {
        switched = &Add("switched");
        switcher = &Add("switcher");
    }
    RunFrames(1); // both started
    if (c.enable) switched->SetEnabled(false);
    bool done = false;
    switcher->onUpdate = [&] {
        if (!std::exchange(done, true)) switched->SetEnabled(c.enable);
    };
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAreArray(c.thisFrame));
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAreArray(c.nextFrame));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, FrameCallbackSwitch,
    ::testing::Values(
        SwitchCase{"EnabledBehindRunsInTheSamePass", true, true, {"switcher", "switched"}, {"switcher", "switched"}},
        SwitchCase{"EnabledAheadWaitsForTheNextPass", false, true, {"switcher"}, {"switched", "switcher"}},
        SwitchCase{"DisabledBehindIsSkipped", true, false, {"switcher"}, {"switcher"}},
        SwitchCase{"DisabledAheadAlreadyRan", false, false, {"switched", "switcher"}, {"switcher"}}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.name); });

TEST_F(FrameCallbackTest, AComponentAddedDuringUpdateStartsNextFrame) {
    Ticked& first = Add("first");
    RunFrames(1);
    bool done = false;
    first.onUpdate = [&] {
        if (!std::exchange(done, true)) first.gameObject().AddComponent<Ticked>(calls, "added");
    };
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("first"));
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("first", "added"));
}

TEST_F(FrameCallbackTest, DestroyedComponentsGetTheirLastUpdateAndThenNone) {
    Ticked& a = Add("a");
    Ticked& b = Add("b");
    RunFrames(1);
    engine::Ref<Ticked> target(b);
    a.onUpdate = [&] { engine::Destroy(target.Get()); };
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("a", "b")) << "destroys wait for the end of the frame";
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("a"));
}

TEST_F(FrameCallbackTest, ComponentsDeletedDuringThePassAreNotCalled) {
    // A scene activation inside Update deletes the old scene's objects at once.
    Ticked& driver = Add("driver");
    engine::DontDestroyOnLoad(driver.gameObject());
    engine().scenes().Register(0, "first", [&](engine::Engine&) {
        Add("a");
        Add("b");
    });
    engine().scenes().Register(1, "second", [&](engine::Engine&) { Add("c"); });
    engine().scenes().ActivateNow(0);
    RunFrames(1);
    bool done = false;
    driver.onUpdate = [&] {
        if (!std::exchange(done, true)) engine().scenes().ActivateNow(1);
    };
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("driver")) << "a and b went with their scene before their turn";
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("driver", "c"));
}

TEST_F(FrameCallbackTest, InheritedOverridesRunAndNonOverridingComponentsCostNoCall) {
    int steps = 0;
    engine::GameObject& go = world().CreateGameObject("go");
    go.AddComponent<FixedOnly>(steps);
    go.AddComponent<DerivedFixed>(steps);
    go.AddComponent<engine::Component>();
    engine().SetFrameDelta(0.02f); // one fixed step a frame
    RunFrames(3);
    EXPECT_EQ(steps, 6);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(FrameCallbackTest, DisablingInsideItsOwnUpdateStopsTheComponent) {
    Ticked& a = Add("a");
    Add("b");
    RunFrames(1);
    a.onUpdate = [&] { a.SetEnabled(false); };
    calls.clear();
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("a", "b", "b:late")) << "a is off before its LateUpdate";
    EXPECT_THAT(UpdatesOfAFrame(), ElementsAre("b"));
}

} // namespace
