#pragma once
// What a desktop process and a browser page do differently around the same blocking main loop. A
// page gets its thread back once a frame (the browser draws and delivers its events only then)
// and keeps the data folder in the browser's storage, which it copies the folder to after saves.
#include <chrono>

namespace zen::engine {

class Host {
public:
    /// Sleeps until `when`; in a page, until the browser's first paint from about then on (a timer
    /// while the page is hidden), the browser running meanwhile.
    static void SleepUntil(std::chrono::steady_clock::time_point when);
    /// For a loop that never sleeps (headless): in a page, gives the browser a turn when it has
    /// waited long enough, so that the tab stays responsive. Nothing natively.
    static void YieldNowAndThen();
    /// fsync: flushes the open file or folder `fd` to the disk; 0 or -1 with errno. In a page,
    /// whose files stay in memory until DataSaved copies the folder, nothing: emscripten's fsync
    /// would copy the whole folder at each call and wait for it.
    [[nodiscard]] static int Flush(int fd);
    /// A file of the data folder was saved: a page copies the folder to its storage (it calls the
    /// page's Module.zenDataSaved, always on the main thread). Nothing natively. Any thread.
    static void DataSaved();
};

}  // namespace zen::engine
