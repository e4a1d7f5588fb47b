// Tween and sequence timing, loops, completion, killing and targets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/task/TaskTestSupport.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace tween = engine::tween;
using tween::Ease;

// Frames of 1/8 s keep every sum of times exact.
constexpr float kFrame = 0.125f;

// Each test starts from a fresh engine with exact frame times and checks `log`, where callbacks
// leave the frame they ran in. Frame 1 is the first one run after a reset, and a tween made before
// it stands at time (k - 1) * kFrame in frame k.
class TweenTest : public testsupport::EngineTest {
protected:
    TweenTest() { ResetWithFrameDelta(kFrame); }

    // Tests that loop over cases call this for each one, so that tweens, the frame count and the
    // log start over.
    void ResetWithFrameDelta(float seconds) {
        engine::EngineOptions options;
        options.frameDelta = seconds;
        ResetEngine(options);
        log.clear();
    }
    // The frame is read when the callback runs, not when Note is called: a callback noted before
    // frame 1 and run in frame 3 logs "3:beat".
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(std::to_string(engine::Time::frameCount()) + ":" + what); };
    }
    // A linear tween of `value` from its current value to `end`.
    tween::Tween Track(float& value, float end, float duration, const engine::Object* target = nullptr) {
        // Both lambdas hold a reference, so `value` has to outlive every frame in which the tween
        // runs. Linear easing replaces the default out-quad, so values are in proportion to time.
        return tween::To<float>(
                   target, [&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    std::vector<std::string> log;
};

// These are the points of tasktest::Point that matter here, plus the tween stage itself, which
// RunAt cannot reach.
enum class Creation { BetweenFrames, Update, TaskUpdate, TweenCallback, LateUpdate };

struct FirstPassCase {
    const char* name;
    Creation creation;
    std::int64_t firstPass;
};

TEST_F(TweenTest, TheFirstPassComesAtTheNextTweenStageAndTakesNoTime) {
    // Update and task continuations come before the tween stage, so their tweens get a first pass
    // in the same frame. Whatever is made during that stage or in LateUpdate waits for frame 2.
    const FirstPassCase cases[] = {{"between frames", Creation::BetweenFrames, 1},
                                   {"in Update", Creation::Update, 1},
                                   {"in a task continuation", Creation::TaskUpdate, 1},
                                   {"in a tween callback", Creation::TweenCallback, 2},
                                   {"in LateUpdate", Creation::LateUpdate, 2}};
    for (const FirstPassCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWithFrameDelta(kFrame);
        float value = 0.0f;
        // The callback at time 0 logs the frame of the first pass, and the tween made beside it
        // shows how much time that pass took.
        auto create = [&] {
            tween::NewSequence().InsertCallback(0.0f, Note("first pass"));
            Track(value, 1.0f, 1.0f);
        };
        switch (c.creation) {
        case Creation::BetweenFrames:
            tasktest::RunAt(world(), tasktest::Point::BetweenFrames, create);
            break;
        case Creation::Update:
            tasktest::RunAt(world(), tasktest::Point::Update, create);
            break;
        case Creation::TaskUpdate:
            tasktest::RunAt(world(), tasktest::Point::TaskUpdate, create);
            break;
        case Creation::LateUpdate:
            tasktest::RunAt(world(), tasktest::Point::LateUpdate, create);
            break;
        case Creation::TweenCallback:
            // The callback runs inside the tween stage of frame 1. What it creates must not be
            // stepped in that same stage.
            tween::NewSequence().InsertCallback(0.0f, create);
            break;
        }
        // The run stops right after the first pass, before any time has been added.
        RunFrames(static_cast<int>(c.firstPass));
        EXPECT_THAT(log, ElementsAre(std::to_string(c.firstPass) + ":first pass"));
        EXPECT_EQ(value, 0.0f) << "the first pass advances no time";
        RunFrames(2);
        // Two frames of 0.125 s in a linear tween of 1 s give 0.25.
        EXPECT_FLOAT_EQ(value, 2 * kFrame) << "then the scaled delta of each frame";
    }
}

TEST_F(TweenTest, AnEmptySequenceCompletesAtItsFirstPass) {
    tween::Sequence empty = tween::NewSequence();
    // The completion may be attached any time before the first pass.
    tasktest::RunAt(world(), tasktest::Point::Update, [&] { empty.OnComplete(Note("complete")); });
    // Having nothing to play does not end a sequence before its first pass; that leaves time to
    // attach a completion.
    EXPECT_TRUE(empty.IsActive());
    RunFrames(3);
    // Three frames run, but the completion comes once.
    EXPECT_THAT(log, ElementsAre("1:complete"));
    EXPECT_FALSE(empty.IsActive());
}

// The frames expected for a sequence made of an interval and one callback.
struct InsertCase {
    float length;   // of the rest of the sequence
    float callback; // time of the inserted callback
    std::int64_t callbackFrame;
    std::int64_t completeFrame;
};

TEST_F(TweenTest, AnInsertedCallbackRunsAtItsTimeAndTheSequenceLastsAtLeastUntilIt) {
    // Frame k is at time (k - 1) / 8: the first pass is at 0.
    const InsertCase cases[] = {
        {0.5f, 0.25f, 3, 5}, {0.25f, 0.5f, 5, 5}, {0.5f, 0.5f, 5, 5},
        {0.0f, 0.0f, 1, 1},  {0.5f, 0.0f, 1, 5},  {0.3f, 0.3f, 4, 4},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", callback at " << c.callback);
        ResetWithFrameDelta(kFrame);
        tween::Sequence sequence = tween::NewSequence();
        // An event runs in the first frame that reaches its time. 0.3 s lies between frame 3
        // (0.25) and frame 4 (0.375), so it falls in frame 4. At equal times the callback runs
        // before the completion.
        sequence.AppendInterval(c.length).InsertCallback(c.callback, Note("callback")).OnComplete(Note("complete"));
        // A callback beyond the end stretches the sequence: with length 0.25 and callback at 0.5
        // the duration is 0.5.
        EXPECT_FLOAT_EQ(sequence.Duration(), std::max(c.length, c.callback));
        RunFrames(8);
        EXPECT_THAT(log, ElementsAre(std::to_string(c.callbackFrame) + ":callback",
                                     std::to_string(c.completeFrame) + ":complete"));
    }
}

TEST_F(TweenTest, LoopsReplayTheSequenceAndCompleteAfterTheLast) {
    // Each loop lasts two frames, so the beats at 0, 0.25 and 0.5 s fall in frames 1, 3 and 5. The
    // end at 0.75 s is frame 7, with no fourth beat.
    tween::NewSequence().AppendCallback(Note("beat")).AppendInterval(0.25f).SetLoops(3).OnComplete(Note("complete"));
    RunFrames(10);
    EXPECT_THAT(log, ElementsAre("1:beat", "3:beat", "5:beat", "7:complete"));
}

TEST_F(TweenTest, AFrameLongerThanSeveralLoopsPlaysEachOfThem) {
    ResetWithFrameDelta(1.0f);
    tween::NewSequence().AppendCallback(Note("beat")).AppendInterval(0.25f).SetLoops(3).OnComplete(Note("complete"));
    RunFrames(3);
    // Frame 1 still takes no time and plays only the first beat. Frame 2 adds 1 s, more than the
    // whole 0.75 s, so the other two beats and the completion all run in it.
    EXPECT_THAT(log, ElementsAre("1:beat", "2:beat", "2:beat", "2:complete"));
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    int beats = 0;
    tween::Sequence endless = tween::NewSequence();
    // A loop count of -1 means without end.
    endless.AppendCallback([&beats] { ++beats; }).AppendInterval(0.25f).SetLoops(-1).OnComplete(Note("complete"));
    RunFrames(100); // 99 frames after the first pass: 12.375 s, 49 whole loops
    // One beat at time 0, and one more at the start of each loop that follows the 49 whole ones.
    EXPECT_EQ(beats, 50);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TweenTest, ATweenLoopRestartsFromItsStartValue) {
    float value = 0.0f;
    Track(value, 1.0f, 0.5f).SetLoops(2).OnComplete(Note("complete"));
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        RunFrames(1);
        seen.push_back(value);
    }
    // In frame 5 the first loop ends and the second begins at once, so the value shows the start,
    // 0, and not 1. The end value is seen only after the last loop.
    EXPECT_THAT(seen, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_THAT(log, ElementsAre("9:complete"));
}

TEST_F(TweenTest, ANestedSequenceKeepsItsOwnTimelineAndLoops) {
    tween::Sequence inner = tween::NewSequence();
    // The inner loops count towards the place it takes: two of 0.25 s fill 0.5 s of the outer
    // sequence.
    inner.AppendInterval(0.25f).InsertCallback(0.125f, Note("inner beat")).SetLoops(2).OnComplete(Note("inner done"));
    tween::NewSequence()
        .AppendInterval(0.25f)
        .Append(inner)
        .AppendCallback(Note("outer end"))
        .OnComplete(Note("outer complete"));
    RunFrames(8);
    // Inner starts at 0.25: beats at 0.375 and 0.625, ends at 0.75 with the outer sequence.
    EXPECT_THAT(log, ElementsAre("4:inner beat", "6:inner beat", "7:inner done", "7:outer end", "7:outer complete"));
    // A nested sequence ends together with the one that holds it, and its handle becomes inactive.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, KillingBeforeADelayedCallbackCancelsItAndNeverCompletes) {
    tween::Sequence delayed = tween::NewSequence();
    delayed.InsertCallback(0.5f, Note("called")).OnComplete(Note("complete"));
    // The third frame is at 0.25 s, half way to the callback.
    RunFrames(3);
    delayed.Kill();
    EXPECT_FALSE(delayed.IsActive());
    // Long enough to pass 0.5 s, where the callback would have run.
    RunFrames(10);
    EXPECT_THAT(log, IsEmpty());
    delayed.Kill(); // an inactive handle stays harmless
    // On an inactive handle this attaches nothing and does not bring the sequence back.
    delayed.OnComplete(Note("late"));
    EXPECT_FALSE(delayed.IsActive());
}

TEST_F(TweenTest, KillingFromInsideItsOwnCallbacksIsSafe) {
    // A callback that kills its sequence: the rest of that pass and the completion are skipped.
    tween::Sequence self = tween::NewSequence();
    // Callbacks at the same time run in the order they were inserted, so the killer comes first
    // and "same time" must be skipped within the same pass.
    self.InsertCallback(0.25f,
                        [&] {
                            Note("killer")();
                            self.Kill();
                        })
        .InsertCallback(0.25f, Note("same time"))
        .AppendInterval(0.5f)
        .OnComplete(Note("complete"));

    // A nested tween whose completion kills the outer sequence: the next tween never starts.
    float first = 0.0f;
    float second = 0.0f;
    tween::Sequence outer = tween::NewSequence();
    // The completion holds `outer` by reference and runs in frame 3, while the outer sequence is
    // in the middle of its own step.
    outer.Append(Track(first, 1.0f, 0.25f).OnComplete([&] { outer.Kill(); })).Append(Track(second, 1.0f, 0.25f));

    // A completion that kills its own, already finished, tween and starts another one.
    tween::Tween chained;
    float third = 0.0f;
    // The lambda refers to `chained`, which is assigned before any frame runs. The tween it starts
    // is made in the tween stage of frame 3, has its first pass in frame 4 and ends in frame 6.
    chained = Track(third, 1.0f, 0.25f).OnComplete([&] {
        chained.Kill();
        Track(third, 2.0f, 0.25f);
    });

    RunFrames(8);
    EXPECT_THAT(log, ElementsAre("3:killer"));
    // The end value is written before the completion runs, so the kill does not cost the last
    // step.
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);
    EXPECT_FALSE(outer.IsActive());
    // The new tween runs to its end although it was started by the completion of a tween just
    // killed.
    EXPECT_EQ(third, 2.0f);
}

TEST_F(TweenTest, ANestedCompletionMayReplaceItselfWhileRunning) {
    float value = 0.0f;
    tween::Tween inner = Track(value, 1.0f, 0.25f);
    // The callable is replaced while it is being run, and it still uses its captures at that
    // moment, so it must not be destroyed under itself.
    inner.OnComplete([&] {
        Note("first")();
        inner.OnComplete(Note("second"));
    });
    tween::NewSequence().Append(inner).SetLoops(2);
    RunFrames(6);
    // A nested tween completes once in each loop of its parent: at 0.25 s (frame 3) with the first
    // callable and at 0.5 s (frame 5) with the second.
    EXPECT_THAT(log, ElementsAre("3:first", "5:second"));
}

TEST_F(TweenTest, KillByTargetStopsOnlyTheStandAloneTweensOfThatTarget) {
    engine::GameObject& a = world().CreateGameObject("a");
    engine::GameObject& b = world().CreateGameObject("b");
    float moved = 0.0f, scaled = 0.0f, nested = 0.0f, other = 0.0f;
    Track(moved, 1.0f, 0.5f, &a.transform());
    Track(scaled, 1.0f, 0.5f, &a.transform());
    tween::NewSequence().Append(Track(nested, 1.0f, 0.5f, &a.transform()));
    Track(other, 1.0f, 0.5f, &b.transform());
    RunFrames(2);
    // Three tweens have this target, but the nested one belongs to its sequence and is neither
    // killed nor counted.
    EXPECT_EQ(tween::Kill(a.transform()), 2);
    RunFrames(6);
    EXPECT_EQ(moved, 0.25f) << "stopped where it stood after one frame of 0.5 s";
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(nested, 1.0f) << "tweens inside sequences go with their sequence";
    EXPECT_EQ(other, 1.0f);
    // The killed tweens are no longer found, and the nested one has ended with its sequence.
    EXPECT_EQ(tween::Kill(a.transform()), 0);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    engine::GameObject& doomed = world().CreateGameObject("doomed");
    float alone = 0.0f, nested = 0.0f;
    tween::Tween standAlone = Track(alone, 1.0f, 0.5f, &doomed.transform()).OnComplete(Note("alone complete"));
    tween::NewSequence()
        .Append(Track(nested, 1.0f, 0.5f, &doomed.transform()))
        .AppendCallback(Note("sequence end"))
        .OnComplete(Note("sequence complete"));
    RunFrames(2);
    engine::Destroy(doomed); // the object goes at the end of frame 3
    RunFrames(1);
    // The object still exists during the tween stage of frame 3, so that frame writes once more:
    // 0.25 of 0.5 s gives 0.5.
    EXPECT_TRUE(standAlone.IsActive());
    RunFrames(1);
    EXPECT_FALSE(standAlone.IsActive()) << "killed at its next step, without completing";
    RunFrames(3);
    EXPECT_EQ(alone, 0.5f) << "two frames of 0.5 s, then no more writes";
    EXPECT_EQ(nested, 0.5f);
    // The dead nested tween writes nothing more but keeps its place in the timeline, so the
    // sequence still ends at 0.5 s, in frame 5, and completes.
    EXPECT_THAT(log, ElementsAre("5:sequence end", "5:sequence complete"));
    // Neither the killed tween nor the finished sequence stays behind in the manager.
    EXPECT_EQ(engine().GetModule<tween::TweenManager>().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensRunOnInactiveObjects) {
    engine::GameObject& hidden = world().CreateGameObject("hidden");
    // An inactive object is not a destroyed one: only destruction ends the tweens of a target.
    hidden.SetActive(false);
    float value = 0.0f;
    Track(value, 1.0f, 0.25f, &hidden.transform());
    RunFrames(3);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TweensFollowTheScaledTime) {
    float value = 0.0f;
    Track(value, 1.0f, 1.0f);
    RunFrames(2);
    // At scale 0 the frames go on but add no time, so the value stays at one frame's worth.
    engine::Time::SetTimeScale(0.0f);
    RunFrames(5);
    EXPECT_EQ(value, kFrame);
    engine::Time::SetTimeScale(2.0f);
    RunFrames(1);
    // One frame at scale 2 counts as two: 0.125 + 0.25 = 0.375. The sums are exact, so EXPECT_EQ
    // holds.
    EXPECT_EQ(value, 3 * kFrame);
}

TEST_F(TweenTest, EasingShapesTheWayAndTheEndIsExact) {
    float eased = 0.0f;
    tween::To<float>(
        nullptr, [&] { return eased; }, [&](const float& v) { eased = v; }, 1.0f, 0.5f); // out-quad by default
    float back = 0.0f;
    Track(back, 1.0f, 0.5f).SetEase(Ease::InBack);
    RunFrames(3); // half way
    // Out-quad at half the time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(eased, 0.75f);
    EXPECT_LT(back, 0.0f) << "in-back first backs off";
    RunFrames(2);
    // Compared without tolerance: the last step must land on the end value itself, whatever
    // rounding the easing brings.
    EXPECT_EQ(eased, 1.0f);
    EXPECT_EQ(back, 1.0f);
}

TEST_F(TweenTest, CallbackErrorsAreLoggedAndTheSequenceGoesOn) {
    tween::NewSequence()
        .AppendCallback([] { throw engine::InvalidOperationException("callback failed"); })
        .AppendInterval(0.25f)
        .OnComplete(Note("complete"));
    // The throwing callback runs in frame 1, and the interval after it still ends on time in frame
    // 3.
    RunFrames(3);
    EXPECT_THAT(Errors(), ElementsAre("callback failed"));
    EXPECT_THAT(log, ElementsAre("3:complete"));
}

TEST_F(TweenTest, AnErrorWritingTheValueKillsTheTween) {
    int writes = 0;
    tween::Tween broken = tween::To<float>(
                              nullptr, [] { return 0.0f; },
                              [&writes](const float&) {
                                  // The first write is that of the first pass in frame 1; the
                                  // second, in frame 2, throws.
                                  if (++writes == 2) throw engine::MissingReferenceException();
                              },
                              1.0f, 1.0f)
                              .OnComplete(Note("complete"));
    RunFrames(10);
    // Eight more frames follow without another write. Unlike an error in a callback, one in the
    // setter ends the tween, is logged once and skips the completion.
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_THAT(Errors(), ElementsAre(engine::MissingReferenceException().what()));
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TweenTest, RecycledNodesRunOnlyTheirOwnEntriesAndKeepTheirPoolSize) {
    // Rounds of a sequence of three callbacks, a tween and a sequence of one: each round's
    // nodes come from those the round before freed, sequences taking the nodes that held
    // entries. Every round runs exactly its own entries, and the pool never grows.
    float value = 0.0f;
    // Each round makes three tweens and sequences, 1200 in all, so a pool of 256 lasts only if
    // their nodes are freed and used again.
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        tween::Sequence three = tween::NewSequence();
        three.AppendCallback(Note("a")).AppendCallback(Note("b")).AppendCallback(Note("c"));
        // A duration of 0 makes the tween reach its end value and complete at its first pass.
        Track(value, static_cast<float>(round), 0.0f).OnComplete(Note("move"));
        tween::Sequence one = tween::NewSequence();
        one.AppendCallback(Note("d"));
        RunFrames(2);
        // The entries are "a", "b", "c", "move" and "d". An ASSERT stops at the first bad round
        // instead of failing in every later one.
        ASSERT_EQ(log.size(), 5u);
        // A completion left on a reused node would log a second "move", even where the total
        // happened to be right.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) { return line.ends_with(":move"); }),
                  1);
        EXPECT_FLOAT_EQ(value, static_cast<float>(round));
    }
    EXPECT_EQ(tween::TweenManager::Current().PoolSize(), 256u);
}

TEST_F(TweenTest, ACompletionHoldingAHundredBytesKeepsThemAll) {
    std::array<std::uint8_t, 100> bytes{};
    // The cast keeps the low eight bits: for i = 37 the product 259 becomes 3. The bytes thus vary
    // over the whole array, and a lost part would change the sum.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    int sum = 0;
    float value = 0.0f;
    // The array is captured by value, so the callable holds all 100 bytes and a reference besides.
    Track(value, 1.0f, 0.25f).OnComplete([bytes, &sum] {
        for (std::uint8_t b : bytes) sum += b;
    });
    RunFrames(4);
    int expected = 0;
    for (std::uint8_t b : bytes) expected += b;
    EXPECT_EQ(sum, expected);
}

TEST_F(TweenTest, MisuseIsRefused) {
    float value = 0.0f;
    // Negative times are refused for tweens, intervals and inserted callbacks alike; a time of 0
    // is valid.
    EXPECT_THROW(Track(value, 1.0f, -1.0f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(tween::NewSequence().AppendInterval(-0.5f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(tween::NewSequence().InsertCallback(-0.5f, [] {}), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(tween::To<float>(
                     nullptr, nullptr, [](const float&) {}, 1.0f, 1.0f),
                 engine::ArgumentNullException);

    tween::Sequence started = tween::NewSequence();
    started.AppendInterval(1.0f);
    tween::Tween running = Track(value, 1.0f, 1.0f);
    // This one frame gives `started` and `running` their first pass. From then on a sequence takes
    // no more entries, and a tween cannot be put into one.
    RunFrames(1);
    EXPECT_THROW(started.Append(Track(value, 1.0f, 1.0f)), engine::InvalidOperationException);
    EXPECT_THROW(started.AppendInterval(1.0f), engine::InvalidOperationException);
    EXPECT_THROW(tween::NewSequence().Append(running), engine::InvalidOperationException);

    tween::Sequence fresh = tween::NewSequence();
    // A sequence inside itself would have no finite length.
    EXPECT_THROW(fresh.Append(fresh), engine::InvalidOperationException);
    // An endless entry would never let anything after it begin.
    EXPECT_THROW(fresh.Append(Track(value, 1.0f, 1.0f).SetLoops(-1)), engine::InvalidOperationException);
    tween::Tween nested = Track(value, 1.0f, 1.0f);
    fresh.Append(nested);
    // A tween has one place at most: once nested, it cannot go into a second sequence.
    EXPECT_THROW(tween::NewSequence().Append(nested), engine::InvalidOperationException);
    // More loops would change a length the outer sequence has already laid out.
    EXPECT_THROW(nested.SetLoops(2), engine::InvalidOperationException);
    // The base type offers SetEase, so the call compiles on a sequence and has to be refused when
    // it runs.
    tween::Tween& asTween = fresh;
    EXPECT_THROW(asTween.SetEase(Ease::Linear), engine::InvalidOperationException);
    EXPECT_THROW(Track(value, 1.0f, 1.0f).SetLoops(0), engine::ArgumentOutOfRangeException);
    // An empty handle has no tween to append, so this throws, although the calls on an empty
    // handle below do nothing.
    EXPECT_THROW(fresh.Append(tween::Tween()), engine::InvalidOperationException);

    // An empty handle does nothing.
    tween::Tween none;
    EXPECT_FALSE(none.IsActive());
    // Each call hands the empty handle on, so a whole chain can be written without checking it
    // first.
    EXPECT_NO_THROW(none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {}).Kill());
    EXPECT_EQ(none.Duration(), 0.0f);
}

} // namespace
