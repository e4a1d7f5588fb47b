// The executable's command line as a user types it: what it refuses (exit status 2 and a
// line saying what is wanted), and the lines that tell where the saves go, which seed a
// replay runs with and what a run recorded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"
#include "support/EngineFixture.h"

// Starts the real executable as a child process and judges it by its exit status and printed text.
// RunGame sends both output streams to files in the test's temporary folder and reads them back
// once the child has ended. One test walks a table of argument lists; the other chains runs,
// feeding the recording made by the first to those after it.
extern char** environ;

using ::testing::HasSubstr;

namespace {

// The status stays -1 when the child could not be started, and is also -1 when it did not exit
// normally, so neither can pass for an expected 0, 1 or 2.
struct Outcome {
    int status = -1;
    std::string out; // standard output, then standard error
};

// Binary mode keeps the bytes as written, so comparing two files' texts is exact. A file that
// cannot be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the executable headless with `arguments`, "{dir}" in them standing for `dir`.
Outcome RunGame(const std::filesystem::path& dir, std::vector<std::string> arguments) {
    // The arguments are a copy, so the caller's table keeps its placeholders. The inner loop
    // repeats until none is left in the argument; 5 is the length of "{dir}".
    for (std::string& argument : arguments)
        for (std::size_t at; (at = argument.find("{dir}")) != std::string::npos;) argument.replace(at, 5, dir.string());
    std::vector<std::string> all = {GLADIATOR_EXECUTABLE, "--headless"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `all`, which must therefore be complete before this
    // point and stay unchanged until the spawn. The null pointer marks the end of the list, as
    // posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these files in place of its own streams. O_TRUNC matters because several
    // runs share one folder: a short output would otherwise keep the tail of a longer earlier one.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, GLADIATOR_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, hence the test before it. The files are
    // read after the wait, when the child has finished writing.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out) + ReadText(err)};
}

class CommandLineTest : public ::testing::Test {
protected:
    // One recording names a seed and the other does not, so the tests can tell a seed taken from
    // the file from one given on the command line. GoogleTest makes a new fixture for each test,
    // so both start with just these files.
    void SetUp() override {
        engine::File::WriteAllText(dir.path() / "seed5.rec", "gladiator-input 1\nseed 5\n");
        engine::File::WriteAllText(dir.path() / "noseed.rec", "gladiator-input 1\n0 0 0 0\n");
        engine::File::WriteAllText(dir.path() / "used" / "preferences.json", R"({"savesVersion":2})");
    }
    testsupport::TempDir dir;
};

TEST_F(CommandLineTest, EachArgumentIsCheckedAndEachRunSaysWhatItDid) {
    const std::string framesWanted = "gladiator: --frames: a whole number of frames, 0 or more";
    const std::string seedWanted = "gladiator: --seed: a whole number from 0 to 18446744073709551615, not '";
    // Several rows sit at a limit: 2147483648 is one more than a 32-bit int holds, and
    // 18446744073709551616 one more than a 64-bit seed, while 18446744073709551615 is accepted
    // further down. Zero frames is a valid count, so that row expects status 1 from a start-up cut
    // short, not the 2 of a refused argument.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string says; // a part of the output
    } cases[] = {
        {{"--frames", "-1"}, 2, framesWanted},
        {{"--frames", "abc"}, 2, framesWanted},
        {{"--frames", "2147483648"}, 2, framesWanted},
        {{"--frames", "1.5"}, 2, framesWanted},
        {{"--seed", "-1"}, 2, seedWanted + "-1'"},
        {{"--seed", "18446744073709551616"}, 2, seedWanted + "18446744073709551616'"},
        {{"--seed", "99999999999999999999999"}, 2, seedWanted + "99999999999999999999999'"},
        {{"--seed", "0x10"}, 2, seedWanted + "0x10'"},
        {{"--replay", "{dir}/seed5.rec", "--seed", "6"},
         2,
         "gladiator: --seed 6 differs from the seed 5 that {dir}/seed5.rec was recorded with; leave --seed out"},
        {{"--replay", "{dir}/seed5.rec", "--seed", "5", "--frames", "500"}, 0, "gladiator: application state"},
        {{"--replay", "{dir}/noseed.rec", "--seed", "18446744073709551615", "--frames", "500"},
         0,
         "gladiator: application state"},
        {{"--replay", "{dir}/noseed.rec", "--frames", "0"}, 1, "gladiator: start-up did not complete within 0 frames"},
        {{"--replay", "{dir}/noseed.rec", "--frames", "500", "--data-dir", "{dir}/fresh"},
         0,
         "gladiator: the data folder (saves and preferences) is {dir}/fresh\n"},
        {{"--replay", "{dir}/noseed.rec", "--frames", "500"},
         0,
         "gladiator: the data folder (saves and preferences) is /"},
        {{"--replay", "{dir}/noseed.rec", "--frames", "500", "--data-dir", "{dir}/used"},
         0,
         "gladiator: warning: {dir}/used already holds saves; the replay starts from them, and a replay reproduces "
         "its run only from a fresh folder\n"},
        {{"--replay", "{dir}/seed5.rec", "--frames", "500", "--record", "{dir}/again.rec"},
         0,
         "gladiator: recorded 501 frames of input to {dir}/again.rec\n"},
    };
    for (const auto& c : cases) {
        std::string arguments;
        for (const std::string& argument : c.arguments) arguments += " " + argument;
        // The rows have no names, so a failure is reported with the command line that caused it.
        SCOPED_TRACE("gladiator" + arguments);
        std::string says = c.says;
        // The expected text carries the same placeholder as the arguments and needs the same
        // replacement before the comparison.
        for (std::size_t at; (at = says.find("{dir}")) != std::string::npos;) says.replace(at, 5, dir.path().string());
        const Outcome outcome = RunGame(dir.path(), c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.out;
        EXPECT_THAT(outcome.out, HasSubstr(says));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh" / "preferences.json.unread"));
}

TEST_F(CommandLineTest, ARecordingNamesItsSeedAndItsReplayRunsWithIt) {
    // The rest of the test needs the recording this run makes, so a failure here ends it.
    ASSERT_EQ(RunGame(dir.path(), {"--replay", "{dir}/noseed.rec", "--seed", "7", "--frames", "500", "--record",
                                   "{dir}/seven.rec", "--data-dir", "{dir}/first"})
                  .status,
              0);
    const std::string recorded = ReadText(dir.path() / "seven.rec");
    // The replayed file had no seed line; the new recording has one, with the 7 from the command
    // line, ahead of the same first row of input.
    EXPECT_THAT(recorded, ::testing::StartsWith("gladiator-input 1\nseed 7\n0 0 0 0\n"));

    EXPECT_EQ(RunGame(dir.path(), {"--replay", "{dir}/seven.rec", "--seed", "8"}).status, 2);
    // No --seed is given, so the 7 has to come from the recording. Its own data folder keeps this
    // run from starting with the saves of the first; equal saves then show that the replay
    // repeated the run.
    EXPECT_EQ(RunGame(dir.path(), {"--replay", "{dir}/seven.rec", "--frames", "500", "--data-dir", "{dir}/second"})
                  .status,
              0);
    for (const std::string name : {"TutorialDataJson", "LevelDataJson", "PlayerDataJson", "NPCDataJson"})
        EXPECT_EQ(ReadText(dir.path() / "second" / name), ReadText(dir.path() / "first" / name)) << name;
}

} // namespace
