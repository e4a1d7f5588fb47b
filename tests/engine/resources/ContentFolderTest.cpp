// Finding the game's content folder from the executable's place, whatever the working
// directory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/ContentFolder.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ContentFolder, CandidatesGoFromTheExecutableToTheWorkingDirectory) {
    // The executable's folder /opt/game/bin gives its own content, then share/gladiator and
    // content one level up in /opt/game, then content two levels up in /opt. The climb ends there,
    // so /content is not tried, and the working directory's content comes last.
    EXPECT_THAT(engine::ContentFolderCandidates({}, "/opt/game/bin/gladiator", "/home/player"),
                ElementsAre("/opt/game/bin/content", "/opt/game/share/gladiator", "/opt/game/content", "/opt/content",
                            "/home/player/content"));
}

TEST(ContentFolder, AGivenFolderIsTheOnlyCandidateAndIsTakenFromTheWorkingDirectory) {
    EXPECT_THAT(engine::ContentFolderCandidates("/data/content", "/opt/game/bin/gladiator", "/home/player"),
                ElementsAre("/data/content"));
    // A relative folder is joined to the working directory and normalised:
    // /home/player/mine/../content becomes /home/player/content. The executable adds nothing once
    // a folder is given.
    EXPECT_THAT(engine::ContentFolderCandidates("mine/../content", "/opt/game/bin/gladiator", "/home/player"),
                ElementsAre("/home/player/content"));
}

TEST(ContentFolder, CandidatesRepeatNoFolderAndLeaveOutWhatIsUnknown) {
    // Started from the build folder of a checkout: <checkout>/build/release/gladiator.
    EXPECT_THAT(engine::ContentFolderCandidates({}, "/src/build/gladiator", "/src"),
                ElementsAre("/src/build/content", "/src/share/gladiator", "/src/content", "/content"));
    // Without an executable path just the working directory's folder remains; in the next check an
    // empty working directory adds no relative "content" entry.
    EXPECT_THAT(engine::ContentFolderCandidates({}, {}, "/home/player"), ElementsAre("/home/player/content"));
    EXPECT_THAT(engine::ContentFolderCandidates({}, "/opt/bin/gladiator", {}),
                ElementsAre("/opt/bin/content", "/opt/share/gladiator", "/opt/content", "/content"));
}

// Layouts of folders on disk, and where the search stops.
struct LayoutCase {
    const char* name;
    std::vector<std::string> folders; // made below a temporary root
    std::string found;                // relative to the root; empty: nothing found
};

class ContentFolderLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ContentFolderLayout, TheFirstCandidateHoldingAssetsIsChosen) {
    const LayoutCase& c = GetParam();
    testsupport::TempDir root;
    // Creating a folder creates its parents too, so "checkout/content/assets" also makes
    // checkout/content.
    for (const std::string& folder : c.folders) fs::create_directories(root.path() / folder);
    // The executable is not created on disk, so the search may rest on its path alone. From here
    // the candidates are release/content, build/share/gladiator, build/content and
    // checkout/content, followed by elsewhere/content.
    const fs::path executable = root.path() / "checkout" / "build" / "release" / "gladiator";
    const auto candidates = engine::ContentFolderCandidates({}, executable, root.path() / "elsewhere");
    const auto found = engine::FindContentFolder(candidates);
    if (c.found.empty()) {
        EXPECT_FALSE(found.has_value());
    } else {
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, (root.path() / c.found).lexically_normal());
    }
}

// The last argument turns each case's name into the test's name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ContentFolderLayout,
    ::testing::Values(
        LayoutCase{"BuildFolderOfTheCheckout",
                   {"checkout/content/assets", "checkout/build/release"},
                   "checkout/content"},
        LayoutCase{"BesideTheExecutableFirst",
                   {"checkout/build/release/content/assets", "checkout/content/assets"},
                   "checkout/build/release/content"},
        LayoutCase{"InstalledUnderShare", {"checkout/build/share/gladiator/assets"}, "checkout/build/share/gladiator"},
        LayoutCase{"WorkingDirectoryLast", {"elsewhere/content/assets"}, "elsewhere/content"},
        LayoutCase{"AContentFolderWithoutAssetsDoesNotCount",
                   {"checkout/content", "elsewhere/content/assets"},
                   "elsewhere/content"},
        LayoutCase{"NothingAnywhere", {"checkout/build/release"}, ""}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST(ContentFolder, TheMessageNamesEveryFolderTried) {
    const std::string message = engine::ContentNotFoundMessage({"/a/content", "/b/share/gladiator"});
    EXPECT_THAT(message, HasSubstr("\"assets\""));
    // Each folder stands on a line of its own, indented by two spaces.
    EXPECT_THAT(message, HasSubstr("\n  /a/content"));
    EXPECT_THAT(message, HasSubstr("\n  /b/share/gladiator"));
}

TEST(ContentFolder, TheExecutableIsThisProcess) {
    // A null argument must still give a usable path, so the result can't depend on that argument
    // alone.
    const fs::path self = engine::ExecutablePath(nullptr);
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(self));
}

} // namespace
