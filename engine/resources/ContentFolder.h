#pragma once
// Where the game's content is: the folder that holds "assets/" (the configuration assets the
// resource catalogue reads). The executable looks for it relative to its own location, so it
// runs from any working directory:
//   1. the folder given on the command line, when one is (then only that one);
//   2. <exe folder>/content                 the executable with its content beside it;
//   3. <exe folder>/../share/gladiator      an installed layout: bin/ and share/gladiator/;
//   4. <exe folder>/../content, <exe folder>/../../content
//                                           a build folder inside the checkout (build/<preset>/);
//   5. <working directory>/content          started from the checkout.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The name of the assets folder inside a content folder.
inline constexpr const char* kAssetsFolderName = "assets";

// The running executable, from /proc/self/exe; else `argv0` made absolute when it names a
// path; else empty.
std::filesystem::path ExecutablePath(const char* argv0);

// The content folders to try, in order (see above), without repeats. `executable` or
// `workingDirectory` may be empty (then their candidates are left out).
std::vector<std::filesystem::path> ContentFolderCandidates(const std::filesystem::path& given,
                                                           const std::filesystem::path& executable,
                                                           const std::filesystem::path& workingDirectory);

// The first candidate that holds an assets folder.
std::optional<std::filesystem::path> FindContentFolder(const std::vector<std::filesystem::path>& candidates);

// The error shown when no candidate holds an assets folder; it names each folder tried.
std::string ContentNotFoundMessage(const std::vector<std::filesystem::path>& candidates);

} // namespace engine
