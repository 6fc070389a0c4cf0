#pragma once
// Appends analytics records to one file as JSON lines, on a thread of its own, so that the frame
// that accepts a record never waits on the disk.
//
// Nothing accepted is dropped quietly. Lines the file does not take (a read-only folder, a full
// disk) are held in memory, in order, and written after the next record or when UnsavedFiles asks
// again; the first failure is said once and the file reported to UnsavedFiles until it catches
// up. A short write is continued where it stopped, so a line is never written twice or cut.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/AnalyticsRecord.h"

namespace zen::sdk {

class AnalyticsWriter {
public:
    /// Lines held back by a failing file beyond this are dropped, and counted in a log line.
    static constexpr std::size_t kMaxHeldBytes = std::size_t{4} << 20;
    /// How long the writer gathers records after the first of a batch: a burst of them then costs
    /// the accepting threads one wake-up of the writer, not one each. Flush does not wait for it.
    static constexpr std::chrono::milliseconds kGatherTime{50};

    explicit AnalyticsWriter(std::filesystem::path file);
    /// Writes everything accepted, then ends the thread. What the file still refuses is logged as lost.
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    /// Queues `record` behind those accepted before it. From any thread; waits on no file.
    void Append(AnalyticsRecord record);
    /// Returns once every record accepted before the call is in the file or held back by a failure.
    void Flush();
    /// Tries the lines held back by a failure again, now, on the calling thread.
    void Retry();
    /// Lines are held back: the file has not taken everything accepted.
    [[nodiscard]] bool behind() const;
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    void Run();
    void Write(const std::vector<AnalyticsRecord>& records);
    bool WriteHeldLocked();
    bool OpenLocked(std::string& error);
    void FailedLocked(const std::string& error);

    const std::filesystem::path file_;

    // The queue, between the accepting threads and the writer's.
    std::mutex queueMutex_;
    std::condition_variable wake_;     // the writer: records are queued, or it is time to stop
    std::condition_variable written_;  // Flush: a batch is done
    std::vector<AnalyticsRecord> queue_;
    std::uint64_t accepted_ = 0;
    std::uint64_t done_ = 0;  // records written or held back
    bool sleeping_ = false;   // the writer waits for a first record, and the next one wakes it
    int flushing_ = 0;        // Flush calls waiting: the writer stops gathering
    bool stop_ = false;

    // The file, between the writer's thread and Retry.
    mutable std::mutex fileMutex_;
    int fd_ = -1;
    std::string held_;  // bytes not in the file yet, oldest first
    std::size_t dropped_ = 0;
    bool behind_ = false;

    std::thread thread_;  // last: it starts once everything above is set up
};

}  // namespace zen::sdk
