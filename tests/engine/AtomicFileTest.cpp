/*
 * Exercises the file helpers on a real folder in the system's temporary directory: writing a file
 * as a whole, reading it back, moving a damaged one aside and clearing leftover temporaries.
 * Besides results and error texts, many tests compare the folder's full listing, so a stray
 * temporary fails them as surely as wrong bytes. Child processes provide what the test program
 * can't safely do to itself, namely run under a file size limit or be a process that has ended.
 * Each test works in its own folder, made before it and removed after it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/RegularFile.h"
#include "tests/support/TempFolder.h"

namespace zen::engine {
namespace {

namespace fs = std::filesystem;

using test::WritePlain;

// Must give the same local-time form as the names MoveAside makes, since a test uses it to occupy
// those names beforehand. The result is 15 characters, eight digits, a dash and six digits, so 32
// bytes are ample.
std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test programs apart, the counter keeps the tests of one
        // program apart, and the random number avoids a folder left by an earlier process with the
        // same id.
        static std::atomic<int> counter{0};
        folder_ =
            fs::temp_directory_path() / ("zen-atomic-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                         "-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The error_code form doesn't throw, so a failed clean-up can't turn into a test failure.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
};

TEST_F(AtomicFileTest, WritesTheBytesAndCreatesTheFolder) {
    const fs::path file = folder_ / "a" / "b" / "data.bin";
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 3 + 1 + 3 + 1 + 5 + 1 = 14 bytes.
    const std::string bytes("one\0two\nthree\xff", 14);
    // Starts with old text to show that success clears the message.
    std::string error = "stale";
    ASSERT_TRUE(WriteFileAtomically(file, bytes, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(test::ListFolder(file.parent_path()), std::set<std::string>{"data.bin"});  // no temporary left
}

TEST_F(AtomicFileTest, ReplacesTheWholeFile) {
    const fs::path file = folder_ / "data.txt";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, std::string(100000, 'x'), error)) << error;
    // Going from long to short to empty would expose any remains of the earlier, longer content.
    ASSERT_TRUE(WriteFileAtomically(file, "short", error)) << error;
    EXPECT_EQ(ReadWholeFile(file), "short");
    ASSERT_TRUE(WriteFileAtomically(file, "", error)) << error;
    EXPECT_EQ(ReadWholeFile(file), "");
    EXPECT_EQ(test::ListFolder(folder_), std::set<std::string>{"data.txt"});
}

TEST_F(AtomicFileTest, FailedRenameLeavesTheTargetAndNoTemporary) {
    // A non-empty folder where the file should be: rename fails even for root.
    const fs::path file = folder_ / "data.txt";
    fs::create_directories(file / "inner");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(file, "new", error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_TRUE(fs::is_directory(file / "inner"));
    EXPECT_EQ(test::ListFolder(folder_), std::set<std::string>{"data.txt"});
}

TEST_F(AtomicFileTest, FailsWhenTheFolderCannotBeCreated) {
    // A regular file stands where the parent folder should be, so creating the folder fails for
    // any user, root included.
    WritePlain(folder_ / "blocker", "i am a file");
    const fs::path file = folder_ / "blocker" / "data.txt";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(file, "new", error));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(folder_ / "blocker"), "i am a file");
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldTargetAndRemovesTheTemporary) {
    // A file size limit makes write() fail half way, even for root; done in a child process so
    // the limit does not reach the test program.
    const fs::path file = folder_ / "data.txt";
    WritePlain(file, "old content");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when the limit is passed; ignored, it lets
        // write() return the "File too large" error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 4096 bytes against the 1048576 written below, so the failure comes after part of the
        // temporary is on disk. Lowering the soft limit needs no privilege.
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        std::string error;
        // The child leaves through _exit on every path. Returning would carry on with the test in
        // a second process and let its TearDown delete the folder the parent still checks.
        if (WriteFileAtomically(file, std::string(1 << 20, 'n'), error)) ::_exit(11);
        if (error.find("File too large") == std::string::npos) ::_exit(12);
        // The message must name the temporary, which shows that the write failed there and not on
        // the target.
        if (error.find(".tmp-") == std::string::npos) ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setrlimit, 11 write succeeded, 12/13 unexpected error text";
    EXPECT_EQ(ReadWholeFile(file), "old content");
    EXPECT_EQ(test::ListFolder(folder_), std::set<std::string>{"data.txt"});
}

TEST_F(AtomicFileTest, ReadWholeFileGivesNothingForMissingFilesAndFolders) {
    EXPECT_EQ(ReadWholeFile(folder_ / "missing"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder_), std::nullopt);
    WritePlain(folder_ / "empty", "");
    // An empty file gives an empty string, distinct from the nullopt of a missing file or a
    // folder.
    EXPECT_EQ(ReadWholeFile(folder_ / "empty"), "");
    std::string big(300000, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values, zero and newline among them, before it
    // repeats.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    WritePlain(folder_ / "big", big);
    EXPECT_EQ(ReadWholeFile(folder_ / "big"), big);
}

TEST_F(AtomicFileTest, MoveAsideRenamesWithAStampAndKeepsTheBytes) {
    const fs::path file = folder_ / "prefs.json";
    WritePlain(file, "{broken");
    const fs::path aside = MoveAside(file, "damaged");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), folder_);
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(prefs\.json\.damaged-\d{8}-\d{6})")))
        << aside;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadWholeFile(aside), "{broken");
}

TEST_F(AtomicFileTest, MoveAsideNeverOverwrites) {
    const fs::path file = folder_ / "prefs.json";
    // Take the names of this second and the next two, so the move needs a suffix.
    const std::time_t now = std::time(nullptr);
    // Three names are taken because the clock may tick between here and the move; whichever of
    // these seconds it falls in, the plain name is in use.
    std::set<std::string> taken;
    for (int s = 0; s < 3; ++s) {
        const std::string name = "prefs.json.damaged-" + Stamp(now + s);
        WritePlain(folder_ / name, "taken " + name);
        taken.insert(name);
    }
    WritePlain(file, "first");
    const fs::path aside = MoveAside(file, "damaged");
    ASSERT_FALSE(aside.empty());
    const std::string name = aside.filename().string();
    // Guards the substr calls below, whose unsigned start would wrap around for a shorter name.
    ASSERT_GT(name.size(), 2u);
    EXPECT_EQ(name.substr(name.size() - 2), "-2") << name;
    EXPECT_TRUE(taken.count(name.substr(0, name.size() - 2))) << name;
    EXPECT_EQ(ReadWholeFile(aside), "first");

    WritePlain(file, "second");
    // The second move may fall in the same second as the first, so it must also avoid the name
    // with the suffix. The earlier copy and the occupied files keep their contents.
    const fs::path again = MoveAside(file, "damaged");
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again, aside);
    EXPECT_EQ(ReadWholeFile(again), "second");
    EXPECT_EQ(ReadWholeFile(aside), "first");
    for (const std::string& t : taken) EXPECT_EQ(ReadWholeFile(folder_ / t), "taken " + t);
}

TEST_F(AtomicFileTest, MoveAsideOfAMissingFileGivesAnEmptyPath) {
    // An empty path is how the caller learns that nothing was moved.
    EXPECT_EQ(MoveAside(folder_ / "missing", "damaged"), fs::path());
    EXPECT_TRUE(test::ListFolder(folder_).empty());
}

TEST_F(AtomicFileTest, MoveAsideKeepsTheTagInsideTheFolder) {
    const fs::path file = folder_ / "progress.json";
    WritePlain(file, "x");
    const fs::path aside = MoveAside(file, "bad/../version");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), folder_);
    // The four characters "/../" become four dashes, so the tag can't lead out of the folder.
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(aside.filename().string().rfind("progress.json.bad----version-", 0), 0u) << aside;
    WritePlain(file, "y");
    // An empty tag falls back to "damaged".
    const fs::path unnamed = MoveAside(file, "");
    EXPECT_EQ(unnamed.filename().string().rfind("progress.json.damaged-", 0), 0u) << unnamed;
}

TEST_F(AtomicFileTest, RemovesTemporariesOfDeadProcessesOnly) {
    const fs::path file = folder_ / "prefs.json";
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    // Waiting for the child is what frees its id; until then it would remain as a zombie and still
    // count as an existing process.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    WritePlain(file, "{}");
    WritePlain(TemporaryNameFor(file, dead, 3), "half");
    WritePlain(TemporaryNameFor(file, ::getpid(), 99), "mine");    // this process: maybe being written
    WritePlain(TemporaryNameFor(file, ::getppid(), 1), "parent");  // a live process
    WritePlain(folder_ / "prefs.json.tmp-abc", "not a temporary");
    WritePlain(TemporaryNameFor(folder_ / "other.json", dead, 1), "another file's");

    // One file goes: the temporary of this very target whose process is dead. Those of live
    // processes, a name without a proper process id and another target's temporary all stay.
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    const std::set<std::string> expected = {
        "prefs.json",
        TemporaryNameFor(file, ::getpid(), 99).filename().string(),
        TemporaryNameFor(file, ::getppid(), 1).filename().string(),
        "prefs.json.tmp-abc",
        TemporaryNameFor(folder_ / "other.json", dead, 1).filename().string(),
    };
    EXPECT_EQ(test::ListFolder(folder_), expected);
}

}  // namespace
}  // namespace zen::engine
