// A replay made from a recording's text decodes its frames one at a time: the same frames
// as a whole parse, a damaged line found only when its frame is due (then the replay ends),
// and a file above the size limit refused before it is read.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/input/InputRecording.h"
#include "engine/storage/Storage.h"
#include "support/EngineFixture.h"

namespace {

using engine::InputFrame;
using engine::RecordedInputSource;

// Every frame the source hands out through the module's path (one kept frame refilled).
std::vector<InputFrame> Drain(RecordedInputSource& source) {
    std::vector<InputFrame> out;
    InputFrame kept;
    while (!source.finished()) {
        source.FillNextFrame(kept);
        out.push_back(kept);
    }
    return out;
}

TEST(RecordingReplayTest, DecodesTheSameFramesAsAWholeParse) {
    const std::string text = "# made by hand\r\n"
                             "gladiator-input 1\r\n"
                             "1 2 0 2 0 began 3 4 1 began 5 6\r\n"
                             "# a comment between frames\n"
                             "7 8 1 0\n"
                             "9.5 10 0 1 0 ended 11 12";
    RecordedInputSource source{std::string(text)};
    EXPECT_EQ(source.frameCount(), 3u);
    EXPECT_EQ(Drain(source), engine::InputRecording::Parse(text));
    // After the last frame: empty frames, the pointer left to the engine.
    InputFrame after;
    after.touches.push_back({});
    after.pointer = glm::vec2(1, 1);
    source.FillNextFrame(after);
    EXPECT_EQ(after, InputFrame{});
    EXPECT_EQ(source.NextFrame(), InputFrame{});
}

TEST(RecordingReplayTest, ADamagedLineEndsTheReplayWhenItsFrameIsDue) {
    RecordedInputSource source{std::string("gladiator-input 1\n1 2 0 0\n3 4 0 1 0 tapped 5 6\n7 8 0 0\n")};
    EXPECT_EQ(source.frameCount(), 3u);
    EXPECT_EQ(source.NextFrame().pointer, glm::vec2(1, 2));
    try {
        source.NextFrame();
        ADD_FAILURE() << "the damaged line was accepted";
    } catch (const engine::FormatException& e) {
        EXPECT_STREQ(e.what(), "Input recording line 3: unknown touch phase 'tapped'");
    }
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(source.NextFrame(), InputFrame{});
}

TEST(RecordingReplayTest, AMissingHeaderIsRefusedAtOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Input recording: missing the header 'gladiator-input 1'"},
        {"# only a comment\n", "Input recording: missing the header 'gladiator-input 1'"},
        {"1 2 0 0\n", "Input recording line 1: expected the header 'gladiator-input 1'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            RecordedInputSource source{std::string(text)};
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::FormatException& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(RecordingReplayTest, AFileAboveTheLimitIsRefusedWithoutReadingIt) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "huge.rec";
    engine::File::WriteAllText(file, "gladiator-input 1\n");
    // Sparse: the size is there without the disk space.
    std::filesystem::resize_file(file, engine::InputRecording::kMaxFileBytes + 1);
    for (int loader = 0; loader < 2; ++loader) {
        try {
            if (loader == 0)
                RecordedInputSource::FromFile(file);
            else
                engine::InputRecording::Load(file);
            ADD_FAILURE() << "a file above the limit was read";
        } catch (const engine::IOException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find("more than the 64 MB a recording may have"), std::string::npos) << message;
        }
    }
    // Back within the limit it is read.
    std::filesystem::resize_file(file, 18);
    EXPECT_EQ(RecordedInputSource::FromFile(file)->frameCount(), 0u);
}

} // namespace
