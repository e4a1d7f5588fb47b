// A killed game never damages its saves. Saves happen on quit (and on Android's pause), so a
// process killed in the middle of play leaves every save file as the last quit wrote it, or
// absent before the first save: it loses what happened since, and nothing else. A process
// killed inside a save leaves each file either the old complete file or the new complete
// one, never a torn or empty one. Either way the restarted game reads them without keeping
// any aside, and removes the killed write's temporary file.
//
// The kills in the middle of play use the real executable (GLADIATOR_EXECUTABLE), killed with
// SIGKILL at points given by the milestone lines it prints; the kills inside a save use a
// forked copy of the test program that kills itself just before one of the save's renames.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ReplaySupport.h"
#include "engine/storage/Storage.h"
#include "support/EngineFixture.h"

extern char** environ;

namespace {

using Files = std::map<std::string, std::string>;

// The executable, started with `arguments`, its standard output read line by line.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& arguments) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all = {GLADIATOR_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&_pid, GLADIATOR_EXECUTABLE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        _out = out[0];
        if (spawned != 0) throw std::runtime_error("cannot start " + std::string(GLADIATOR_EXECUTABLE));
    }
    ~GameProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
        ::close(_out);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads lines until one contains `text`; false at the end of the output or after the
    // time limit.
    bool WaitForLine(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(120)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::size_t newline;
            while ((newline = _buffer.find('\n')) != std::string::npos) {
                const std::string line = _buffer.substr(0, newline);
                _buffer.erase(0, newline + 1);
                _lines.push_back(line);
                if (line.find(text) != std::string::npos) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{_out, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[4096];
            const ssize_t got = ::read(_out, chunk, sizeof chunk);
            if (got <= 0) return false;
            _buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // The whole output up to the exit, and the exit status (-signal when killed).
    int Finish() {
        while (WaitForLine("\n")) {}
        return Wait();
    }
    void Kill() {
        ::kill(_pid, SIGKILL);
        EXPECT_EQ(Wait(), -SIGKILL);
    }
    const std::vector<std::string>& lines() const noexcept { return _lines; }

private:
    int Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    pid_t _pid = -1;
    int _out = -1;
    std::string _buffer;
    std::vector<std::string> _lines;
};

// The save files (and the preferences file with the saves' version mark) of a folder.
Files SavesOf(const std::filesystem::path& folder) {
    Files saves;
    const Files all = gametest::FilesOf(folder);
    for (const std::string& name : gametest::SaveFileNames())
        if (all.count(name)) saves[name] = all.at(name);
    return saves;
}

// Names in the folder that are neither a save file nor the preferences: kept-aside copies
// and temporaries.
std::vector<std::string> OtherFilesOf(const std::filesystem::path& folder) {
    std::vector<std::string> others;
    for (const auto& [name, bytes] : gametest::FilesOf(folder))
        if (!SavesOf(folder).count(name)) others.push_back(name);
    return others;
}

const std::string Recording = gametest::FirstPurchaseRecording.string();

// Restarts the game on the folder for a few seconds: it must start up and log no error, and
// keep nothing aside.
void ExpectRestartLoads(const std::filesystem::path& data, const std::string& tutorial) {
    testsupport::TempDir empty;
    const std::filesystem::path noInput = empty.path() / "none.rec";
    engine::InputRecording::Save(noInput, {});
    GameProcess restart({"--data-dir", data.string(), "--replay", noInput.string(), "--frames", "500"});
    EXPECT_EQ(restart.Finish(), 0);
    EXPECT_NE(std::find(restart.lines().begin(), restart.lines().end(), "gladiator: tutorial " + tutorial),
              restart.lines().end())
        << "the restart resumes the saved game";
    EXPECT_EQ(OtherFilesOf(data), std::vector<std::string>{}) << "nothing kept aside, no temporary left";
}

TEST(KillSafetyTest, AKillInPlayLeavesTheLastQuitsSaves) {
    testsupport::TempDir data;
    // A first run quits on the square before the purchase, and saves.
    GameProcess first({"--data-dir", data.path().string(), "--replay", Recording, "--frames", "450"});
    ASSERT_EQ(first.Finish(), 0);
    const Files saved = SavesOf(data.path());
    ASSERT_EQ(saved.size(), gametest::SaveFileNames().size());

    // Runs on the same saves buy the bench and are killed at several points after it.
    for (const int delayMs : {0, 40, 200, 600}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after the purchase");
        GameProcess run({"--data-dir", data.path().string(), "--replay", Recording, "--frames", "100000000"});
        ASSERT_TRUE(run.WaitForLine("bought WorkbenchSword"));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        run.Kill();
        EXPECT_EQ(SavesOf(data.path()), saved) << "the purchase since the last save is lost, nothing else";
        EXPECT_EQ(OtherFilesOf(data.path()), std::vector<std::string>{});
    }
    ExpectRestartLoads(data.path(), "at step PurchaseOfAnAnvil");
}

TEST(KillSafetyTest, AKillBeforeTheFirstSaveLeavesNoSave) {
    testsupport::TempDir data;
    GameProcess run({"--data-dir", data.path().string(), "--replay", Recording, "--frames", "100000000"});
    ASSERT_TRUE(run.WaitForLine("tutorial step PurchaseOfAnAnvil completed"));
    run.Kill();
    EXPECT_EQ(gametest::FilesOf(data.path()), Files{});
    ExpectRestartLoads(data.path(), "at step PurchaseOfAnAnvil");
}

// Replays the frames on the folder and kills the process just before the rename of its
// `killedWrite`-th file write.
[[noreturn]] void ReplayKilledAtWrite(const std::filesystem::path& data, const std::vector<engine::InputFrame>& frames,
                                      int killedWrite) {
    int writes = 0;
    engine::AtomicWriteHooks::BeforeRename = [&writes, killedWrite](const std::filesystem::path&,
                                                                    const std::filesystem::path&) {
        if (++writes == killedWrite) ::raise(SIGKILL);
    };
    gametest::Replay(data, frames);
    std::_Exit(0);
}

// Kills inside the quit's save, just before the rename of its n-th file (the four saves in
// registration order, then the preferences).
class KillInsideASaveTest : public ::testing::TestWithParam<int> {};

TEST_P(KillInsideASaveTest, EveryFileIsTheOldOrTheNewCompleteFile) {
    // The child is a fork of this process at the statement, so it writes to this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const int killedWrite = GetParam();
    testsupport::TempDir data, unkilled;
    const std::vector<engine::InputFrame> frames = engine::InputRecording::Load(gametest::FirstPurchaseRecording);
    {
        // The old saves: a new game quit on the square before the purchase.
        std::vector<engine::InputFrame> start(frames.begin(), frames.begin() + 450);
        gametest::Replay(data.path(), start);
    }
    const Files before = SavesOf(data.path());
    ASSERT_EQ(before.size(), gametest::SaveFileNames().size());
    for (const auto& [name, bytes] : before) engine::File::WriteAllText(unkilled.path() / name, bytes);
    // The new saves: the same run to the end of the purchase, not killed.
    gametest::Replay(unkilled.path(), frames);
    const Files after = SavesOf(unkilled.path());

    EXPECT_EXIT(ReplayKilledAtWrite(data.path(), frames, killedWrite), ::testing::KilledBySignal(SIGKILL), "");

    // The files written before the killed write are the new ones, the killed one and those
    // after it the old ones; none is torn.
    const Files left = SavesOf(data.path());
    const std::vector<std::string> writeOrder = {"TutorialDataJson", "LevelDataJson", "PlayerDataJson", "NPCDataJson",
                                                 "preferences.json"};
    for (std::size_t i = 0; i < writeOrder.size(); ++i) {
        const std::string& name = writeOrder[i];
        ASSERT_TRUE(left.count(name)) << name;
        const Files& expected = static_cast<int>(i) + 1 < killedWrite ? after : before;
        EXPECT_EQ(left.at(name), expected.at(name)) << name;
    }
    EXPECT_EQ(OtherFilesOf(data.path()).size(), 1u) << "the killed write's temporary";

    // The tutorial file is the first one written.
    const bool tutorialRenewed = left.at("TutorialDataJson") == after.at("TutorialDataJson");
    ExpectRestartLoads(data.path(), tutorialRenewed ? "at step ShowStock" : "at step PurchaseOfAnAnvil");
}

INSTANTIATE_TEST_SUITE_P(EachWriteOfTheSave, KillInsideASaveTest, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
