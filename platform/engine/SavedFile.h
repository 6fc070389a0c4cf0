#pragma once
// A data file replaced whole at each save (WriteFileAtomically) that never drops its newest bytes:
// when a save fails they are kept and written again at the next save and whenever
// UnsavedFiles::RetryAll asks, until one succeeds. Used by the settings store and the progress file.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace zen::engine {

class SavedFile {
public:
    /// `what` names the file in log lines ("settings file"). Temporaries left in the folder by
    /// killed processes are removed.
    SavedFile(std::filesystem::path file, std::string what);
    ~SavedFile();
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    /// Writes `bytes` over the file; true when the file holds them. The first failure is said
    /// (Debug::Alert) and every failure reported to UnsavedFiles; the first save that works after
    /// them is logged. Safe to call from several threads.
    bool Save(std::string bytes);
    /// The file on disk is damaged: the next save first moves it aside (MoveAside(file, "damaged"))
    /// and does not write over it while that fails.
    void MoveAsideAtNextSave();
    /// False while the newest bytes are not on disk.
    [[nodiscard]] bool saved() const;
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    bool WriteLocked();
    void Retry();

    const std::filesystem::path file_;
    const std::string what_;
    mutable std::mutex mutex_;
    std::optional<std::string> pending_;  // bytes not on disk yet
    bool behind_ = false;                 // a save failed and none has worked since
    bool moveAside_ = false;
};

}  // namespace zen::engine
