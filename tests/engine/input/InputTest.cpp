/*
 * Checks what game code reads from Input in Update when frames come from a script, a recording, a
 * failing source or no source at all. The fixture installs a ScriptedInputSource and a watcher
 * component that appends one Seen per frame; a test queues frames, calls RunFrames and then
 * indexes seen by frame number. Tests that swap the source do so before their frames run. The
 * InputRecordingTest cases run no frames and check the text format, its error messages and its
 * seed line directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/Storage.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::InputFrame;
using engine::Touch;
using engine::TouchPhase;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What game code sees during Update, one entry per frame.
struct Seen {
    std::vector<Touch> touches;
    glm::vec3 pointer;
    bool pressed, pressedNow, releasedNow;
    // Compares the floats exactly, with no tolerance. The replay test relies on this to show that
    // a recording loses no precision.
    bool operator==(const Seen&) const = default;
};

class InputWatcher : public engine::Component {
public:
    explicit InputWatcher(std::vector<Seen>& seen) : _seen(seen) {}

protected:
    void Update() override {
        std::vector<Touch> touches;
        for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
        _seen.push_back({touches, Input::pointerPosition(), Input::pointerPressed(), Input::pointerPressedThisFrame(),
                         Input::pointerReleasedThisFrame()});
    }

private:
    // A reference to the fixture's list, so the test can read it between runs and clear it without
    // the watcher losing its target; the list has to outlive the watcher's last Update.
    std::vector<Seen>& _seen;
};

class InputTest : public testsupport::EngineTest {
protected:
    // The script is shared with Input, so a test can go on queueing frames after it has been
    // installed. The watcher exists before the first frame runs, which is why seen[0] is the first
    // scripted frame.
    InputTest() {
        script = std::make_shared<engine::ScriptedInputSource>();
        Input::SetSource(script);
        world().CreateGameObject("watcher").AddComponent<InputWatcher>(seen);
    }
    // Flattens the phases in frame order. Frames without touches leave no trace here, so tests
    // check gaps through seen itself.
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> out;
        for (const auto& s : seen)
            for (const auto& t : s.touches) out.push_back(t.phase);
        return out;
    }
    std::shared_ptr<engine::ScriptedInputSource> script;
    std::vector<Seen> seen;
};

TEST_F(InputTest, ScriptedTouchesArriveFrameByFrameWithTheirPhases) {
    // The tap takes 4 frames (began, 2 stationary, ended: frames 0 to 3), the idle is frame 4 and
    // the drag takes frames 5 to 8 (began, 2 moved, ended) with touch id 4. Running 11 frames
    // leaves two past the end of the script.
    script->Tap({10, 20}, 2).Idle(1).Drag({100, 100}, {200, 300}, 2, 4);
    RunFrames(11);
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_THAT(Phases(),
                ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Ended,
                            TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended));
    EXPECT_TRUE(seen[4].touches.empty());
    // The first of two moves is halfway: 100 + 100 / 2 = 150 and 100 + 200 / 2 = 200.
    EXPECT_EQ(seen[6].touches, (std::vector<Touch>{{4, {150, 200}, TouchPhase::Moved}}));
    EXPECT_EQ(seen[8].touches, (std::vector<Touch>{{4, {200, 300}, TouchPhase::Ended}}));
    EXPECT_TRUE(seen[9].touches.empty()); // the script has run out
    EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, SeveralTouchesKeepTheirOrder) {
    script->AddTouches(
        {{0, {1, 1}, TouchPhase::Moved}, {1, {2, 2}, TouchPhase::Began}, {7, {3, 3}, TouchPhase::Cancelled}});
    RunFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].touches.size(), 3u);
    EXPECT_EQ(seen[0].touches[2], (Touch{7, {3, 3}, TouchPhase::Cancelled}));
}

TEST_F(InputTest, PointerFollowsTheFirstTouchUnlessGivenAndOtherwiseStays) {
    InputFrame explicitPointer;
    explicitPointer.touches = {{0, {5, 5}, TouchPhase::Began}};
    explicitPointer.pointer = glm::vec2(70, 80);
    script->AddTouches({{2, {300, 400}, TouchPhase::Began}, {3, {1, 2}, TouchPhase::Began}})
        .Idle(1)
        .AddFrame(explicitPointer)
        .Idle(1);
    RunFrames(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].pointer, glm::vec3(300, 400, 0)); // first touch, z = 0
    EXPECT_EQ(seen[1].pointer, glm::vec3(300, 400, 0)); // no touch: kept
    EXPECT_EQ(seen[2].pointer, glm::vec3(70, 80, 0));   // given by the source
    EXPECT_EQ(seen[3].pointer, glm::vec3(70, 80, 0));
}

TEST_F(InputTest, PointerButtonReportsPressAndReleaseOnce) {
    InputFrame pressed;
    pressed.pointerPressed = true;
    // The source gives only the held state: down, down, up, up. The one-frame flags follow from
    // the change between neighbouring frames, so the press shows in frame 0 and the release in
    // frame 2.
    script->AddFrame(pressed).AddFrame(pressed).Idle(2);
    RunFrames(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].pressed && seen[0].pressedNow && !seen[0].releasedNow);
    EXPECT_TRUE(seen[1].pressed && !seen[1].pressedNow && !seen[1].releasedNow);
    EXPECT_TRUE(!seen[2].pressed && !seen[2].pressedNow && seen[2].releasedNow);
    EXPECT_TRUE(!seen[3].pressed && !seen[3].pressedNow && !seen[3].releasedNow);
}

TEST_F(InputTest, TouchIndexOutsideTheFrameIsAnError) {
    script->Tap({1, 1});
    RunFrames(1);
    EXPECT_NO_THROW(Input::GetTouch(0));
    for (int index : {-1, 1}) {
        try {
            Input::GetTouch(index);
            ADD_FAILURE() << "no error for index " << index;
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "index");
        }
    }
}

TEST_F(InputTest, ScriptHelpersRejectNegativeCounts) {
    EXPECT_THROW(script->Idle(-1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(script->Tap({0, 0}, -1), engine::ArgumentOutOfRangeException);
    // A drag needs at least one move, so even 0 is refused here.
    EXPECT_THROW(script->Drag({0, 0}, {1, 1}, 0), engine::ArgumentOutOfRangeException);
    // A refused call queues nothing, not even the first frame of its gesture.
    EXPECT_EQ(script->pending(), 0u);
}

class FailingSource : public engine::InputSource {
public:
    InputFrame NextFrame() override {
        // Counts before throwing, so only the second call fails and the third delivers a touch
        // again.
        if (++calls == 2) throw std::runtime_error("device lost");
        InputFrame f;
        f.touches = {{0, {9, 9}, TouchPhase::Stationary}};
        return f;
    }
    int calls = 0;
};

TEST_F(InputTest, FailingSourceLeavesAnEmptyFrameAndIsLogged) {
    Input::SetSource(std::make_shared<FailingSource>());
    RunFrames(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].touches.size(), 1u);
    // The failed frame still reaches Update: it has no touches, keeps the pointer from frame 0,
    // and the source is asked again for frame 2.
    EXPECT_TRUE(seen[1].touches.empty());
    EXPECT_EQ(seen[1].pointer, glm::vec3(9, 9, 0));
    EXPECT_EQ(seen[2].touches.size(), 1u);
    EXPECT_THAT(Errors(), ElementsAre("device lost"));
}

TEST_F(InputTest, NoSourceMeansNoTouches) {
    Input::SetSource(nullptr);
    RunFrames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].touches.empty());
    EXPECT_EQ(seen[1].pointer, glm::vec3(0, 0, 0));
}

TEST_F(InputTest, ReplayedRecordingGivesTheSameTouches) {
    // Record a live session (here a script) while the game reads it.
    auto live = std::make_shared<engine::ScriptedInputSource>();
    InputFrame pressed;
    // Values such as 0.1f, 1e-7f and 1.0f / 3.0f have no exact short decimal form, so the equality
    // at the end holds only if the text carries enough digits to restore each float.
    pressed.pointer = glm::vec2(0.1f, 1e-7f);
    pressed.pointerPressed = true;
    live->Tap({10.5f, 20.25f}, 1)
        .Idle(1)
        .AddTouches({{0, {-3.5f, 12345.678f}, TouchPhase::Began}, {1, {1.0f / 3.0f, 2}, TouchPhase::Cancelled}})
        .AddFrame(pressed)
        .Drag({1, 2}, {7, 11}, 3, 2);
    auto recorder = std::make_shared<engine::InputRecorder>(live);
    Input::SetSource(recorder);
    // The script lasts 3 + 1 + 1 + 1 + 5 = 11 frames. The recorder also keeps the 3 empty ones
    // after it, hence 14 frames in the replay.
    RunFrames(14);
    const std::vector<Seen> original = seen;
    const auto file = dataDir() / "session.txt";
    recorder->Save(file);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "session.txt.tmp"));

    // Replay it in a fresh engine.
    ResetEngine();
    seen.clear();
    world().CreateGameObject("watcher").AddComponent<InputWatcher>(seen);
    auto replay = engine::RecordedInputSource::FromFile(file);
    EXPECT_EQ(replay->frameCount(), 14u);
    Input::SetSource(replay);
    RunFrames(14);
    EXPECT_TRUE(replay->finished());
    EXPECT_EQ(seen, original);
}

TEST(InputRecordingTest, TextFormatIsReadable) {
    std::vector<InputFrame> frames(2);
    frames[0].touches = {{0, {1.5f, 2}, TouchPhase::Began}};
    frames[1].pointerPressed = true;
    // A frame line holds pointer x and y, pressed, the touch count, then id, phase, x and y for
    // each touch. The pointer is written resolved: frame 0 takes it from its first touch and frame
    // 1, which has neither touch nor pointer, repeats 1.5 2.
    EXPECT_EQ(engine::InputRecording::ToText(frames), "gladiator-input 1\n"
                                                      "1.5 2 0 1 0 began 1.5 2\n"
                                                      "1.5 2 1 0\n");
    const auto parsed = engine::InputRecording::Parse("# a comment\r\ngladiator-input 1\r\n4 5 1 1 3 moved 6 7\r\n");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].pointer, glm::vec2(4, 5));
    EXPECT_TRUE(parsed[0].pointerPressed);
    EXPECT_EQ(parsed[0].touches, (std::vector<Touch>{{3, {6, 7}, TouchPhase::Moved}}));
}

TEST(InputRecordingTest, MalformedRecordingsNameTheLine) {
    // Messages count lines from 1. A frame line needs 4 values plus 4 per touch, so one touch
    // needs 8, and 2000000000 touches need 8000000004, a figure that does not fit in 32 bits. A
    // seed has to fit in an unsigned 64-bit integer, so 18446744073709551616 is one too large.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Input recording: missing the header 'gladiator-input 1'"},
        {"gladiator-input 2\n", "Input recording line 1: expected the header 'gladiator-input 1'"},
        {"gladiator-input 1\n1 2 0\n",
         "Input recording line 2: expected pointer x, pointer y, pressed and touch count"},
        {"gladiator-input 1\n1 2 0 0\n\n", "Input recording line 3: empty line"},
        {"gladiator-input 1\n1 2 5 0\n", "Input recording line 2: pressed must be 0 or 1, not '5'"},
        {"gladiator-input 1\nx 2 0 0\n", "Input recording line 2: 'x' is not a finite number"},
        {"gladiator-input 1\ninf 2 0 0\n", "Input recording line 2: 'inf' is not a finite number"},
        {"gladiator-input 1\n1 2 0 1 0 began 3\n", "Input recording line 2: 1 touches need 8 values, found 7"},
        {"gladiator-input 1\n1 2 0 -1\n", "Input recording line 2: negative touch count"},
        {"gladiator-input 1\n1 2 0 2000000000\n",
         "Input recording line 2: 2000000000 touches need 8000000004 values, found 4"},
        {"gladiator-input 1\n1 2 0 1 0 tapped 3 4\n", "Input recording line 2: unknown touch phase 'tapped'"},
        {"gladiator-input 1\n1 2 0 1 0.5 began 3 4\n", "Input recording line 2: '0.5' is not an integer"},
        {"gladiator-input 1\nseed -1\n",
         "Input recording line 2: the seed must be one whole number from 0 to 18446744073709551615"},
        {"gladiator-input 1\nseed 18446744073709551616\n",
         "Input recording line 2: the seed must be one whole number from 0 to 18446744073709551615"},
        {"gladiator-input 1\nseed\n",
         "Input recording line 2: the seed must be one whole number from 0 to 18446744073709551615"},
        {"gladiator-input 1\nseed 1 2\n",
         "Input recording line 2: the seed must be one whole number from 0 to 18446744073709551615"},
        {"gladiator-input 1\n1 2 0 0\nseed 5\n",
         "Input recording line 3: the seed line must directly follow the header"},
        {"gladiator-input 1\nseed 5\nseed 5\n",
         "Input recording line 3: the seed line must directly follow the header"},
    };
    for (const auto& [text, message] : cases) {
        try {
            engine::InputRecording::Parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::FormatException& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(InputRecordingTest, ARecordingNamesItsSeedOnTheLineAfterTheHeader) {
    std::vector<InputFrame> frames(1);
    frames[0].pointerPressed = true;
    // The largest 64-bit seed has to survive writing and reading unchanged. With no touch or
    // earlier pointer, the frame's pointer is written as 0 0.
    const std::string text = engine::InputRecording::ToText(frames, 18446744073709551615ull);
    EXPECT_EQ(text, "gladiator-input 1\nseed 18446744073709551615\n0 0 1 0\n");
    EXPECT_EQ(engine::InputRecording::ParseSeed(text), 18446744073709551615ull);
    EXPECT_EQ(engine::InputRecording::Parse(text).size(), 1u) << "the seed line is no frame";
    // A comment may stand between header and seed. Seed 0 is a real value, distinct from the
    // nullopt of a recording without a seed.
    EXPECT_EQ(engine::InputRecording::ParseSeed("# made by hand\ngladiator-input 1\n# seed below\nseed 0\n"), 0u);
    EXPECT_EQ(engine::InputRecording::ParseSeed(engine::InputRecording::ToText(frames)), std::nullopt)
        << "a recording without a seed";
    EXPECT_EQ(engine::InputRecording::ParseSeed("gladiator-input 1\n"), std::nullopt);

    testsupport::TempDir dir;
    engine::InputRecording::Save(dir.path() / "run.rec", frames, 42);
    const auto replay = engine::RecordedInputSource::FromFile(dir.path() / "run.rec");
    EXPECT_EQ(replay->seed(), 42u);
    EXPECT_EQ(replay->frameCount(), 1u);
}

TEST(InputRecordingTest, UnreadableOrUnwritablePathsAreIOErrors) {
    testsupport::TempDir dir;
    EXPECT_THROW(engine::InputRecording::Load(dir.path() / "absent.txt"), engine::IOException);
    // A path below a regular file cannot be created.
    engine::File::WriteAllText(dir.path() / "plain-file", "x");
    EXPECT_THROW(engine::InputRecording::Save(dir.path() / "plain-file" / "x.txt", {}), engine::IOException);
}

} // namespace
