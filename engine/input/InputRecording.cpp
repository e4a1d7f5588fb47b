#include "engine/input/InputRecording.h"

#include "engine/storage/Storage.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Errors.h"

namespace engine {

namespace {

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

[[noreturn]] void Fail(std::size_t lineNumber, const std::string& what) {
    throw FormatException(fmt::format("Input recording line {}: {}", lineNumber, what));
}

float ParseFloat(std::string_view field, std::size_t lineNumber) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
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

InputFrame ParseFrame(const std::vector<std::string_view>& f, std::size_t lineNumber) {
    if (f.size() < 4) Fail(lineNumber, "expected pointer x, pointer y, pressed and touch count");
    InputFrame frame;
    frame.pointer = glm::vec2(ParseFloat(f[0], lineNumber), ParseFloat(f[1], lineNumber));
    if (f[2] == "1")
        frame.pointerPressed = true;
    else if (f[2] != "0")
        Fail(lineNumber, fmt::format("pressed must be 0 or 1, not '{}'", f[2]));
    const int count = ParseInt(f[3], lineNumber);
    if (count < 0) Fail(lineNumber, "negative touch count");
    // Counted in size_t: a damaged file may give any int.
    const std::size_t needed = 4 + 4 * static_cast<std::size_t>(count);
    if (f.size() != needed)
        Fail(lineNumber, fmt::format("{} touches need {} values, found {}", count, needed, f.size()));
    frame.touches.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 4; i < f.size(); i += 4) {
        Touch t;
        t.fingerId = ParseInt(f[i], lineNumber);
        const auto phase = TouchPhaseFromString(f[i + 1]);
        if (!phase) Fail(lineNumber, fmt::format("unknown touch phase '{}'", f[i + 1]));
        t.phase = *phase;
        t.position = {ParseFloat(f[i + 2], lineNumber), ParseFloat(f[i + 3], lineNumber)};
        frame.touches.push_back(t);
    }
    return frame;
}

// The seed of a seed line's fields ("seed" and the number).
std::uint64_t ParseSeedLine(const std::vector<std::string_view>& f, std::size_t lineNumber) {
    std::uint64_t seed = 0;
    const std::string_view number = f.size() == 2 ? f[1] : std::string_view();
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seed);
    if (f.size() != 2 || number.empty() || ec != std::errc() || end != number.data() + number.size())
        Fail(lineNumber, fmt::format("the seed must be one whole number from 0 to {}", UINT64_MAX));
    return seed;
}

bool IsSeedLine(const std::vector<std::string_view>& fields) {
    return !fields.empty() && fields[0] == InputRecording::kSeedKeyword;
}

} // namespace

std::string InputRecording::ToText(const std::vector<InputFrame>& frames, std::optional<std::uint64_t> seed) {
    std::string out(kHeader);
    out += '\n';
    if (seed) out += fmt::format("{} {}\n", kSeedKeyword, *seed);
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
    std::vector<InputFrame> frames;
    bool headerSeen = false;
    bool seedLineSeen = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        if (!headerSeen) {
            if (line != kHeader) Fail(lineNumber, fmt::format("expected the header '{}'", kHeader));
            headerSeen = true;
            continue;
        }
        const auto fields = SplitFields(line);
        if (fields.empty()) Fail(lineNumber, "empty line");
        if (IsSeedLine(fields)) {
            if (!frames.empty() || seedLineSeen) Fail(lineNumber, "the seed line must directly follow the header");
            ParseSeedLine(fields, lineNumber);
            seedLineSeen = true;
            continue;
        }
        frames.push_back(ParseFrame(fields, lineNumber));
    }
    if (!headerSeen) throw FormatException(fmt::format("Input recording: missing the header '{}'", kHeader));
    return frames;
}

std::optional<std::uint64_t> InputRecording::ParseSeed(std::string_view text) {
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        if (!headerSeen) {
            if (line != kHeader) return std::nullopt; // Parse tells what is wrong
            headerSeen = true;
            continue;
        }
        const auto fields = SplitFields(line);
        if (!IsSeedLine(fields)) return std::nullopt;
        return ParseSeedLine(fields, lineNumber);
    }
    return std::nullopt;
}

std::vector<InputFrame> InputRecording::Load(const std::filesystem::path& path) {
    return Parse(File::ReadAllText(path));
}

void InputRecording::Save(const std::filesystem::path& path, const std::vector<InputFrame>& frames,
                          std::optional<std::uint64_t> seed) {
    File::WriteAllText(path, ToText(frames, seed));
}

RecordedInputSource::RecordedInputSource(std::vector<InputFrame> frames, std::optional<std::uint64_t> seed)
    : _frames(std::move(frames)), _seed(seed) {}

std::shared_ptr<RecordedInputSource> RecordedInputSource::FromFile(const std::filesystem::path& path) {
    const std::string text = File::ReadAllText(path);
    return std::make_shared<RecordedInputSource>(InputRecording::Parse(text), InputRecording::ParseSeed(text));
}

InputFrame RecordedInputSource::NextFrame() {
    if (_next >= _frames.size()) return {};
    return _frames[_next++];
}

InputRecorder::InputRecorder(std::shared_ptr<InputSource> live, glm::vec2 initialPointer)
    : _live(std::move(live)), _pointer(initialPointer) {
    if (!_live) throw ArgumentNullException("live");
}

InputFrame InputRecorder::NextFrame() {
    InputFrame frame = _live->NextFrame();
    _pointer = ResolvePointer(frame, _pointer);
    frame.pointer = _pointer;
    _frames.push_back(frame);
    return frame;
}

} // namespace engine
