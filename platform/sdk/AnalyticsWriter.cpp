/*
 * Moves records from a queue filled by Append to a file written by the thread in Run. Write turns
 * a batch into lines in `held_`, and WriteHeldLocked empties that buffer into the file or keeps
 * what was refused. The queue and the file have separate mutexes, so a slow disk does not block
 * Append. Methods ending in Locked expect `fileMutex_` to be held already.
 */
#include "platform/sdk/AnalyticsWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/UnsavedFiles.h"

namespace zen::sdk {

using engine::Debug;
using engine::OneLine;

namespace {

// 65536 bytes, compared after a whole line is added, so a piece can be larger by part of a line.
constexpr std::size_t kWriteChunk = std::size_t{64} << 10;

}  // namespace

AnalyticsWriter::AnalyticsWriter(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}

AnalyticsWriter::~AnalyticsWriter() {
    {
        // Set under the mutex, so the writer cannot miss the stop between testing its condition
        // and going to sleep.
        std::lock_guard lock(queueMutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();

    std::lock_guard lock(fileMutex_);
    if (!held_.empty() || dropped_ > 0)
        Debug::LogError(OneLine("analytics file " + file_.string() + " is behind at the end: " +
                                std::to_string(held_.size()) + " bytes of events were not written and " +
                                std::to_string(dropped_) + " events were dropped, and they are lost"));
    // The retry given to UnsavedFiles holds this object's pointer, so the report is withdrawn
    // before the object goes.
    engine::UnsavedFiles::CaughtUp(this);
    if (fd_ >= 0) ::close(fd_);
}

void AnalyticsWriter::Append(AnalyticsRecord record) {
    bool wake = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(record));
        ++accepted_;
        // Takes the flag and clears it in one step: of three records in a burst, the first gets
        // true and wakes the writer, the other two get false.
        std::swap(wake, sleeping_);
    }
    if (wake) wake_.notify_one();
}

void AnalyticsWriter::Flush() {
    std::unique_lock lock(queueMutex_);
    // Fixed at the call: with 5 accepted and 3 done it waits for 5, and a sixth record does not
    // prolong it.
    const std::uint64_t target = accepted_;
    if (done_ >= target) return;
    ++flushing_;
    wake_.notify_one();
    written_.wait(lock, [&] { return done_ >= target; });
    --flushing_;
}

void AnalyticsWriter::Retry() {
    std::lock_guard lock(fileMutex_);
    WriteHeldLocked();
}

bool AnalyticsWriter::behind() const {
    std::lock_guard lock(fileMutex_);
    return !held_.empty() || dropped_ > 0;
}

void AnalyticsWriter::Run() {
    std::vector<AnalyticsRecord> batch;
    std::unique_lock lock(queueMutex_);
    for (;;) {
        sleeping_ = true;
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        sleeping_ = false;
        // A stop with records still queued goes on to write them, and the thread ends on a later
        // pass.
        if (queue_.empty()) return;  // stopping, and everything accepted is done
        wake_.wait_for(lock, kGatherTime, [&] { return stop_ || flushing_ > 0; });
        // The queue takes over the emptied batch and its capacity, and the disk work then runs
        // without the queue's lock.
        batch.swap(queue_);
        lock.unlock();
        Write(batch);
        const std::size_t written = batch.size();
        batch.clear();
        lock.lock();
        // Counts records held back or dropped too, so Flush returns even when the file fails.
        done_ += written;
        written_.notify_all();
    }
}

void AnalyticsWriter::Write(const std::vector<AnalyticsRecord>& records) {
    std::lock_guard lock(fileMutex_);
    for (const AnalyticsRecord& record : records) {
        std::string line = JsonLine(record);
        // The limit applies only while the file is failing; the 1 is the line break.
        if (behind_ && held_.size() + line.size() + 1 > kMaxHeldBytes) {
            if (dropped_++ == 0)
                Debug::LogError(OneLine("analytics file " + file_.string() + " has " + std::to_string(held_.size()) +
                                        " bytes of events waiting; newer events are dropped until it takes them"));
            continue;
        }
        held_ += line;
        held_ += '\n';
        // A big batch goes out in pieces, so that only what a failing file refuses is held.
        if (!behind_ && held_.size() >= kWriteChunk) WriteHeldLocked();
    }
    // Also the regular retry for a failing file, made even when this whole batch was dropped.
    WriteHeldLocked();
}

bool AnalyticsWriter::WriteHeldLocked() {
    if (held_.empty()) return true;
    std::string error;
    if (fd_ < 0 && !OpenLocked(error)) {
        FailedLocked(error);
        return false;
    }
    std::size_t written = 0;
    while (written < held_.size()) {
        const ssize_t n = ::write(fd_, held_.data() + written, held_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // If 100 bytes are held and the file takes 60 before failing, the last 40 stay. A write of
        // zero sets no errno, so it is reported as a full disk.
        if (n <= 0) {
            // The rest, from the first byte the file did not take, waits for the next try.
            held_.erase(0, written);
            FailedLocked(file_.string() + ": " + std::generic_category().message(n < 0 ? errno : ENOSPC));
            return false;
        }
        written += std::size_t(n);
    }
    held_.clear();
    engine::Host::DataSaved();
    if (behind_) {
        Debug::Log(OneLine("analytics file " + file_.string() + " written again" +
                           (dropped_ > 0 ? "; " + std::to_string(dropped_) + " events were dropped meanwhile" : "")));
        behind_ = false;
        dropped_ = 0;
        engine::UnsavedFiles::CaughtUp(this);
    }
    return true;
}

bool AnalyticsWriter::OpenLocked(std::string& error) {
    // Reading is needed too, for the look at the last byte below.
    fd_ = engine::OpenRegularFile(file_, O_RDWR | O_CREAT | O_APPEND, error);
    if (fd_ < 0) return false;
    // A process killed in the middle of a line leaves it without its end: the next line starts on
    // a line of its own.
    struct stat info {};
    // Starts as a line break, so an empty file or a failed read adds nothing.
    char last = '\n';
    if (::fstat(fd_, &info) == 0 && info.st_size > 0 && ::pread(fd_, &last, 1, info.st_size - 1) == 1 && last != '\n')
        held_.insert(0, 1, '\n');
    return true;
}

void AnalyticsWriter::FailedLocked(const std::string& error) {
    if (!behind_) {
        Debug::Alert(OneLine("analytics events could not be written (" + error +
                             "); they are kept in memory and written as soon as the file takes them"));
        behind_ = true;
    }
    // Reported at each failure with the latest error, while the alert above comes once until the
    // file catches up.
    engine::UnsavedFiles::Behind(this, file_, error, [this] { Retry(); });
}

}  // namespace zen::sdk
