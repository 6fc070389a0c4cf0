/*
 * Tests PrefsStore, which keeps integer and string settings in one JSON file. Most tests write
 * through one store, then read the raw file or open a second store on the same path, so that
 * memory and disk are checked separately. A LogCapture is made just before the step whose log
 * lines matter. Failed saves also show in UnsavedFiles, which is shared by stores, so the tests
 * check that entries go away again. Damaged input runs as a parameterized suite, a forked child
 * killed in mid-save tests how the file is replaced, and the last test goes through the static
 * Prefs facade of a running Engine.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/RegularFile.h"
#include "tests/support/TempFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UnsavedFiles.h"
#include "tests/support/SpecialFiles.h"

namespace zen::engine {
namespace {

namespace fs = std::filesystem;

using test::WritePlain;

// Keeps the texts of lines flagged as errors, in log order, so that tests can count them apart
// from ordinary lines such as the "saved again" notice.
std::vector<std::string> Errors(const LogCapture& capture) {
    std::vector<std::string> errors;
    for (const LogLine& line : capture.lines()) {
        if (line.error) errors.push_back(line.text);
    }
    return errors;
}

// Gives 0 when stat fails, for example on a missing file, so a caller must rule out 0 before
// comparing two results.
ino_t Inode(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Owns a new folder under the system's temporary directory and removes it with all its contents at
// the end. The file member is just a path inside it: nothing exists there until a test or a store
// writes it.
class PrefsFolder {
public:
    PrefsFolder() {
        // The counter separates folders made in one process, the process id separates test
        // processes running side by side, and the random number avoids a leftover folder from an
        // earlier process with the same id.
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() / ("zen-prefs-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        file = folder / "prefs.json";
    }
    ~PrefsFolder() {
        // With an error_code, remove_all reports file system errors there instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    fs::path file;
};

// GoogleTest builds a new fixture for each test, so no test sees the settings file of another.
class PrefsTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, when the stores local to it are already destroyed, so
    // none of them can still be using the folder. The accessors below dereference temp_ and must
    // not be called after this.
    void TearDown() override { temp_.reset(); }
    std::unique_ptr<PrefsFolder> temp_ = std::make_unique<PrefsFolder>();
    const fs::path& folder() const { return temp_->folder; }
    const fs::path& file() const { return temp_->file; }
};

TEST_F(PrefsTest, AMissingFileIsAnEmptyStore) {
    // Made before the store, because loading happens in the store's constructor and its log lines
    // would otherwise be missed.
    LogCapture capture;
    PrefsStore store(file());
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_EQ(store.GetInt("anything", 42), 42);
    EXPECT_EQ(store.GetString("anything", "fallback"), "fallback");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(fs::exists(file()));  // loading writes nothing
    EXPECT_EQ(store.file(), file());
}

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        // The inner scope ends this store before the file is opened again. The keys are set in the
        // order zeta, alpha, middle, so the sorted file below cannot come from insertion order.
        PrefsStore store(file());
        EXPECT_TRUE(store.SetInt("zeta.volume", 7));
        EXPECT_TRUE(store.SetString("alpha.name", "Ada"));
        EXPECT_TRUE(store.SetInt("middle", -3));
    }
    // Pretty-printed, sorted keys, one value per line.
    EXPECT_EQ(ReadWholeFile(file()),
              "{\n"
              "  \"alpha.name\": \"Ada\",\n"
              "  \"middle\": -3,\n"
              "  \"zeta.volume\": 7\n"
              "}\n");
    LogCapture capture;
    PrefsStore again(file());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(again.GetInt("zeta.volume"), 7);
    EXPECT_EQ(again.GetString("alpha.name"), "Ada");
    EXPECT_EQ(again.GetInt("middle"), -3);
    EXPECT_EQ(again.values().size(), 3u);
}

TEST_F(PrefsTest, EveryChangeIsWrittenAtOnce) {
    // The store stays alive while the file is read after each change, so the test would fail if
    // writing were put off until the destructor.
    PrefsStore store(file());
    store.SetInt("a", 1);
    EXPECT_EQ(ReadWholeFile(file()), "{\n  \"a\": 1\n}\n");
    store.SetString("b", "x");
    EXPECT_EQ(ReadWholeFile(file()), "{\n  \"a\": 1,\n  \"b\": \"x\"\n}\n");
    store.SetInt("a", 2);
    EXPECT_EQ(ReadWholeFile(file()), "{\n  \"a\": 2,\n  \"b\": \"x\"\n}\n");
    store.DeleteKey("b");
    EXPECT_EQ(ReadWholeFile(file()), "{\n  \"a\": 2\n}\n");
    store.DeleteAll();
    EXPECT_EQ(ReadWholeFile(file()), "{}\n");
    // The exact listing also shows that the saves left no temporary file beside the settings file.
    EXPECT_EQ(test::ListFolder(folder()), std::set<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, KeepsEveryKindOfValue) {
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // The space after \x01 matters: a hex escape takes as many hex digits as follow, so without it
    // the "e" of "end" would become part of the escape.
    const std::string tricky = "say \"hi\"\nback\\slash\ttab\x01 end";
    const std::string utf8 = "Zé 日本語 🎮";
    {
        PrefsStore store(file());
        store.SetInt("min", lowest);
        store.SetInt("max", highest);
        store.SetInt("negative", -12345);
        store.SetInt("zero", 0);
        store.SetString("tricky", tricky);
        store.SetString("utf8", utf8);
        store.SetString("empty", "");
        store.SetString("ключ ✓", "unicode key");
        store.SetInt("", 5);
    }
    EXPECT_EQ(ReadWholeFile(file()),
              "{\n"
              "  \"\": 5,\n"
              "  \"empty\": \"\",\n"
              "  \"max\": 2147483647,\n"
              "  \"min\": -2147483648,\n"
              "  \"negative\": -12345,\n"
              "  \"tricky\": \"say \\\"hi\\\"\\nback\\\\slash\\ttab\\u0001 end\",\n"
              "  \"utf8\": \"Zé 日本語 🎮\",\n"
              "  \"zero\": 0,\n"
              "  \"ключ ✓\": \"unicode key\"\n"
              "}\n");
    LogCapture capture;
    PrefsStore again(file());
    EXPECT_TRUE(capture.lines().empty());
    // The defaults passed here differ from the stored values, so a lost key cannot pass for a kept
    // one. For "zero", the default 9 tells a stored 0 from a missing key, and "empty" does the
    // same for an empty string.
    EXPECT_EQ(again.GetInt("min", 1), lowest);
    EXPECT_EQ(again.GetInt("max"), highest);
    EXPECT_EQ(again.GetInt("negative"), -12345);
    EXPECT_EQ(again.GetInt("zero", 9), 0);
    EXPECT_TRUE(again.HasKey("zero"));
    EXPECT_EQ(again.GetString("tricky"), tricky);
    EXPECT_EQ(again.GetString("utf8"), utf8);
    EXPECT_EQ(again.GetString("empty", "not empty"), "");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("ключ ✓"), "unicode key");
    EXPECT_EQ(again.GetInt(""), 5);
}

TEST_F(PrefsTest, AskingForTheOtherKindGivesTheDefault) {
    PrefsStore store(file());
    // The text is all digits on purpose: GetInt must give its default, -1, and not turn "123" into
    // a number.
    store.SetString("name", "123");
    store.SetInt("score", 5);
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("score", "none"), "none");
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_TRUE(store.HasKey("score"));
    // A key can change kind.
    store.SetInt("name", 8);
    EXPECT_EQ(store.GetInt("name", -1), 8);
    EXPECT_EQ(store.GetString("name", "none"), "none");
    // Opened while the first store still exists, which works because the change of kind is already
    // in the file.
    PrefsStore again(file());
    EXPECT_EQ(again.GetInt("name", -1), 8);
}

TEST_F(PrefsTest, DeletesArePersisted) {
    {
        PrefsStore store(file());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        EXPECT_TRUE(store.DeleteKey("b"));
        // Deleting a key that is not there counts as success, since the store is in the wanted
        // state afterwards.
        EXPECT_TRUE(store.DeleteKey("never there"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
    }
    {
        // Loads what the first block left, so the missing "b" is read from disk and not
        // remembered.
        PrefsStore store(file());
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "three");
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("a"));
    }
    PrefsStore store(file());
    EXPECT_TRUE(store.values().empty());
    // An emptied store still has a file, holding an empty object; DeleteAll does not remove the
    // file itself.
    EXPECT_EQ(ReadWholeFile(file()), "{}\n");
}

TEST_F(PrefsTest, AChangeThatChangesNothingWritesNothing) {
    PrefsStore store(file());
    store.SetInt("a", 1);
    const ino_t first = Inode(file());
    // A failed stat gives 0 both times, which would let the equality check below pass without a
    // file.
    ASSERT_NE(first, 0u);
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    EXPECT_EQ(Inode(file()), first);  // each save renames a new file in, so a save changes the inode
    store.SetInt("a", 2);
    // The old file still exists while its replacement is being written, so the two cannot have the
    // same inode number.
    EXPECT_NE(Inode(file()), first);
}

TEST_F(PrefsTest, AHandWrittenFileLoads) {
    const std::string text =
        "\xEF\xBB\xBF{ \"low\":-2147483648,\"high\" : 2147483647, \"e\": \"caf\\u00e9 \\ud83c\\udfae\",\n\n"
        "\"dup\": 1, \"dup\": 2 }  \n";
    WritePlain(file(), text);
    LogCapture capture;
    PrefsStore store(file());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(store.GetInt("low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("high"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetString("e"), "café 🎮");
    // Just the presence of the repeated key is checked, so the test does not settle which of the
    // two values wins.
    EXPECT_TRUE(store.HasKey("dup"));
    EXPECT_EQ(ReadWholeFile(file()), text);  // loading does not rewrite
}

TEST_F(PrefsTest, TextThatIsNotUtf8StillGivesAValidFile) {
    PrefsStore store(file());
    store.SetInt("keep", 1);
    // The literal is split because "\xffb" would be read as one hex escape that swallows the "b".
    EXPECT_TRUE(store.SetString("bad", std::string("a\xff"
                                                   "b")));
    EXPECT_EQ(store.GetString("bad"), std::string("a\xff"
                                                  "b"));  // as given, in memory
    // In the file the invalid byte becomes EF BF BD, the UTF-8 form of the replacement character
    // U+FFFD. The text in memory and the text on disk therefore differ until the next load, which
    // gives the replaced form.
    EXPECT_EQ(ReadWholeFile(file()),
              "{\n  \"bad\": \"a\xEF\xBF\xBD"
              "b\",\n  \"keep\": 1\n}\n");
    LogCapture capture;
    PrefsStore again(file());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(again.GetString("bad"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(again.GetInt("keep"), 1);
}

TEST_F(PrefsTest, AFailedSaveIsSaidOnceAndKeepsTheValuesInMemory) {
    const fs::path nested = folder() / "sub" / "prefs.json";
    // Opened while "sub" does not exist, so the load just finds a missing file. The plain file put
    // there next makes each save fail, because a path cannot go through something that is not a
    // folder.
    PrefsStore store(nested);
    WritePlain(folder() / "sub", "a file where the folder should be");

    LogCapture capture;
    EXPECT_FALSE(store.SetInt("a", 1));
    EXPECT_FALSE(store.SetString("b", "two"));
    EXPECT_FALSE(store.saved());
    const std::vector<std::string> errors = Errors(capture);
    ASSERT_EQ(errors.size(), 1u);  // not one per save: a game saves often
    // Counting lines of every kind shows that the second failure was not logged at a lower level
    // either.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(errors[0].find("settings file " + nested.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Not a directory"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
    EXPECT_EQ(store.GetInt("a"), 1);
    // Two failed saves of one store make one entry, because the entry stands for the file and not
    // for the single change.
    ASSERT_EQ(UnsavedFiles::List().size(), 1u);
    EXPECT_EQ(UnsavedFiles::List()[0].file, nested);
    EXPECT_EQ(UnsavedFiles::Notice(), "Cannot save prefs.json: Not a directory. Trying again.");

    // Setting the same value again retries, since the file does not hold it yet.
    fs::remove(folder() / "sub");
    // Drops the earlier failure line, so the checks below see just what the successful retry logs.
    capture.Clear();
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_TRUE(store.saved());
    EXPECT_TRUE(Errors(capture).empty());
    EXPECT_EQ(capture.Count(nested.string() + " saved again"), 1);
    // The retry writes the whole store, so "b", whose own save failed earlier, reaches the file
    // although this call set "a".
    EXPECT_EQ(ReadWholeFile(nested), "{\n  \"a\": 1,\n  \"b\": \"two\"\n}\n");
    EXPECT_FALSE(UnsavedFiles::Any());
    EXPECT_EQ(UnsavedFiles::Notice(), "");
}

// Space coming back with no further change: the periodic retry lands the newest values.
TEST_F(PrefsTest, AFailedSaveIsTriedAgainUntilItLandsWithTheNewestValues) {
    const fs::path nested = folder() / "sub" / "prefs.json";
    PrefsStore store(nested);
    // This first save must succeed: it creates "sub", which the next lines then replace with a
    // plain file. Unlike in the test above, the store has already saved once when the trouble
    // starts.
    ASSERT_TRUE(store.SetInt("a", 0));
    fs::remove_all(folder() / "sub");  // the folder vanishes and a file takes its place
    WritePlain(folder() / "sub", "blocker");
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteKey("gone");

    UnsavedFiles::RetryAll();  // still blocked
    EXPECT_FALSE(store.saved());
    EXPECT_TRUE(UnsavedFiles::Any());

    fs::remove(folder() / "sub");
    // No setter is called after the blocker is gone, so RetryAll alone must bring the changes to
    // disk.
    UnsavedFiles::RetryAll();
    EXPECT_TRUE(store.saved());
    EXPECT_FALSE(UnsavedFiles::Any());
    PrefsStore again(nested);
    // Comparing the complete map shows that both late changes arrived, that "a" is no longer 0,
    // and that no other key came with them.
    EXPECT_EQ(again.values(), (PrefsStore::Values{{"a", 1}, {"b", std::string("two")}}));
}

TEST_F(PrefsTest, AStoreGoingAwayLeavesNothingBehind) {
    const fs::path nested = folder() / "sub" / "prefs.json";
    WritePlain(folder() / "sub", "blocker");
    {
        PrefsStore store(nested);
        // The failed save puts this store on the UnsavedFiles list, and the end of the scope must
        // take it off again. An entry left behind would outlive the store it belongs to.
        store.SetInt("a", 1);
        EXPECT_TRUE(UnsavedFiles::Any());
    }
    EXPECT_FALSE(UnsavedFiles::Any());
    UnsavedFiles::RetryAll();  // must not reach the destroyed store
}

// --- Damaged files -------------------------------------------------------------------------

struct DamagedCase {
    // Becomes the last part of the test's name through the lambda given to
    // INSTANTIATE_TEST_SUITE_P, so it must be unique and made of letters and digits.
    std::string name;
    // The exact file content. It may hold NUL bytes, but a literal with such bytes needs the
    // std::string constructor that takes a length.
    std::string bytes;
    std::string fault;  // expected inside the parentheses of the error line
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class PrefsDamagedTest : public ::testing::TestWithParam<DamagedCase> {
protected:
    PrefsFolder temp_;
};

// Follows one damaged file through its whole course: the load moves it aside and starts empty, the
// next save creates a new file, and a second store then loads that file without a word.
TEST_P(PrefsDamagedTest, IsMovedAsideWithOneErrorLine) {
    const DamagedCase& c = GetParam();
    WritePlain(temp_.file, c.bytes);

    LogCapture capture;
    PrefsStore store(temp_.file);
    EXPECT_TRUE(store.values().empty());

    // The original bytes are kept, under a new name, beside the settings file.
    std::set<std::string> names = test::ListFolder(temp_.folder);
    // A single name means the file was renamed and not copied: prefs.json itself is gone until the
    // next save.
    ASSERT_EQ(names.size(), 1u);
    const std::string asideName = *names.begin();
    // The stamp is eight digits, a dash and six digits. Nothing may follow it here, since the
    // folder is new and the first name tried is free.
    EXPECT_TRUE(std::regex_match(asideName, std::regex(R"(prefs\.json\.damaged-\d{8}-\d{6})"))) << asideName;
    const fs::path aside = temp_.folder / asideName;
    EXPECT_EQ(ReadWholeFile(aside), c.bytes);

    // One error line, naming the file, the fault and where it went.
    ASSERT_EQ(capture.lines().size(), 1u);
    const LogLine& line = capture.lines()[0];
    EXPECT_TRUE(line.error);
    EXPECT_EQ(line.text.find('\n'), std::string::npos);
    // rfind with start position 0 can match just at the beginning, so this is a "starts with"
    // check.
    EXPECT_EQ(line.text.rfind("settings file " + temp_.file.string() + " is damaged (", 0), 0u) << line.text;
    EXPECT_NE(line.text.find(c.fault), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("moved it to " + aside.string() + " and started empty"), std::string::npos) << line.text;

    // The next write makes a new file and leaves the moved-aside one alone.
    EXPECT_TRUE(store.SetInt("fresh", 1));
    EXPECT_EQ(ReadWholeFile(temp_.file), "{\n  \"fresh\": 1\n}\n");
    EXPECT_EQ(ReadWholeFile(aside), c.bytes);
    EXPECT_EQ(test::ListFolder(temp_.folder), (std::set<std::string>{"prefs.json", asideName}));

    // Without this the error line from the first load would still be counted against the second.
    capture.Clear();
    PrefsStore again(temp_.file);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(again.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDamagedTest,
    ::testing::Values(
        DamagedCase{"Truncated", "{\n  \"music\": 1,\n  \"name\": \"Ad", "parse error at line 3, column 14"},
        DamagedCase{"TruncatedAfterColon", "{\n  \"music\": ", "parse error at line 2"},
        DamagedCase{"Empty", "", "parse error at line 1, column 1"},
        DamagedCase{"NotAnObject", "[1, 2, 3]\n", "the top level is array, not an object"},
        DamagedCase{"BareString", "\"volume\"", "the top level is string, not an object"},
        DamagedCase{"Float", "{\"ok\": 1, \"volume\": 0.5}", "key \"volume\" holds a number with a fraction"},
        DamagedCase{"WholeFloat", "{\"volume\": 1.0}",
                    "key \"volume\" holds a number with a fraction or an exponent (1.0)"},
        DamagedCase{"TooBig", "{\"coins\": 2147483648}",
                    "key \"coins\" holds 2147483648, outside the 32-bit integer range"},
        DamagedCase{"TooSmall", "{\"coins\": -2147483649}",
                    "key \"coins\" holds -2147483649, outside the 32-bit integer range"},
        DamagedCase{"Huge", "{\"coins\": 123456789012345678901234567890}", "outside the 32-bit integer range"},
        DamagedCase{"Nested", "{\"audio\": {\"music\": 1}}",
                    "key \"audio\" holds an object, not an integer or a string"},
        DamagedCase{"Array", "{\"list\": [1]}", "key \"list\" holds an array"},
        DamagedCase{"Boolean", "{\"on\": true}", "key \"on\" holds a boolean"},
        DamagedCase{"Null", "{\"gone\": null}", "key \"gone\" holds null"},
        DamagedCase{"KeyWithNewline", "{\"two\\nlines\": false}", "key \"two\\nlines\" holds a boolean"},
        DamagedCase{"InvalidUtf8", "{\"name\": \"a\xff\"}", "parse error at line 1"},
        DamagedCase{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x01\x02", 20),
                    "parse error at line 1"},
        DamagedCase{"TrailingGarbage", "{\"a\": 1}\n{\"b\": 2}", "parse error at line 2"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

// A FIFO, a device or a folder where the file should be: set aside like a damaged file, said on
// stderr as well (the alert), and never waited on.
TEST_F(PrefsTest, SomethingElseWhereTheFileShouldBeIsMovedAside) {
    test::HangGuard guard;
    TheLog().SetEcho(false);
    for (const test::SpecialFile& c : test::SpecialFiles()) {
        SCOPED_TRACE(c.name);
        // A new folder for each kind, so the count of two names at the end means exactly the
        // moved-aside object and the new settings file.
        PrefsFolder temp;
        c.make(temp.file);
        std::vector<std::string> alerts;
        // The handler refers to the local alerts vector, so it is taken out again right after the
        // load, before that vector goes out of scope.
        TheLog().SetAlertHandler([&](std::string_view text) { alerts.emplace_back(text); });
        LogCapture capture;
        PrefsStore store(temp.file);
        TheLog().SetAlertHandler({});
        ASSERT_EQ(Errors(capture).size(), 1u);
        EXPECT_NE(Errors(capture)[0].find("is damaged (it is " + c.kind + ", not a regular file); moved it to"),
                  std::string::npos)
            << Errors(capture)[0];
        // Equal lists mean that the error reached the alert handler once, with the same text as in
        // the log.
        EXPECT_EQ(alerts, Errors(capture));
        EXPECT_TRUE(store.values().empty());
        EXPECT_TRUE(store.SetInt("a", 1));
        EXPECT_EQ(ReadWholeFile(temp.file), "{\n  \"a\": 1\n}\n");
        EXPECT_EQ(test::ListFolder(temp.folder).size(), 2u);
    }
    TheLog().SetEcho(true);
}

TEST_F(PrefsTest, DamagedFilesAreNeverOverwrittenAside) {
    // Damaged twice within the same second: two different aside files.
    WritePlain(file(), "{first");
    { PrefsStore store(file()); }
    // The first load has moved the earlier file away, so this creates prefs.json anew. A store
    // that lives for one statement is enough, since the move happens while loading.
    WritePlain(file(), "{second");
    { PrefsStore store(file()); }
    // The aside names depend on the clock, so the contents are compared instead. Both texts must
    // be there, which fails if the second move replaced the first file.
    std::set<std::string> contents;
    for (const std::string& name : test::ListFolder(folder())) contents.insert(*ReadWholeFile(folder() / name));
    EXPECT_EQ(contents, (std::set<std::string>{"{first", "{second"}));
}

// --- Killed in the middle of saving ----------------------------------------------------------

std::string KillText(std::int64_t n) {
    // The number before the colon can be read back, and the rest follows from it: 3 gives "3:" and
    // 39 times "d". Both length and letter change with n, so a mix of two writes would not match.
    // The cap of 262144 letters, reached at n = 20165, keeps the file from growing without end.
    return std::to_string(n) + ":" +
           std::string(static_cast<std::size_t>(std::min<std::int64_t>(n * 13, 1 << 18)),
                       static_cast<char>('a' + n % 26));
}

// Spells out the exact bytes of a saved pair. It needs no escaping because KillText gives just
// digits, a colon and lower-case letters, and "counter" sorts before "text".
std::string KillFile(std::int64_t counter, std::int64_t textOf) {
    return "{\n  \"counter\": " + std::to_string(counter) + ",\n  \"text\": \"" + KillText(textOf) + "\"\n}\n";
}

// Each round loads and checks what the previous child left, then forks a child that saves as fast
// as it can and kills it after a random pause. A save must be all or nothing, so the file may hold
// the old or the new state, but no mixture and no cut-off text.
TEST_F(PrefsTest, AKilledProcessNeverLeavesAHalfWrittenFile) {
    // Shown with a failure so that the pauses can be repeated; where the kill lands still depends
    // on the scheduler.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(1, 20);
    {
        PrefsStore store(file());
        // Starts from a complete pair, counter 0 with text "0:", so the first round has a valid
        // file to check.
        store.SetInt("counter", 0);
        store.SetString("text", KillText(0));
    }
    std::int32_t counter = 0;
    int halfPairs = 0;
    // 30 rounds; more (up to 200) on a machine so busy that no child has written yet.
    for (int round = 0; round < 30 || (counter == 0 && round < 200); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        LogCapture capture;
        PrefsStore store(file());
        ASSERT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
        // The child is killed after SetInt or after SetString: the text is of this counter or the one before.
        counter = store.GetInt("counter", -1);
        const std::string text = store.GetString("text");
        ASSERT_GE(counter, 0);
        // Tells which counter the text was written for. If the child dies after saving counter 8
        // but before its text, the file holds counter 8 with the text of 7, which is allowed; a
        // text of 6 is not.
        const std::int64_t textOf = std::stoll(text.substr(0, text.find(':')));
        ASSERT_TRUE(textOf == counter || textOf == counter - 1) << counter << " with text of " << textOf;
        ASSERT_EQ(text, KillText(textOf));
        ASSERT_EQ(ReadWholeFile(file()), KillFile(counter, textOf));
        // The killed child's temporary, if any, was cleared away by the load.
        ASSERT_EQ(test::ListFolder(folder()), std::set<std::string>{"prefs.json"});
        // Without this step the next child would set counter 9 while the text is still of 7. A
        // kill at that moment would leave the text two behind and fail the check above, although
        // no save was torn.
        if (textOf != counter) {
            // Killed between the two: complete the pair, so the next child starts from one.
            ++halfPairs;
            ASSERT_TRUE(store.SetString("text", KillText(counter)));
            ASSERT_EQ(ReadWholeFile(file()), KillFile(counter, counter));
        }

        // The child gets its own copy of the store and goes on from the pair just checked. The
        // parent's copy does not see those writes, so the next round opens a new store.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Ends by the kill or by a failed save. _exit leaves at once, without running the rest
            // of the test, destructors or exit handlers in the child; the codes 3 and 4 tell which
            // of the two saves failed.
            for (std::int32_t i = counter + 1;; ++i) {
                if (!store.SetInt("counter", i)) ::_exit(3);
                if (!store.SetString("text", KillText(i))) ::_exit(4);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        // Succeeds even when the child has already ended by itself, since it remains as a zombie
        // until waitpid. That case is caught by the check of the status below.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure the child is gone before the next round loads the file; otherwise
        // both could be working on it at once.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;
    }
    // If the counter were still 0, the loop would have passed without ever testing an interrupted
    // save.
    EXPECT_GT(counter, 0) << "the children never got to write";
    // The counter was read at the start of the last round, so the writes of the last child are not
    // included.
    RecordProperty("writes", counter);
    RecordProperty("killedBetweenThePair", halfPairs);
}

// --- The facade ----------------------------------------------------------------------------

TEST_F(PrefsTest, TheFacadeUsesTheEnginesStore) {
    const fs::path data = folder() / "data";
    const fs::path content = folder() / "content";
    // The data folder is not created here, so the first save has to work without the test
    // preparing it.
    fs::create_directories(content);
    {
        // Prefs has no store argument: its static calls go to the store of the current engine,
        // which the address comparison at the end of this block confirms.
        Engine engine(EngineConfig{data, content, "test"});
        EXPECT_FALSE(Prefs::HasKey("volume"));
        Prefs::SetInt("volume", 8);
        Prefs::SetString("name", "Ada");
        Prefs::SetInt("gone", 1);
        Prefs::DeleteKey("gone");
        EXPECT_EQ(Prefs::GetInt("volume"), 8);
        EXPECT_EQ(Prefs::GetInt("missing", 3), 3);
        EXPECT_EQ(Prefs::GetInt("name", -1), -1);
        EXPECT_EQ(Prefs::GetString("name"), "Ada");
        EXPECT_EQ(Prefs::GetString("volume", "x"), "x");
        EXPECT_TRUE(Prefs::HasKey("name"));
        EXPECT_FALSE(Prefs::HasKey("gone"));
        EXPECT_EQ(&engine.prefs(), &Engine::current().prefs());
    }
    EXPECT_EQ(ReadWholeFile(data / "prefs.json"), "{\n  \"name\": \"Ada\",\n  \"volume\": 8\n}\n");
    {
        // A second engine on the same data folder gets its values from the file, since the first
        // engine and its store are gone.
        Engine engine(EngineConfig{data, content, "test"});
        EXPECT_EQ(Prefs::GetInt("volume"), 8);
        Prefs::DeleteAll();
        EXPECT_FALSE(Prefs::HasKey("volume"));
    }
    EXPECT_EQ(ReadWholeFile(data / "prefs.json"), "{}\n");
}

}  // namespace
}  // namespace zen::engine
