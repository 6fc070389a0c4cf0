/*
 * Runs AnalyticsWriter against real files and checks that accepted events reach them in order,
 * whatever gets in the way. The tests append numbered records, wait through Flush or the writer's
 * destructor, and compare the lines read back with the same numbers, so a lost, repeated or
 * misplaced record shows. Refused writes are provoked by a process-wide file size limit or by a
 * folder in the file's place. The captured log and the UnsavedFiles list then show what the writer
 * reports while it is behind and after it recovers.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/UnsavedFiles.h"
#include "platform/sdk/AnalyticsWriter.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

namespace fs = std::filesystem;
using sdk::AnalyticsEvent;
using sdk::AnalyticsRecord;
using sdk::AnalyticsWriter;

// The time is fixed at 1.5, so each line starts with the same nine characters, {"t":1.5, and only
// the numbers vary.
AnalyticsRecord Numbered(std::int64_t n, std::int64_t thread = 0) {
    return {1.5, AnalyticsEvent{"n", {{"n", n}, {"thread", thread}}}};
}

// What follows the time in the line of the same record, up to and including both closing braces.
// With one-digit numbers that is 40 characters.
std::string NumberedRest(std::int64_t n, std::int64_t thread = 0) {
    return R"("event":"n","params":{"n":)" + std::to_string(n) + R"(,"thread":)" + std::to_string(thread) + "}}";
}

/// Appends records 0 to count - 1 and waits until the writer is done with them.
void AppendNumbered(AnalyticsWriter& writer, int count) {
    for (int n = 0; n < count; ++n) writer.Append(Numbered(n));
    writer.Flush();
}

std::vector<std::string> NumberedRests(int count) {
    std::vector<std::string> rests;
    for (int n = 0; n < count; ++n) rests.push_back(NumberedRest(n));
    return rests;
}

/// Limits the size a file of this process may grow to, as a full disk would; write() then stops
/// short and fails with EFBIG, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Must come before the limit: by default SIGXFSZ ends the process, while an ignored one
        // lets write() return its error.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard one stays, so Lift can raise it again without
        // special rights.
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit when a failed ASSERT leaves the test early, too; otherwise it would hold
    // for later tests in the process.
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }
    void Lift() {
        // Makes a second call do nothing, such as the destructor's after an explicit Lift.
        if (!ok_) return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Restored after the limit, so that no write can meet the low limit with the default
        // handler back in place.
        std::signal(SIGXFSZ, oldHandler_);
        ok_ = false;
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    // True from a successful setrlimit until Lift.
    bool ok_ = false;
};

class AnalyticsWriterTest : public ::testing::Test {
protected:
    AnalyticsWriterTest() { engine::TheLog().SetEcho(false); }
    ~AnalyticsWriterTest() override { engine::TheLog().SetEcho(true); }

    // Declared before the path built from it, since members are initialised in this order.
    TempFolder folder{"analytics"};
    fs::path file = folder.path() / "analytics.jsonl";
    engine::LogCapture log;
};

TEST_F(AnalyticsWriterTest, RecordsFromSeveralThreadsKeepTheOrderTheyWereAcceptedIn) {
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    AnalyticsWriter writer(file);
    std::mutex order;
    std::int64_t next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::lock_guard lock(order);  // so that `next` is the order of acceptance
                // Taking the number and appending happen under one lock. Otherwise a thread could
                // take 5 and append it after another thread's 6, and the file's order would prove
                // nothing.
                writer.Append(Numbered(next++, t));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    writer.Flush();

    const std::vector<AnalyticsLine> lines = ReadAnalyticsFile(file);
    ASSERT_EQ(lines.size(), std::size_t(kThreads * kEach));
    std::vector<int> perThread(kThreads, 0);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // The comma ends the number, so the prefix for 1 does not match a line with 10.
        const std::string prefix = R"("event":"n","params":{"n":)" + std::to_string(n) + ",";
        ASSERT_EQ(lines[n].rest.rfind(prefix, 0), 0u) << "line " << n << ": " << lines[n].rest;
        // The thread's digit is the third character from the end, just before the two braces. This
        // holds for one-digit thread numbers only, so kThreads may not exceed 10.
        ++perThread[std::size_t(lines[n].rest[lines[n].rest.size() - 3] - '0')];
        EXPECT_EQ(lines[n].t, 1.5);
    }
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kEach));
}

TEST_F(AnalyticsWriterTest, AWriterEndedRightAfterItsLastRecordHasWrittenThemAll) {
    constexpr int kCount = 50000;
    {
        AnalyticsWriter writer(file);
        // No Flush follows: the destructor at the end of the block has to write whatever is still
        // waiting.
        for (int n = 0; n < kCount; ++n) writer.Append(Numbered(n));
    }
    EXPECT_EQ(AnalyticsRests(ReadAnalyticsFile(file)), NumberedRests(kCount));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnalyticsWriterTest, ALineCutByAKilledProcessIsEndedBeforeTheNextOne) {
    // The second line stops inside a key and has no newline, as after a write that was
    // interrupted.
    WritePlain(file, "{\"t\":1.0,\"event\":\"whole\",\"params\":{}}\n{\"t\":2.0,\"ev");
    {
        AnalyticsWriter writer(file);
        writer.Append(Numbered(0));
    }
    // The damaged line is kept and merely ended. Without that newline the new record would be
    // glued to it and be unreadable as well.
    EXPECT_EQ(folder.Read("analytics.jsonl"),
              "{\"t\":1.0,\"event\":\"whole\",\"params\":{}}\n{\"t\":2.0,\"ev\n"
              "{\"t\":1.5," +
                  NumberedRest(0) + "\n");
}

TEST_F(AnalyticsWriterTest, AFullDiskHoldsTheRestAndARetryContinuesWhereTheWriteStopped) {
    constexpr int kCount = 40;  // about 40 bytes a line: the limit cuts one in the middle
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    AnalyticsWriter writer(file);
    AppendNumbered(writer, kCount);
    EXPECT_TRUE(writer.behind());
    // The file is filled to the last byte the limit allows. Records 0 to 9 take 50 bytes each and
    // the next ones 51, so records 0 to 18 end at byte 959 and record 19 is cut after 41 bytes.
    EXPECT_EQ(fs::file_size(file), 1000u);
    ASSERT_EQ(engine::UnsavedFiles::List().size(), 1u);
    EXPECT_EQ(engine::UnsavedFiles::List()[0].file, file);
    EXPECT_NE(engine::UnsavedFiles::List()[0].reason.find("File too large"), std::string::npos);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].error);
    EXPECT_EQ(log.lines()[0].text, "analytics events could not be written (" + file.string() +
                                       ": File too large); they are kept in memory and written as soon as "
                                       "the file takes them");

    writer.Append(Numbered(kCount));  // tried at once, and still refused: no second line
    writer.Flush();
    EXPECT_EQ(log.lines().size(), 1u);

    limit.Lift();
    // Goes through the list of unsaved files rather than the writer, so the entry's own retry is
    // tested.
    engine::UnsavedFiles::RetryAll();
    EXPECT_FALSE(writer.behind());
    EXPECT_FALSE(engine::UnsavedFiles::Any());
    // All 41 records read back whole, so the retry sent only the missing bytes of the cut line.
    // Starting that line again would leave a broken one.
    EXPECT_EQ(AnalyticsRests(ReadAnalyticsFile(file)), NumberedRests(kCount + 1));
    EXPECT_TRUE(log.Contains("analytics file " + file.string() + " written again"));
}

TEST_F(AnalyticsWriterTest, PastTheHoldingLimitTheNewestAreDroppedAndCounted) {
    constexpr int kCount = 120000;  // about 5 MB of lines
    // Not even one byte fits, so everything that reaches the file later must have come from
    // memory.
    FileSizeLimit limit(0);
    ASSERT_TRUE(limit.ok());
    AnalyticsWriter writer(file);
    AppendNumbered(writer, kCount);
    EXPECT_TRUE(writer.behind());
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_TRUE(log.Contains("newer events are dropped until it takes them"));

    limit.Lift();
    writer.Retry();
    EXPECT_FALSE(writer.behind());
    const std::vector<std::string> rests = AnalyticsRests(ReadAnalyticsFile(file));
    EXPECT_LE(fs::file_size(file), AnalyticsWriter::kMaxHeldBytes);
    // Proves that something was dropped, and also keeps the comparison below within `all`, which
    // has kCount entries.
    ASSERT_LT(rests.size(), std::size_t(kCount));
    EXPECT_GT(rests.size(), std::size_t(kCount / 2));
    const std::vector<std::string> all = NumberedRests(kCount);
    // Compares only as many entries as were kept, so it passes when they are the unbroken start of
    // the sequence.
    EXPECT_TRUE(std::equal(rests.begin(), rests.end(), all.begin())) << "the oldest are kept, in order";
    // The reported number must be exact: records kept and records dropped add up to kCount.
    EXPECT_TRUE(log.Contains("analytics file " + file.string() + " written again; " +
                             std::to_string(kCount - int(rests.size())) + " events were dropped meanwhile"));
}

TEST_F(AnalyticsWriterTest, AFolderInTheFilesPlaceIsRefusedUntilItGoesAndNothingIsLost) {
    fs::create_directory(file);
    {
        AnalyticsWriter writer(file);
        writer.Append(Numbered(0));
        writer.Append(Numbered(1));
        writer.Flush();
        EXPECT_TRUE(writer.behind());
        ASSERT_EQ(engine::UnsavedFiles::List().size(), 1u);
        EXPECT_NE(engine::UnsavedFiles::List()[0].reason.find("it is a folder, not a regular file"), std::string::npos)
            << engine::UnsavedFiles::List()[0].reason;

        // Works because the folder is empty. From here on the path is free for a regular file.
        fs::remove(file);
        writer.Append(Numbered(2));  // the next record tries the held ones again
        writer.Flush();
        EXPECT_FALSE(writer.behind());
        EXPECT_FALSE(engine::UnsavedFiles::Any());
    }
    // Records 0 and 1 were held and 2 came after the folder had gone, so this order shows that
    // held records go first.
    EXPECT_EQ(AnalyticsRests(ReadAnalyticsFile(file)), NumberedRests(3));
    EXPECT_FALSE(log.Contains("lost"));
}

TEST_F(AnalyticsWriterTest, AWriterEndedWhileTheFileRefusesItSaysWhatIsLostAndLeavesNoUnsavedEntry) {
    fs::create_directory(file);
    {
        AnalyticsWriter writer(file);
        writer.Append(Numbered(0));
    }
    EXPECT_FALSE(engine::UnsavedFiles::Any()) << "the entry's retry would outlive its writer";
    // The first line reports the refusal, the second the loss when the writer ends.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].text,
              "analytics file " + file.string() +
                  " is behind at the end: " + std::to_string(NumberedRest(0).size() + 10) +
                  " bytes of events were not written and 0 events were dropped, and they are lost");
}

}  // namespace
}  // namespace zen::test
