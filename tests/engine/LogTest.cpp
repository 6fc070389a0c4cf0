/*
 * Checks how the process-wide log behaves when its file cannot be written, disappears or stays
 * blocked for too long. A FIFO at the file's path makes writing fail; removing it lets the log
 * recover, and the tests read back which lines arrived and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/UnsavedFiles.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempFolder.h"

namespace zen::engine {
namespace {

namespace fs = std::filesystem;

// The process-wide log, quiet on stderr, with its alerts kept; back to no file at the end.
class LogTest : public ::testing::Test {
protected:
    LogTest() {
        TheLog().SetEcho(false);
        TheLog().SetAlertHandler([this](std::string_view text) { alerts.emplace_back(text); });
    }
    // Runs before the members are destroyed, so the log lets go of the file before its folder goes
    // and drops the handler before alerts does.
    ~LogTest() override {
        TheLog().SetFile({});
        TheLog().SetAlertHandler({});
        TheLog().SetEcho(true);
    }

    test::TempFolder folder{"log"};
    // Built from folder, so it must stay declared after it.
    const fs::path file = folder.path() / "zentrova.log";
    std::vector<std::string> alerts;
    test::HangGuard guard;
};

TEST_F(LogTest, LinesItCannotWriteAreHeldUntilItCan) {
    test::MakeFifo(file);
    TheLog().SetFile(file);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "the log file cannot be written (cannot open " + file.string() +
                             ": it is a FIFO, not a regular file); its lines are kept in memory and written as soon "
                             "as it works again");
    Debug::Log("one");
    Debug::LogError("two");
    EXPECT_EQ(alerts.size(), 1u);  // said once
    ASSERT_EQ(UnsavedFiles::List().size(), 1u);
    EXPECT_EQ(UnsavedFiles::List()[0].file, file);

    fs::remove(file);
    UnsavedFiles::RetryAll();
    EXPECT_FALSE(UnsavedFiles::Any());
    Debug::Log("three");
    // The held lines come first and in their old order, ahead of the new one.
    EXPECT_EQ(ReadWholeFile(file), "one\nerror: two\nthree\n");
}

TEST_F(LogTest, AFileRemovedUnderItIsMadeAgain) {
    const fs::path nested = folder.path() / "data" / "zentrova.log";
    TheLog().SetFile(nested);
    Debug::Log("one");
    fs::remove_all(folder.path() / "data");
    Debug::Log("two");
    // "one" went with the deleted file; the missing folder is made again along with it.
    EXPECT_EQ(ReadWholeFile(nested), "two\n");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(LogTest, HeldLinesBeyondTheLimitAreDroppedAndCounted) {
    test::MakeFifo(file);
    TheLog().SetFile(file);
    const std::string line(999, 'x');
    // Each message is 1000 characters, so 50 more than the limit holds are sure to overflow it.
    const std::size_t lines = LogSink::kMaxHeldBytes / 1000 + 50;
    for (std::size_t i = 0; i < lines; ++i) Debug::Log(line + std::to_string(i % 10));
    fs::remove(file);
    // Logging again is what writes out the held lines here, with no retry call.
    Debug::Log("last");

    const std::string text = ReadWholeFile(file).value_or("");
    // A held line takes 1001 bytes with its newline. With a limit of 1,001,000 bytes, for example,
    // 1051 lines are logged, 1000 kept and 51 counted as lost.
    const std::size_t kept = LogSink::kMaxHeldBytes / 1001;
    EXPECT_TRUE(
        text.starts_with(std::to_string(lines - kept) + " log lines were lost while the log could not be written\n"))
        << text.substr(0, 80);
    // The final digit identifies the newest line, showing that the oldest ones were dropped.
    EXPECT_TRUE(text.ends_with(line + std::to_string((lines - 1) % 10) + "\nlast\n"));
    EXPECT_LE(text.size(), LogSink::kMaxHeldBytes + 100);
}

}  // namespace
}  // namespace zen::engine
