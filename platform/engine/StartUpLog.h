#pragma once
// With --log-startup, one debug-log line per start-up phase: how long it took, what inside it cost
// most (font atlas, textures, sound decoding...) and when it ended, counted from the moment the
// program's own code began. Off, every call is a test of one flag.
#include <chrono>
#include <string>
#include <string_view>

namespace zen::engine {

class StartUpLog {
public:
    using Clock = std::chrono::steady_clock;

    /// A run's start: its phases are timed from now when `on` (--log-startup), else nothing is logged.
    static void Begin(bool on);
    /// Ends the phase that began with the previous one (or at the start): "start-up: <phase> at T ms
    /// (D ms[: the parts timed inside it]; peak memory M MiB)".
    static void Phase(std::string_view phase);
    /// Ends the start-up with its last phase line; later calls log nothing.
    static void Done(std::string_view phase);
    /// "memory: peak N MiB": with the log enabled, the run's peak resident memory, at its end.
    static void PeakMemory();

    /// Adds the time from its construction to its end to the part `name` of the current phase.
    class Part {
    public:
        explicit Part(const char* name);
        ~Part();
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;

    private:
        const char* name_;
        Clock::time_point began_;
    };
};

/// The process' peak resident memory in MiB (VmHWM), 0 where the system does not say.
[[nodiscard]] double PeakMemoryMiB();

}  // namespace zen::engine
