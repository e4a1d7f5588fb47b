/*
 * Turns input frames into recording text and back, and replays or records them as an InputSource.
 * Lines cuts the text into lines, ReadHeader takes the header and seed, and DecodeFrame reads each
 * line after them. Parse does this in one go, while RecordedInputSource does it frame by frame on
 * text it owns. InputRecorder keeps a copy of each live frame with its pointer resolved, for
 * ToText to write out later.
 */
#include "engine/input/InputRecording.h"

#include "engine/storage/Storage.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Errors.h"

namespace engine {

namespace {

[[noreturn]] void Fail(std::size_t lineNumber, const std::string& what) {
    throw FormatException(fmt::format("Input recording line {}: {}", lineNumber, what));
}

float ParseFloat(std::string_view field, std::size_t lineNumber) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so end must reach the field's end:
    // "1.5x" is refused. It also accepts "inf" and "nan", which isfinite rules out.
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        Fail(lineNumber, fmt::format("'{}' is not a finite number", field));
    return value;
}

int ParseInt(std::string_view field, std::size_t lineNumber) {
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size())
        Fail(lineNumber, fmt::format("'{}' is not an integer", field));
    return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of a line (runs of characters between blanks), one after the other.
class Fields {
public:
    explicit Fields(std::string_view line) : _line(line) {}
    // Returns an empty view once the line is used up; a real field has at least one character, so
    // callers can take empty as the end.
    std::string_view Next() {
        while (_pos < _line.size() && IsBlank(_line[_pos])) ++_pos;
        const std::size_t start = _pos;
        while (_pos < _line.size() && !IsBlank(_line[_pos])) ++_pos;
        return _line.substr(start, _pos - start);
    }
    static std::size_t Count(std::string_view line) {
        Fields fields(line);
        std::size_t count = 0;
        while (!fields.Next().empty()) ++count;
        return count;
    }

private:
    std::string_view _line;
    std::size_t _pos = 0;
};

bool IsSeedLine(std::string_view line) { return Fields(line).Next() == InputRecording::kSeedKeyword; }

// Decodes one frame line into `frame`, reusing its touch list.
void DecodeFrame(std::string_view line, std::size_t lineNumber, InputFrame& frame) {
    // Counting first lets the Next() calls below rely on a field being there.
    const std::size_t count = Fields::Count(line);
    if (count == 0) Fail(lineNumber, "empty line");
    // ReadHeader has already taken a seed line in its proper place, so one that gets here is
    // misplaced or a second one.
    if (IsSeedLine(line)) Fail(lineNumber, "the seed line must directly follow the header");
    if (count < 4) Fail(lineNumber, "expected pointer x, pointer y, pressed and touch count");
    Fields f(line);
    const float x = ParseFloat(f.Next(), lineNumber);
    const float y = ParseFloat(f.Next(), lineNumber);
    frame.pointer = glm::vec2(x, y);
    const std::string_view pressed = f.Next();
    if (pressed == "1")
        frame.pointerPressed = true;
    else if (pressed == "0")
        frame.pointerPressed = false;
    else
        Fail(lineNumber, fmt::format("pressed must be 0 or 1, not '{}'", pressed));
    const int touches = ParseInt(f.Next(), lineNumber);
    if (touches < 0) Fail(lineNumber, "negative touch count");
    // Counted in size_t: a damaged file may give any int.
    const std::size_t needed = 4 + 4 * static_cast<std::size_t>(touches);
    // Two touches need 4 + 4 * 2 = 12 values. The check comes before the reserve below, so a large
    // count on a short line is refused before it asks for memory.
    if (count != needed) Fail(lineNumber, fmt::format("{} touches need {} values, found {}", touches, needed, count));
    frame.touches.clear();
    frame.touches.reserve(static_cast<std::size_t>(touches));
    for (int i = 0; i < touches; ++i) {
        Touch t;
        t.fingerId = ParseInt(f.Next(), lineNumber);
        const std::string_view name = f.Next();
        const auto phase = TouchPhaseFromString(name);
        if (!phase) Fail(lineNumber, fmt::format("unknown touch phase '{}'", name));
        t.phase = *phase;
        const float tx = ParseFloat(f.Next(), lineNumber);
        t.position = {tx, ParseFloat(f.Next(), lineNumber)};
        frame.touches.push_back(t);
    }
}

// The seed a seed line ("seed" and one number) names.
std::uint64_t ParseSeedLine(std::string_view line, std::size_t lineNumber) {
    Fields f(line);
    f.Next();
    const std::string_view number = f.Next();
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seed);
    // Refuses a missing number, trailing characters, a second value, a minus sign, and anything
    // above the maximum, which from_chars reports as out of range.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !f.Next().empty())
        Fail(lineNumber, fmt::format("the seed must be one whole number from 0 to {}", UINT64_MAX));
    return seed;
}

} // namespace

bool InputRecording::Lines::Next(std::string_view& line) {
    while (_pos < _text.size()) {
        const char* start = _text.data() + _pos;
        const void* newline = std::memchr(start, '\n', _text.size() - _pos);
        // Without a newline the last line runs to the end of the text. For "a\nb" the first pass
        // gives end 1 and _pos 2, the second end 3 and _pos 4, which stops the loop. A text ending
        // in a newline yields no extra empty line.
        const std::size_t end =
            newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - _text.data()) : _text.size();
        line = _text.substr(_pos, end - _pos);
        _pos = end + 1;
        ++_lineNumber;
        // Drops the carriage return of a CRLF line end; with it the header would not compare equal
        // and a frame's last number would not parse.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        return true;
    }
    return false;
}

std::optional<std::uint64_t> InputRecording::ReadHeader(Lines& lines) {
    std::string_view line;
    if (!lines.Next(line)) throw FormatException(fmt::format("Input recording: missing the header '{}'", kHeader));
    if (line != kHeader) Fail(lines.lineNumber(), fmt::format("expected the header '{}'", kHeader));
    // An optional seed line comes next; anything else is the first frame, read again later.
    Lines ahead = lines;
    // Only the copy has moved so far, so a first frame line is not lost. A seed line moves `lines`
    // on, line number included.
    if (!ahead.Next(line) || !IsSeedLine(line)) return std::nullopt;
    lines = ahead;
    return ParseSeedLine(line, lines.lineNumber());
}

std::string InputRecording::ToText(const std::vector<InputFrame>& frames, std::optional<std::uint64_t> seed) {
    std::string out(kHeader);
    out += '\n';
    if (seed) out += fmt::format("{} {}\n", kSeedKeyword, *seed);
    // Carried from frame to frame. After a pointer at (5, 7), an unpressed frame with no pointer
    // and no touches is written as "5 7 0 0".
    glm::vec2 pointer(0.0f);
    for (const InputFrame& frame : frames) {
        pointer = ResolvePointer(frame, pointer);
        out += fmt::format("{} {} {} {}", pointer.x, pointer.y, frame.pointerPressed ? 1 : 0, frame.touches.size());
        for (const Touch& t : frame.touches)
            out += fmt::format(" {} {} {} {}", t.fingerId, ToString(t.phase), t.position.x, t.position.y);
        out += '\n';
    }
    return out;
}

std::vector<InputFrame> InputRecording::Parse(std::string_view text) {
    Lines lines(text);
    ReadHeader(lines);
    std::vector<InputFrame> frames;
    std::string_view line;
    while (lines.Next(line)) DecodeFrame(line, lines.lineNumber(), frames.emplace_back());
    return frames;
}

std::string InputRecording::ReadFile(const std::filesystem::path& path) {
    try {
        return File::ReadAllText(path, kMaxFileBytes);
    } catch (const IOException& error) {
        // The size is looked up only after reading failed, to choose the message. A file within
        // the limit, or one whose size cannot be read, passes the first exception on.
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > kMaxFileBytes)
            throw IOException(fmt::format("The input recording {} is {} bytes, more than the {} MB a recording may "
                                          "have; it is not read",
                                          path.string(), size, kMaxFileBytes / (1024 * 1024)));
        throw;
    }
}

std::optional<std::uint64_t> InputRecording::ParseSeed(std::string_view text) {
    Lines lines(text);
    // Tests the header on a copy, so ReadHeader still starts at the first line. A wrong header
    // gives no seed instead of an exception, but a malformed seed line still throws.
    Lines probe = lines;
    std::string_view first;
    if (!probe.Next(first) || first != kHeader) return std::nullopt; // Parse tells what is wrong
    return ReadHeader(lines);
}

std::vector<InputFrame> InputRecording::Load(const std::filesystem::path& path) { return Parse(ReadFile(path)); }

void InputRecording::Save(const std::filesystem::path& path, const std::vector<InputFrame>& frames,
                          std::optional<std::uint64_t> seed) {
    File::WriteAllText(path, ToText(frames, seed));
}

RecordedInputSource::RecordedInputSource(std::vector<InputFrame> frames, std::optional<std::uint64_t> seed)
    : _frames(std::move(frames)), _count(_frames.size()), _seed(seed) {}

// _lines views _text, so _text has to be declared before it and stay unchanged for the object's
// life. A member-wise copy would view the first object's text.
RecordedInputSource::RecordedInputSource(std::string text) : _fromText(true), _text(std::move(text)), _lines(_text) {
    _seed = InputRecording::ReadHeader(_lines);
    // Counting the frame lines ahead (a scan for line ends) lets frameCount() answer at once.
    InputRecording::Lines counter = _lines;
    std::string_view line;
    while (counter.Next(line)) ++_count;
}

std::shared_ptr<RecordedInputSource> RecordedInputSource::FromFile(const std::filesystem::path& path) {
    return std::make_shared<RecordedInputSource>(InputRecording::ReadFile(path));
}

InputFrame RecordedInputSource::NextFrame() {
    InputFrame frame;
    FillNextFrame(frame);
    return frame;
}

void RecordedInputSource::FillNextFrame(InputFrame& frame) {
    if (_next >= _count) {
        // Clearing keeps the list's capacity for reuse, and an absent pointer makes ResolvePointer
        // keep the last position.
        frame.touches.clear();
        frame.pointer.reset();
        frame.pointerPressed = false;
        return;
    }
    if (!_fromText) {
        const InputFrame& given = _frames[_next++];
        frame.touches.assign(given.touches.begin(), given.touches.end());
        frame.pointer = given.pointer;
        frame.pointerPressed = given.pointerPressed;
        return;
    }
    std::string_view line;
    // A damaged line ends the replay: its error goes to the caller once, later frames are empty.
    if (!_lines.Next(line)) {
        // Makes the call below take the empty-frame branch instead of coming back here.
        _next = _count;
        return FillNextFrame(frame);
    }
    ++_next;
    try {
        DecodeFrame(line, _lines.lineNumber(), frame);
    } catch (...) {
        // Marks the replay finished before the error leaves, so the next call gives an empty frame
        // rather than the following line.
        _next = _count;
        throw;
    }
}

InputRecorder::InputRecorder(std::shared_ptr<InputSource> live, glm::vec2 initialPointer)
    : _live(std::move(live)), _pointer(initialPointer) {
    if (!_live) throw ArgumentNullException("live");
}

InputFrame InputRecorder::NextFrame() {
    InputFrame frame = _live->NextFrame();
    // Uses the same rule as InputModule::Apply, so the recorded pointer matches the module's when
    // both start from the same position.
    _pointer = ResolvePointer(frame, _pointer);
    frame.pointer = _pointer;
    _frames.push_back(frame);
    return frame;
}

} // namespace engine
