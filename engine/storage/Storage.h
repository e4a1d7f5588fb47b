#pragma once
// Persistent storage: where the game keeps its files, and how it reads and writes them.
//
// Every write goes through a temporary file in the target's own directory that is flushed
// to disk (fsync) and then renamed over the target. A rename within one directory is
// atomic, so a crash or a full disk leaves either the complete old file or the complete new
// one, never a half-written save.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The persistent data directory when nothing else chooses one: $GLADIATOR_DATA_DIR when set
// and not empty, else $XDG_DATA_HOME/gladiator when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/gladiator (the home directory comes from the user database when HOME
// is unset). The result has no separator at its end, since callers append "/" + file name.
// Throws IOException when no home directory can be found.
std::filesystem::path DefaultPersistentDataPath();

// Test seam of the atomic write. BeforeRename, when set, is called after the temporary file
// has been written and flushed and before it is renamed over the target; a test sets it to
// throw to stand for a crash at the worst moment. Whatever it throws leaves the write after
// removing the temporary file, and the target keeps its old content. Reset it to {} after use.
struct AtomicWriteHooks {
    using Hook = std::function<void(const std::filesystem::path& tempFile, const std::filesystem::path& target)>;
    static inline Hook BeforeRename;
};

// Test seam of KeepAside. Move, when set, is called instead of the rename that keeps a file
// aside (a rename that never replaces an existing entry); it returns 0 or an errno value.
// A test sets it to stand for a file system that refuses the rename. Reset it to {} after use.
struct KeepAsideHooks {
    using Move = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;
    static inline Move MoveHook;
};

// Operations on full paths, for code that builds "directory + "/" + name" itself.
namespace File {

// The size above which a save or preferences file is damaged without being read whole
// (real ones are a few kilobytes).
inline constexpr std::size_t MaxSaveFileBytes = 1024 * 1024;

// How many names KeepAside tries: "<file><suffix>", then "<file><suffix>.1" up to ".99".
inline constexpr int KeepAsideNames = 100;

// True when `path` names an existing regular file (a directory is not a file). Never throws.
bool Exists(const std::filesystem::path& path);

// The whole content of the file. Throws IOException naming the path and the system's reason
// (missing file, no permission, a directory, not a regular file...) when it cannot be read.
std::string ReadAllText(const std::filesystem::path& path);

// The same, refusing a file of more than maxBytes with IOException before reading it whole
// (and stopping a read that grows past the limit).
std::string ReadAllText(const std::filesystem::path& path, std::size_t maxBytes);

// Creates or replaces the file with `text` through a temporary file and an atomic rename
// (see the top of this header). Missing parent directories are created. Throws IOException
// naming the path and the reason on failure; the temporary file is then removed and an
// existing file at `path` is left as it was.
void WriteAllText(const std::filesystem::path& path, std::string_view text);

// The temporary file names of writes to `path` are "<base>.tmp<pid>-<counter>" next to it,
// where <base> is the file's name, or for a name too long to take the suffix within the
// system's 255-byte limit, its first bytes followed by "~" and a hash of the whole name.
// TemporaryBaseOf gives that base.
std::string TemporaryBaseOf(std::string_view fileName);

// Removes the temporary files that writes to `path` left behind when their process was
// killed: those named after `path` (see TemporaryBaseOf) whose process is no longer running,
// runs as another user, or was started after the temporary was last written (its number
// was reused). A temporary of a live writer is left alone. Best effort: never throws.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// The base of the names KeepAside gives a file: its name, or for a name too long to take
// the suffix and an index (".99") within the system's 255-byte limit, shortened by the rule
// of TemporaryBaseOf.
std::string AsideBaseOf(std::string_view fileName, std::string_view suffix);

// Moves a damaged file (or whatever entry is in a file's place: a folder, a FIFO, a link)
// out of the way so that a later write cannot destroy it: renamed to the first free name of
// "<base><suffix>", "<base><suffix>.1" ... (base: AsideBaseOf; never replacing an existing
// entry), or, when the file cannot be renamed, copied to one. Returns the name that
// now holds the bytes, or nothing when there is no file at `path` any more. Throws
// IOException naming the reason when neither a move nor a copy succeeds; the file is then
// left as it is.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view suffix);

} // namespace File

// A directory of named files. The directory is created on the first write, not before, so
// reading from a storage that was never written finds nothing rather than failing.
// A name is one plain file name: empty names, "." and "..", and names containing "/" or a
// NUL character are refused with ArgumentException, so a name read from data can never
// reach outside the directory.
class FileStorage {
public:
    explicit FileStorage(std::filesystem::path directory);

    const std::filesystem::path& Path() const noexcept { return _directory; }
    // The full path of a file of this storage.
    std::filesystem::path PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // Throws IOException when the file cannot be read.
    std::string ReadAllText(std::string_view name) const;
    // Atomic, like File::WriteAllText; creates the directory when missing.
    void WriteAllText(std::string_view name, std::string_view text);
    // Removes the file; false when there was none. Throws IOException when it cannot.
    bool Delete(std::string_view name);
    // Renames `from` to `to`, replacing an existing `to` atomically. Throws IOException when
    // `from` does not exist or the rename fails.
    void Rename(std::string_view from, std::string_view to);

private:
    std::filesystem::path _directory;
};

} // namespace engine
