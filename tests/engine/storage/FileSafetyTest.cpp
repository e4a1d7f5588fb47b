// The storage's defences against what a player's data directory can hold: files too large to
// read, special files in a file's place, names near the system's length limit, temporaries
// left by killed writes, and damaged files that must be kept aside without losing an
// earlier copy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace engine {
namespace {

using testing::EntryNames;
using testing::ReadRaw;
using testing::TempDir;
using testing::WriteRaw;

// The hooks are static, so a lambda set by one test would still be called in the next one, after
// the locals it captured are gone. Clearing them in a destructor also covers a test that an ASSERT
// ends early.
struct HooksReset {
    ~HooksReset() {
        AtomicWriteHooks::BeforeRename = {};
        KeepAsideHooks::MoveHook = {};
    }
};

// Each test gets its own directory. Members are destroyed in reverse order, so the hooks are
// cleared before the directory is removed.
class FileSafetyTest : public ::testing::Test {
protected:
    TempDir _dir;
    HooksReset _reset;
    fs::path In(const std::string& name) const { return _dir.Path() / name; }

    // Gives the message of an IOException, or "read" when nothing was thrown, so that one
    // comparison checks both the refusal and its wording. An exception of another type passes
    // through and fails the test.
    std::string ReadError(const fs::path& path, std::size_t limit) {
        try {
            (void)File::ReadAllText(path, limit);
        } catch (const IOException& error) {
            return error.what();
        }
        return "read";
    }
};

// The pid of a process that has ended and been reaped.
pid_t EndedProcess() {
    // The child leaves through _exit, which skips the exit handlers and stdio buffers it inherited
    // from the test process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // Until the parent waits for it, the ended child keeps its entry in the process table and its
    // pid still names a process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Moves both the access and the modification time of the file to `ago` before now. The ASSERT
// returns from this helper only; the calling test runs on.
void SetModified(const fs::path& path, std::chrono::seconds ago) {
    const auto when = std::chrono::system_clock::now() - ago;
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec times[2];
    // utimensat wants whole seconds and the rest apart: 1500000000 ns becomes 1 s and 500000000
    // ns.
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(since / 1000000000);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(since % 1000000000);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(FileSafetyTest, AFileOverTheLimitIsRefusedWithoutBeingReadWhole) {
    // The limit is inclusive: 1000 bytes pass a limit of 1000, and one byte more is refused.
    WriteRaw(In("exact"), std::string(1000, 'x'));
    WriteRaw(In("over"), std::string(1001, 'x'));
    EXPECT_EQ(File::ReadAllText(In("exact"), 1000), std::string(1000, 'x'));
    EXPECT_EQ(ReadError(In("over"), 1000),
              "Could not read file \"" + In("over").string() + "\": it is larger than 1000 bytes");
    EXPECT_EQ(File::ReadAllText(In("over")), std::string(1001, 'x')) << "no limit unless one is asked for";
    static_assert(File::MaxSaveFileBytes == 1024 * 1024);
}

TEST_F(FileSafetyTest, SpecialFilesInAFilesPlaceAreRefusedAtOnce) {
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    // /dev/zero never reaches an end and shows no size that a limit could catch. The kind of file
    // must therefore be checked, through the symbolic link as well.
    ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", In("zeros"));
    for (const std::string name : {"fifo", "zeros"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadError(In(name), File::MaxSaveFileBytes),
                  "Could not read file \"" + In(name).string() + "\": not a regular file");
        // Exists has to agree with the reader: something in the file's place that cannot be read
        // as a file does not count as one.
        EXPECT_FALSE(File::Exists(In(name)));
    }
}

TEST_F(FileSafetyTest, NamesUpToTheSystemLimitCanBeWritten) {
    const std::string twoBytes = "\xc3\xa9"; // é
    std::vector<std::string> names;
    // The lengths gather around the two bounds: 220 bytes, the longest name whose temporary keeps
    // it whole, and 255 bytes, the longest name the file system takes.
    for (const std::size_t length : {1u, 219u, 220u, 221u, 245u, 250u, 254u, 255u})
        names.push_back(std::string(length, 'n'));
    // Two bytes are added at a time, so the loop stops at 254 bytes, and the final x makes 255.
    std::string accented;
    while (accented.size() + 2 <= 255) accented += twoBytes;
    names.push_back(accented + "x"); // 255 bytes of which most are two-byte characters
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        std::string temporary;
        // The temporary has its name only until the rename, so the hook is where the test can see
        // it. It captures a local of the loop body and is therefore set again in each round.
        AtomicWriteHooks::BeforeRename = [&](const fs::path& temp, const fs::path&) {
            temporary = temp.filename().string();
        };
        File::WriteAllText(In(name), "{}");
        EXPECT_EQ(ReadRaw(In(name)), "{}");
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_THAT(temporary, StartsWith(File::TemporaryBaseOf(name) + ".tmp" + std::to_string(::getpid()) + "-"));
        EXPECT_EQ(EntryNames(_dir.Path()), std::vector<std::string>{name}) << "no temporary is left";
        // The next round expects its own file to be the only entry.
        fs::remove(In(name));
    }
}

TEST_F(FileSafetyTest, OnlyNamesTooLongForTheSuffixAreShortened) {
    EXPECT_EQ(File::TemporaryBaseOf("PlayerDataJson"), "PlayerDataJson");
    // A base of 220 bytes leaves 35 of the 255 for ".tmp", the pid, the dash and the number.
    EXPECT_EQ(File::TemporaryBaseOf(std::string(220, 'a')), std::string(220, 'a'));
    // Both names have 241 bytes and differ only in the last, well behind the 203 bytes that are
    // kept. Only the part after the "~" can tell them apart: 203 bytes, the "~" and 16 more make
    // 220.
    const std::string longA = std::string(240, 'a') + "1";
    const std::string longB = std::string(240, 'a') + "2";
    const std::string baseA = File::TemporaryBaseOf(longA);
    EXPECT_EQ(baseA.size(), 220u);
    EXPECT_THAT(baseA, StartsWith(std::string(203, 'a') + "~"));
    EXPECT_NE(baseA, File::TemporaryBaseOf(longB)) << "the hash tells long names apart";
    // The same name must give the same base each time, or a later cleanup could not find the
    // temporaries of a long name.
    EXPECT_EQ(baseA, File::TemporaryBaseOf(longA));
    // A cut never falls inside a UTF-8 sequence.
    std::string accented;
    while (accented.size() < 250) accented += "\xc3\xa9";
    // 203 is odd, so a cut at that byte would split a two-byte character. The kept part has to end
    // a byte earlier, at an even length.
    const std::string base = File::TemporaryBaseOf(accented);
    const std::string kept = base.substr(0, base.find('~'));
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(accented.substr(0, kept.size()), kept);
}

TEST_F(FileSafetyTest, OnlyNamesTooLongForTheAsideSuffixAreShortened) {
    EXPECT_EQ(File::AsideBaseOf("PlayerDataJson", ".corrupt"), "PlayerDataJson");
    // 244 bytes and the 11 of ".corrupt.99" make exactly 255, so this is the longest name that
    // stays whole.
    EXPECT_EQ(File::AsideBaseOf(std::string(244, 'a'), ".corrupt"), std::string(244, 'a'));
    EXPECT_EQ(File::AsideBaseOf(std::string(244, 'a'), ".unread"), std::string(244, 'a'));
    const std::string longA = std::string(250, 'a') + "1";
    const std::string longB = std::string(250, 'a') + "2";
    const std::string baseA = File::AsideBaseOf(longA, ".corrupt");
    // Room is kept for the longest numbered suffix, not just for ".corrupt"; otherwise a later
    // copy of the same file could need a name that is too long.
    EXPECT_LE(baseA.size() + std::string(".corrupt.99").size(), 255u);
    EXPECT_THAT(baseA, StartsWith(std::string(200, 'a')));
    EXPECT_NE(baseA, File::AsideBaseOf(longB, ".corrupt")) << "the hash tells long names apart";
    // The suffix alone is over 255 bytes, so no byte of the name can be kept. The length left for
    // it must not wrap below zero.
    EXPECT_LE(File::AsideBaseOf(longA, std::string(300, 's')).size(), 17u) << "a huge suffix leaves only the hash";
}

TEST_F(FileSafetyTest, StaleTemporariesOfAFileAreRemovedAndLiveOnesKept) {
    const fs::path target = In("PlayerDataJson");
    const pid_t ended = EndedProcess();
    const std::string self = std::to_string(::getpid());
    const std::string gone = std::to_string(ended);

    // A process that has ended but is not reaped yet (a zombie) writes nothing more.
    const pid_t zombie = ::fork();
    if (zombie == 0) ::_exit(0);
    // WNOWAIT waits until the child has ended but leaves it unreaped, so it is still a zombie when
    // the cleanup looks at its pid.
    siginfo_t info{};
    ::waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT);

    // Three reasons to be stale: the process is gone, it is a zombie, or the file is older than
    // the running process that now has the pid.
    const std::vector<std::string> stale = {
        "PlayerDataJson.tmp" + gone + "-3", "PlayerDataJson.tmp" + std::to_string(zombie) + "-1",
        "PlayerDataJson.tmp" + self + "-900", // written long before this process started: its pid was reused
    };
    // A name must match in full: the target's own base, ".tmp", a pid in digits, a dash and a
    // number, with nothing after it. Several of these miss by a single part.
    const std::vector<std::string> kept = {
        "PlayerDataJson",
        "PlayerDataJson.tmp" + self + "-901", // this process may be writing it
        "NPCDataJson.tmp" + gone + "-1",      // another file's
        "PlayerDataJson.tmpx-1",
        "PlayerDataJson.tmp-1",
        "PlayerDataJson.tmp" + gone,
        "PlayerDataJson.tmp" + gone + "-1x",
        "PlayerDataJson.corrupt",
        "OtherPlayerDataJson.tmp" + gone + "-1",
    };
    for (const auto& name : stale) WriteRaw(In(name), "partial");
    for (const auto& name : kept) WriteRaw(In(name), "kept");
    // The name fits the pattern and the pid is gone, so only its being a directory keeps it.
    fs::create_directory(In("PlayerDataJson.tmp" + gone + "-7")); // not a file
    // The pid in this name is the test's own and alive. Only the date, 400 days back, tells it
    // from the "-901" file just written.
    SetModified(In(stale[2]), std::chrono::hours(24 * 400));

    EXPECT_EQ(File::RemoveStaleTemporaries(target), 3);
    ::waitpid(zombie, nullptr, 0);

    std::vector<std::string> expected = kept;
    expected.push_back("PlayerDataJson.tmp" + gone + "-7");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntryNames(_dir.Path()), expected);
    EXPECT_EQ(File::RemoveStaleTemporaries(target), 0);
    // A directory that does not exist yet holds nothing to remove; this is no error.
    EXPECT_EQ(File::RemoveStaleTemporaries(In("missing-dir") / "PlayerDataJson"), 0);
}

TEST_F(FileSafetyTest, TemporariesOfLongNamesAreFoundByTheirShortenedBase) {
    // At 250 bytes the name is over the 220 that stay whole, so a search for the full name
    // followed by ".tmp" would miss the file.
    const std::string name(250, 'L');
    const std::string temporary = File::TemporaryBaseOf(name) + ".tmp" + std::to_string(EndedProcess()) + "-1";
    WriteRaw(In(temporary), "partial");
    EXPECT_EQ(File::RemoveStaleTemporaries(In(name)), 1);
    EXPECT_TRUE(EntryNames(_dir.Path()).empty());
}

struct AsideCase {
    const char* label;
    std::vector<std::string> files;       // entries present before, holding their own name
    std::vector<std::string> directories; // entries present before
    std::string keptAs;
    // Cases that leave out the last value take this default.
    std::string name = "save"; // the damaged file
};

TEST_F(FileSafetyTest, ADamagedFileIsKeptAsideUnderTheFirstFreeName) {
    // Names too long to take ".corrupt.99" within the 255-byte limit keep a shortened base.
    const std::string name244(244, 'n'), name245(245, 'n'), name255(255, 'n');
    // The expected bases come from AsideBaseOf itself, so these cases check that KeepAside uses
    // it; its own test checks their form.
    const std::string base245 = File::AsideBaseOf(name245, ".corrupt");
    const std::string base255 = File::AsideBaseOf(name255, ".corrupt");
    // Names are tried in order: with ".corrupt" and ".corrupt.2" taken by files and ".corrupt.1"
    // by a folder, the first free one is ".corrupt.3".
    const std::vector<AsideCase> cases = {
        {"nothing in the way", {}, {}, "save.corrupt"},
        {"an earlier copy", {"save.corrupt"}, {}, "save.corrupt.1"},
        {"a folder in the way", {}, {"save.corrupt"}, "save.corrupt.1"},
        {"several", {"save.corrupt", "save.corrupt.2"}, {"save.corrupt.1"}, "save.corrupt.3"},
        {"the longest name kept whole", {}, {}, name244 + ".corrupt", name244},
        {"a name one byte longer", {}, {}, base245 + ".corrupt", name245},
        {"a name of 255 bytes with an earlier copy", {base255 + ".corrupt"}, {}, base255 + ".corrupt.1", name255},
    };
    for (const AsideCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A directory for each case, so that the copies of one do not take up names in the next.
        TempDir dir;
        for (const auto& name : c.files) WriteRaw(dir.Path() / name, name);
        for (const auto& name : c.directories) fs::create_directory(dir.Path() / name);
        WriteRaw(dir.Path() / c.name, "damaged");

        EXPECT_EQ(File::KeepAside(dir.Path() / c.name, ".corrupt"), dir.Path() / c.keptAs);
        EXPECT_EQ(ReadRaw(dir.Path() / c.keptAs), "damaged");
        EXPECT_LE(c.keptAs.size(), 255u);
        EXPECT_FALSE(fs::exists(dir.Path() / c.name));
        // Each earlier file holds its own name as text, so one overwritten by the damaged file
        // would show.
        for (const auto& name : c.files) EXPECT_EQ(ReadRaw(dir.Path() / name), name) << "an earlier copy stays";
    }
    // A check that follows links reports a dangling one as missing, and its name would wrongly
    // seem free.
    fs::create_symlink(In("nowhere"), In("save.corrupt"));
    WriteRaw(In("save"), "damaged");
    EXPECT_EQ(File::KeepAside(In("save"), ".corrupt"), In("save.corrupt.1")) << "a dangling link is in the way too";
    // The call before moved the file away, so the result is empty rather than an error.
    EXPECT_EQ(File::KeepAside(In("save"), ".corrupt"), std::nullopt) << "nothing to keep";
}

TEST_F(FileSafetyTest, WhenNoNameIsFreeTheFileStaysAsItIs) {
    WriteRaw(In("save"), "damaged");
    // Number 0 stands for the bare ".corrupt" and the others for ".corrupt.1" onwards, so every
    // name KeepAside may try is taken.
    for (int i = 0; i < File::KeepAsideNames; ++i)
        fs::create_directory(In(i == 0 ? "save.corrupt" : "save.corrupt." + std::to_string(i)));
    try {
        (void)File::KeepAside(In("save"), ".corrupt");
        ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
        EXPECT_EQ(std::string(error.what()), "Could not keep file \"" + In("save").string() +
                                                 "\" aside: every name from \"" + In("save.corrupt").string() +
                                                 "\" to \"" + In("save.corrupt.99").string() + "\" is taken");
    }
    EXPECT_EQ(ReadRaw(In("save")), "damaged");
}

TEST_F(FileSafetyTest, AFileThatCannotBeMovedIsCopied) {
    WriteRaw(In("save"), std::string(100000, 'd'));
    WriteRaw(In("save.corrupt"), "earlier");
    // The hook's result is taken as the error of the move, which forces the fall back to copying
    // without changing any permissions.
    KeepAsideHooks::MoveHook = [](const fs::path&, const fs::path&) { return EACCES; };
    // The copy follows the same rule as a move: ".corrupt" is taken, so it goes to ".corrupt.1".
    EXPECT_EQ(File::KeepAside(In("save"), ".corrupt"), In("save.corrupt.1"));
    EXPECT_EQ(ReadRaw(In("save.corrupt.1")), std::string(100000, 'd'));
    EXPECT_EQ(ReadRaw(In("save")), std::string(100000, 'd')) << "a copy leaves the file in place";
    EXPECT_EQ(ReadRaw(In("save.corrupt")), "earlier");
}

TEST_F(FileSafetyTest, AFileThatCanBeNeitherMovedNorCopiedStays) {
    KeepAsideHooks::MoveHook = [](const fs::path&, const fs::path&) { return EACCES; };
    ASSERT_EQ(::mkfifo(In("save").c_str(), 0666), 0); // a FIFO's bytes cannot be copied
    try {
        (void)File::KeepAside(In("save"), ".corrupt");
        ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
        // Both causes are named: the EACCES from the hook and the error of the copy.
        EXPECT_THAT(error.what(), HasSubstr("it cannot be moved (Permission denied) nor copied (Invalid argument)"));
    }
    EXPECT_EQ(EntryNames(_dir.Path()), std::vector<std::string>{"save"}) << "no partial copy is left";
}

} // namespace
} // namespace engine
