/*
 * Keeps the newest bytes in pending_ until a write succeeds. Save and Retry both go through
 * WriteLocked with mutex_ held, and its outcome decides whether UnsavedFiles hears that the file
 * is behind or has caught up.
 */
#include "platform/engine/SavedFile.h"

#include <system_error>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/UnsavedFiles.h"

namespace zen::engine {

namespace fs = std::filesystem;

SavedFile::SavedFile(fs::path file, std::string what) : file_(std::move(file)), what_(std::move(what)) {
    RemoveStaleTemporaries(file_);
}

SavedFile::~SavedFile() { UnsavedFiles::CaughtUp(this); }

bool SavedFile::Save(std::string bytes) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(bytes);
    return WriteLocked();
}

void SavedFile::MoveAsideAtNextSave() {
    std::lock_guard lock(mutex_);
    moveAside_ = true;
}

bool SavedFile::saved() const {
    std::lock_guard lock(mutex_);
    return !pending_;
}

void SavedFile::Retry() {
    std::lock_guard lock(mutex_);
    // A Save since the failure may have left nothing to write, and WriteLocked dereferences
    // pending_, so it must be filled.
    if (pending_) WriteLocked();
}

bool SavedFile::WriteLocked() {
    std::string error;
    // While the move fails, moveAside_ stays set and error is filled, which skips the write below
    // and leaves the damaged file in place.
    if (moveAside_) {
        const fs::path aside = MoveAside(file_, "damaged");
        std::error_code ec;
        if (!aside.empty()) {
            Debug::Log(OneLine("moved the damaged " + what_ + " to " + aside.string()));
            moveAside_ = false;
        } else if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) {
            moveAside_ = false;  // gone already: nothing is left to keep
        } else {
            error = "the damaged file could not be moved aside, so it is not saved over";
        }
    }
    if (error.empty() && WriteFileAtomically(file_, *pending_, error)) {
        pending_.reset();
        if (behind_) {
            Debug::Log(OneLine(what_ + " " + file_.string() + " saved again"));
            behind_ = false;
            UnsavedFiles::CaughtUp(this);
        }
        return true;
    }
    // Two failures in a row give one alert; the next success clears behind_, so a later failure
    // alerts again.
    if (!behind_) {
        Debug::Alert(OneLine(what_ + " " + file_.string() + " could not be saved (" + error +
                             "); the newest values are kept in memory and saved as soon as it works again"));
        behind_ = true;
    }
    // Retry locks mutex_, which is still held here, so the callback must run later and not inside
    // this call.
    UnsavedFiles::Behind(this, file_, error, [this] { Retry(); });
    return false;
}

}  // namespace zen::engine
