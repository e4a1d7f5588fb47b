#include "engine/storage/Storage.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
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

fs::path TempPathFor(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    fs::path temp = target;
    temp += fmt::format(".tmp{}-{}", static_cast<long>(::getpid()), ++counter);
    return temp;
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
        throw IOException("Could not find the persistent data directory: neither GLADIATOR_DATA_DIR nor a home directory is set");
    return WithoutTrailingSeparators(home) / ".local" / "share" / "gladiator";
}

namespace File {

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string ReadAllText(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowIo("read", path, Reason(errno));
    std::string text;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            ThrowIo("read", path, Reason(error));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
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
        throw IOException(fmt::format("Could not rename file \"{}\" to \"{}\": {}", source.string(), target.string(), Reason(errno)));
    SyncDirectory(_directory);
}

} // namespace engine
