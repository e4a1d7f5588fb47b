/*
 * Finds the folder holding the game's assets by probing the disk in a fixed order. The
 * executable's path and the working directory become a list of candidates, and the first one with
 * an assets folder wins. The same list feeds the error message when none has one.
 */
#include "engine/resources/ContentFolder.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path ExecutablePath(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self;
    if (argv0 == nullptr) return {};
    const fs::path named(argv0);
    if (!named.has_parent_path()) return {}; // found through PATH: nothing to go on
    fs::path absolute = fs::absolute(named, error);
    return error ? fs::path() : absolute;
}

std::vector<fs::path> ContentFolderCandidates(const fs::path& given, const fs::path& executable,
                                              const fs::path& workingDirectory) {
    std::vector<fs::path> out;
    const auto add = [&out](const fs::path& folder) {
        // Normalising works on the text alone, so two spellings of one folder compare equal: for
        // /g/bin/app started in /g, /g/bin/../content and the working directory's content both
        // become /g/content, listed once.
        const fs::path normal = folder.lexically_normal();
        if (std::find(out.begin(), out.end(), normal) == out.end()) out.push_back(normal);
    };
    if (!given.empty()) {
        // An absolute given path replaces the working directory in this join; only a relative one
        // depends on it.
        add(workingDirectory.empty() ? given : workingDirectory / given);
        return out;
    }
    if (!executable.empty()) {
        const fs::path folder = executable.parent_path();
        add(folder / "content");
        add(folder / ".." / "share" / "gladiator");
        add(folder / ".." / "content");
        add(folder / ".." / ".." / "content");
    }
    if (!workingDirectory.empty()) add(workingDirectory / "content");
    return out;
}

std::optional<fs::path> FindContentFolder(const std::vector<fs::path>& candidates) {
    for (const fs::path& folder : candidates) {
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as no match and the search
        // goes on.
        if (fs::is_directory(folder / kAssetsFolderName, error)) return folder;
    }
    return std::nullopt;
}

std::string ContentNotFoundMessage(const std::vector<fs::path>& candidates) {
    std::string message = "No game content found: none of these folders holds an \"";
    message += kAssetsFolderName;
    message += "\" folder:";
    for (const fs::path& folder : candidates) message += "\n  " + folder.string();
    return message;
}

} // namespace engine
