#include "engine/storage/Storage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/base/Errors.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

[[noreturn]] void ThrowIo(std::string_view action, const fs::path& path, const std::string& reason) {
    throw IOException(fmt::format("Could not {} file \"{}\": {}", action, path.string(), reason));
}

// An environment variable, or an empty string when it is unset.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path WithoutTrailingSeparators(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return fs::path(std::move(text));
}

void WriteFully(int fd, std::string_view text, const fs::path& target) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowIo("write", target, Reason(errno));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Makes a rename in `directory` durable. Best effort: some file systems cannot sync a
// directory, and the rename itself has already happened atomically.
void SyncDirectory(const fs::path& directory) {
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The longest temporary suffix: ".tmp", a pid of up to 10 digits, "-", a counter of up to 20.
constexpr std::size_t kLongestTemporarySuffix = 4 + 10 + 1 + 20;
// The longest file name the usual file systems take (NAME_MAX).
constexpr std::size_t kNameMax = 255;
constexpr std::string_view kTemporaryMark = ".tmp";

// `fileName` when it can take a suffix of `suffixBytes` within the system's limit on a
// name, else its first bytes followed by "~" and a hash of the whole name, short enough to.
std::string ShortenedBase(std::string_view fileName, std::size_t suffixBytes) {
    if (fileName.size() + suffixBytes <= kNameMax) return std::string(fileName);
    std::uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
    for (const char c : fileName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    constexpr std::size_t kHashText = 1 + 16; // "~" and 16 hex digits
    // A suffix too long for any base leaves only the hash.
    std::size_t keep = kNameMax - std::min(kNameMax - kHashText, suffixBytes) - kHashText;
    // Cut before a whole UTF-8 sequence, so the shortened name stays readable.
    while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
    return fmt::format("{}~{:016x}", fileName.substr(0, keep), hash);
}

fs::path TempPathFor(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    const std::string name = File::TemporaryBaseOf(target.filename().string()) +
                             fmt::format("{}{}-{}", kTemporaryMark, static_cast<long>(::getpid()), ++counter);
    return target.parent_path() / name;
}

bool AllDigits(std::string_view text, std::size_t maxDigits) {
    return !text.empty() && text.size() <= maxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pid in the name of a temporary file "<lead><pid>-<counter>", or nothing when `name` is
// not one.
std::optional<pid_t> TemporaryWriter(std::string_view name, std::string_view lead) {
    if (!name.starts_with(lead)) return std::nullopt;
    const std::string_view rest = name.substr(lead.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash), 10) || !AllDigits(rest.substr(dash + 1), 20))
        return std::nullopt;
    long long pid = 0;
    std::from_chars(rest.data(), rest.data() + dash, pid);
    if (pid <= 0 || !std::in_range<pid_t>(pid)) return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::optional<std::string> ReadSmallFile(const char* path) {
    try {
        return File::ReadAllText(path, 64 * 1024);
    } catch (const IOException&) {
        return std::nullopt;
    }
}

// When the process started, in seconds since the epoch, and whether it has ended (a zombie
// waiting for its parent), from /proc; nothing when that cannot be told.
struct ProcessState {
    double started;
    bool ended;
};

std::optional<ProcessState> StateOfProcess(pid_t pid) {
    const std::optional<std::string> stat = ReadSmallFile(fmt::format("/proc/{}/stat", static_cast<long>(pid)).c_str());
    const std::optional<std::string> system = ReadSmallFile("/proc/stat");
    if (!stat || !system) return std::nullopt;
    // "<pid> (<name>) <state> ..." with the start time in clock ticks since boot as field 22;
    // the name may hold spaces and parentheses, so the fields are counted from the last ')'.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat->substr(close + 1));
    std::string state;
    fields >> state;
    std::string field;
    for (int i = 4; i < 22 && fields; ++i) fields >> field;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return std::nullopt;
    const std::size_t bootAt = system->find("\nbtime ");
    if (bootAt == std::string::npos) return std::nullopt;
    const double boot = std::strtod(system->c_str() + bootAt + 7, nullptr);
    const long hertz = ::sysconf(_SC_CLK_TCK);
    if (hertz <= 0 || boot <= 0) return std::nullopt;
    return ProcessState{boot + static_cast<double>(ticks) / static_cast<double>(hertz), state == "Z" || state == "X"};
}

// Whether the writer of a temporary file may still be at work on it: a running process of
// this user with that pid that was started before the file was last written. The start time
// is known to about a second, hence the margin.
bool WriterMayBeRunning(pid_t pid, const struct stat& temporary) {
    if (::kill(pid, 0) != 0) return false; // gone (ESRCH), or another user's process (EPERM)
    const std::optional<ProcessState> state = StateOfProcess(pid);
    if (!state) return true;
    if (state->ended) return false;
    const double written =
        static_cast<double>(temporary.st_mtim.tv_sec) + static_cast<double>(temporary.st_mtim.tv_nsec) * 1e-9;
    return state->started <= written + 2.0;
}

// Renames without ever replacing an existing entry; 0 or the errno value.
int MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (KeepAsideHooks::MoveHook) return KeepAsideHooks::MoveHook(from, to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without no-replace renames: a hard link, too, fails on an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Copies a regular file to a new file that must not exist yet; 0 or the errno value. A
// failed copy leaves no file at `to`.
int CopyToNewFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return errno;
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[16384];
    while (error == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t written = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0) {
                if (errno != EINTR) error = errno;
            } else {
                done += written;
            }
        }
    }
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    if (error != 0) ::unlink(to.c_str());
    return error;
}

bool EntryExists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The name of the index-th place to keep a damaged file: "<base><suffix>", then with ".1"...
fs::path AsideName(const fs::path& path, std::string_view suffix, int index) {
    std::string name = File::AsideBaseOf(path.filename().string(), suffix) + std::string(suffix);
    if (index > 0) name += "." + std::to_string(index);
    return path.parent_path() / name;
}

// How putting a file aside went: the name that holds its bytes, or the file was gone, or
// the errno value of a failure other than a taken name (0 when every name was taken).
struct AsideAttempt {
    std::optional<fs::path> keptAs;
    bool gone = false;
    int error = 0;
};

// Tries `put` (a move or a copy; 0 or an errno value) on the free names in order.
AsideAttempt TryAsideNames(const fs::path& path, std::string_view suffix,
                           int (*put)(const fs::path&, const fs::path&)) {
    for (int index = 0; index < File::KeepAsideNames; ++index) {
        const fs::path to = AsideName(path, suffix, index);
        const int error = put(path, to);
        if (error == 0) {
            SyncDirectory(path.parent_path());
            return {to, false, 0};
        }
        if (error == ENOENT && !EntryExists(path)) return {std::nullopt, true, 0};
        if (error != EEXIST) return {std::nullopt, false, error};
    }
    return {};
}

void CheckName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw ArgumentException(fmt::format("\"{}\" is not a plain file name", name), "name");
}

} // namespace

fs::path DefaultPersistentDataPath() {
    std::string chosen = Environment("GLADIATOR_DATA_DIR");
    if (!chosen.empty()) return WithoutTrailingSeparators(std::move(chosen));

    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules require.
    std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSeparators(xdg) / "gladiator";

    std::string home = HomeDirectory();
    if (home.empty())
        throw IOException(
            "Could not find the persistent data directory: neither GLADIATOR_DATA_DIR nor a home directory is set");
    return WithoutTrailingSeparators(home) / ".local" / "share" / "gladiator";
}

namespace File {

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string ReadAllText(const fs::path& path) { return ReadAllText(path, std::numeric_limits<std::size_t>::max()); }

std::string ReadAllText(const fs::path& path, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO put in the file's place cannot hang; it is then
    // refused as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) ThrowIo("read", path, Reason(errno));
    std::string reason;
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        reason = Reason(errno);
    else if (S_ISDIR(info.st_mode))
        reason = Reason(EISDIR);
    else if (!S_ISREG(info.st_mode))
        reason = "not a regular file";
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        reason = fmt::format("it is larger than {} bytes", maxBytes);
    if (reason.empty() && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (reason.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno != EINTR) reason = Reason(errno);
            continue;
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > maxBytes - text.size()) {
            reason = fmt::format("it is larger than {} bytes", maxBytes);
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!reason.empty()) ThrowIo("read", path, reason);
    return text;
}

void WriteAllText(const fs::path& path, std::string_view text) {
    if (path.filename().empty()) ThrowIo("write", path, "the path names no file");
    const fs::path directory = path.parent_path();
    if (!directory.empty()) {
        std::error_code error;
        fs::create_directories(directory, error);
        if (error) ThrowIo("write", path, error.message());
    }

    const fs::path temp = TempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) ThrowIo("write", path, Reason(errno));
    try {
        WriteFully(fd, text, path);
        if (::fsync(fd) != 0) ThrowIo("write", path, Reason(errno));
        int closed = ::close(fd);
        fd = -1;
        if (closed != 0) ThrowIo("write", path, Reason(errno));
        if (AtomicWriteHooks::BeforeRename) AtomicWriteHooks::BeforeRename(temp, path);
        if (::rename(temp.c_str(), path.c_str()) != 0) ThrowIo("write", path, Reason(errno));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    SyncDirectory(directory);
}

std::string TemporaryBaseOf(std::string_view fileName) { return ShortenedBase(fileName, kLongestTemporarySuffix); }

std::string AsideBaseOf(std::string_view fileName, std::string_view suffix) {
    // The longest index KeepAside appends: "." and the digits of the last one.
    const std::size_t longestIndex = 1 + std::to_string(KeepAsideNames - 1).size();
    return ShortenedBase(fileName, suffix.size() + longestIndex);
}

int RemoveStaleTemporaries(const fs::path& path) {
    const fs::path directory = path.parent_path();
    const std::string lead = TemporaryBaseOf(path.filename().string()) + std::string(kTemporaryMark);
    std::vector<fs::path> stale;
    std::error_code error;
    for (fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::optional<pid_t> writer = TemporaryWriter(it->path().filename().string(), lead);
        if (!writer) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (!WriterMayBeRunning(*writer, info)) stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& temporary : stale)
        if (::unlink(temporary.c_str()) == 0) ++removed;
    if (removed > 0) SyncDirectory(directory);
    return removed;
}

std::optional<fs::path> KeepAside(const fs::path& path, std::string_view suffix) {
    const auto fail = [&](const std::string& reason) {
        throw IOException(fmt::format("Could not keep file \"{}\" aside: {}", path.string(), reason));
    };
    const std::string noFreeName =
        fmt::format("every name from \"{}\" to \"{}\" is taken", AsideName(path, suffix, 0).string(),
                    AsideName(path, suffix, KeepAsideNames - 1).string());

    const AsideAttempt moved = TryAsideNames(path, suffix, MoveWithoutReplacing);
    if (moved.keptAs || moved.gone) return moved.keptAs;
    if (moved.error == 0) fail(noFreeName);
    // The file cannot be moved: its bytes are copied instead, and the file stays.
    const AsideAttempt copied = TryAsideNames(path, suffix, CopyToNewFile);
    if (copied.keptAs || copied.gone) return copied.keptAs;
    if (copied.error != 0)
        fail(fmt::format("it cannot be moved ({}) nor copied ({})", Reason(moved.error), Reason(copied.error)));
    fail(fmt::format("it cannot be moved ({}) and {}", Reason(moved.error), noFreeName));
    return std::nullopt; // not reached
}

} // namespace File

FileStorage::FileStorage(fs::path directory) : _directory(std::move(directory)) {}

fs::path FileStorage::PathOf(std::string_view name) const {
    CheckName(name);
    return _directory / fs::path(std::string(name));
}

bool FileStorage::Exists(std::string_view name) const { return File::Exists(PathOf(name)); }

std::string FileStorage::ReadAllText(std::string_view name) const { return File::ReadAllText(PathOf(name)); }

void FileStorage::WriteAllText(std::string_view name, std::string_view text) { File::WriteAllText(PathOf(name), text); }

bool FileStorage::Delete(std::string_view name) {
    const fs::path path = PathOf(name);
    // unlink, unlike std::filesystem::remove, never removes a directory.
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        ThrowIo("delete", path, Reason(errno));
    }
    SyncDirectory(_directory);
    return true;
}

void FileStorage::Rename(std::string_view from, std::string_view to) {
    const fs::path source = PathOf(from);
    const fs::path target = PathOf(to);
    if (::rename(source.c_str(), target.c_str()) != 0)
        throw IOException(
            fmt::format("Could not rename file \"{}\" to \"{}\": {}", source.string(), target.string(), Reason(errno)));
    SyncDirectory(_directory);
}

} // namespace engine
