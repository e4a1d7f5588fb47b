#pragma once
// Recording and replaying input sessions.
//
// File format (plain text, UTF-8, one frame per line after the header):
//
//     gladiator-input 1
//     seed <N>
//     <pointerX> <pointerY> <pressed> <touchCount> [<fingerId> <phase> <x> <y>]...
//
// The seed line is optional: when present it directly follows the header (comments aside)
// and names the seed of the random source the run was recorded with (a whole number from 0
// to 2^64 - 1), so that a replay can run with the same one. Recordings without it replay
// as they always did.
//
// `pressed` is 0 or 1, `phase` one of began, moved, stationary, ended, cancelled, numbers
// are decimal (floats written so that they read back bit for bit). Lines starting with '#'
// are comments. The pointer is always written resolved, so a replay does not depend on the
// state the engine had before it.
//
// A file is read whole, never more than kMaxFileBytes (64 MB, some hours of play; a larger
// file is refused with an IOException that says so). Replaying from a file decodes each
// frame's line when the frame is due: the start of a replay costs reading the text and a
// scan for its line ends, whatever its length, and its memory is the text itself.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputRecording {
public:
    static constexpr std::string_view kHeader = "gladiator-input 1";
    static constexpr std::string_view kSeedKeyword = "seed";

    static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

    // The lines of a recording's text one after the other, comment lines skipped; a line's
    // number counts every line (comments too) from 1.
    class Lines {
    public:
        explicit Lines(std::string_view text) : _text(text) {}
        // The next line that is not a comment (without its line end); false at the end.
        bool Next(std::string_view& line);
        std::size_t lineNumber() const noexcept { return _lineNumber; }

    private:
        std::string_view _text;
        std::size_t _pos = 0;
        std::size_t _lineNumber = 0;
    };
    // Reads what comes before the first frame: the header line (after any comments) and the
    // optional seed line, giving the seed it names. A FormatException when the header is
    // missing, another line stands in its place or the seed line is malformed.
    static std::optional<std::uint64_t> ReadHeader(Lines& lines);

    // With a seed line when `seed` is given.
    static std::string ToText(const std::vector<InputFrame>& frames, std::optional<std::uint64_t> seed = {});
    // A FormatException naming the line for any malformed content.
    static std::vector<InputFrame> Parse(std::string_view text);
    // The seed that the seed line names, or nothing when the recording has none. Reads only
    // the lines up to it; a FormatException naming the line when it is malformed.
    static std::optional<std::uint64_t> ParseSeed(std::string_view text);

    // An IOException naming the path when the file cannot be read or written. Saving goes
    // through a temporary file next to the target and an atomic rename.
    static std::vector<InputFrame> Load(const std::filesystem::path& path);
    // The file's text, refused above kMaxFileBytes (IOException naming the path and sizes).
    static std::string ReadFile(const std::filesystem::path& path);
    static void Save(const std::filesystem::path& path, const std::vector<InputFrame>& frames,
                     std::optional<std::uint64_t> seed = {});
};

// Replays recorded frames, one per engine frame; afterwards frames are empty. Made from a
// recording's text (FromFile), it checks the header and counts the frames at once and
// decodes each frame's line when it is due, into the caller's frame (FillNextFrame
// allocates nothing once the frame's touch list has grown). A damaged line is a
// FormatException naming it, thrown once by the frame that reaches it; the replay ends
// there and later frames are empty.
class RecordedInputSource final : public InputSource {
public:
    explicit RecordedInputSource(std::vector<InputFrame> frames, std::optional<std::uint64_t> seed = {});
    // A recording's text (FormatException for a missing header).
    explicit RecordedInputSource(std::string text);
    RecordedInputSource(const RecordedInputSource&) = delete;
    RecordedInputSource& operator=(const RecordedInputSource&) = delete;
    // The file's text (see InputRecording::ReadFile).
    static std::shared_ptr<RecordedInputSource> FromFile(const std::filesystem::path& path);

    InputFrame NextFrame() override;
    void FillNextFrame(InputFrame& frame) override;
    bool finished() const noexcept { return _next >= _count; }
    std::size_t frameCount() const noexcept { return _count; }
    // The seed the recording names, if it names one.
    std::optional<std::uint64_t> seed() const noexcept { return _seed; }

private:
    bool _fromText = false;
    std::vector<InputFrame> _frames; // given frames
    std::string _text;               // or a recording's text, decoded line by line
    InputRecording::Lines _lines{std::string_view()};
    std::size_t _count = 0;
    std::optional<std::uint64_t> _seed;
    std::size_t _next = 0;
};

// Passes a live source through unchanged and keeps every frame it hands out, with the
// pointer resolved. Started mid-run, give it the engine's current pointer position.
class InputRecorder final : public InputSource {
public:
    explicit InputRecorder(std::shared_ptr<InputSource> live, glm::vec2 initialPointer = glm::vec2(0.0f));

    InputFrame NextFrame() override;

    const std::vector<InputFrame>& frames() const noexcept { return _frames; }
    std::string ToText() const { return InputRecording::ToText(_frames); }
    void Save(const std::filesystem::path& path, std::optional<std::uint64_t> seed = {}) const {
        InputRecording::Save(path, _frames, seed);
    }

private:
    std::shared_ptr<InputSource> _live;
    std::vector<InputFrame> _frames;
    glm::vec2 _pointer;
};

} // namespace engine
