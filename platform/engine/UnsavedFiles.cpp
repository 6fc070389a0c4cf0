/*
 * Keeps a process-wide list of files whose latest write failed, one entry per owner, behind a
 * mutex. Writers add or replace their entry with Behind and remove it with CaughtUp. RetryWhenDue,
 * polled regularly, calls the stored retries once enough time has passed, and these report back
 * through the same two calls. Notice turns the list into one line of text.
 */
#include "platform/engine/UnsavedFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace zen::engine {

namespace {

using Clock = std::chrono::steady_clock;

struct Entry {
    // Serves only as a key and is never dereferenced.
    const void* owner;
    UnsavedFile file;
    UnsavedFiles::Retry retry;
};

struct Board {
    std::mutex mutex;
    std::vector<Entry> entries;
    // Mirrors whether `entries` is non-empty, so that the check made each frame needs no lock. The
    // mutex guards the other members.
    std::atomic<bool> any{false};
    Clock::time_point lastTry{};
};

Board& TheBoard() {
    static Board board;
    return board;
}

}  // namespace

void UnsavedFiles::Behind(const void* owner, std::filesystem::path file, std::string reason, Retry retry) {
    Board& b = TheBoard();
    std::lock_guard lock(b.mutex);
    const auto it = std::find_if(b.entries.begin(), b.entries.end(), [&](const Entry& e) { return e.owner == owner; });
    Entry entry{owner, {std::move(file), std::move(reason)}, std::move(retry)};
    if (it == b.entries.end()) {
        b.entries.push_back(std::move(entry));
        // The first failure starts the wait, so its retry comes a full interval later; further
        // failures do not push it back.
        if (b.entries.size() == 1) b.lastTry = Clock::now();
    } else {
        *it = std::move(entry);
    }
    b.any = true;
}

void UnsavedFiles::CaughtUp(const void* owner) {
    Board& b = TheBoard();
    std::lock_guard lock(b.mutex);
    // Does nothing for an owner without an entry, so it can be called after every successful
    // write.
    std::erase_if(b.entries, [&](const Entry& e) { return e.owner == owner; });
    b.any = !b.entries.empty();
}

std::vector<UnsavedFile> UnsavedFiles::List() {
    Board& b = TheBoard();
    std::lock_guard lock(b.mutex);
    std::vector<UnsavedFile> files;
    for (const Entry& e : b.entries) files.push_back(e.file);
    return files;
}

bool UnsavedFiles::Any() { return TheBoard().any; }

void UnsavedFiles::RetryAll() {
    Board& b = TheBoard();
    std::vector<Retry> retries;
    {
        std::lock_guard lock(b.mutex);
        b.lastTry = Clock::now();
        // Copied, because the retries change `entries` while they run.
        for (const Entry& e : b.entries) retries.push_back(e.retry);
    }
    // Outside the lock: a retry reports back. Its owner cannot go away meanwhile, since owners are
    // destroyed on this thread.
    for (const Retry& retry : retries) retry();
}

void UnsavedFiles::RetryWhenDue() {
    Board& b = TheBoard();
    if (!b.any) return;
    {
        std::lock_guard lock(b.mutex);
        // The lock ends with this block, since RetryAll takes the same non-recursive mutex.
        if (Clock::now() - b.lastTry < std::chrono::duration<double>(kRetrySeconds)) return;
    }
    RetryAll();
}

std::string UnsavedFiles::Notice() {
    const std::vector<UnsavedFile> files = List();
    if (files.empty()) return {};
    std::string names;
    // Files a.dat and b.dat with the first reason "write failed: No space left on device" give
    // "Cannot save a.dat, b.dat: No space left on device. Trying again."
    for (const UnsavedFile& f : files) names += (names.empty() ? "" : ", ") + f.file.filename().string();
    // Reasons end with the system's message ("...: No space left on device"), which is what a player can act on.
    const std::string& reason = files.front().reason;
    const std::size_t colon = reason.rfind(": ");
    return "Cannot save " + names + ": " + (colon == std::string::npos ? reason : reason.substr(colon + 2)) +
           ". Trying again.";
}

}  // namespace zen::engine
