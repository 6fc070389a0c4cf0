/*
 * Measures start-up as a chain of phases, each ending where the next begins. Begin switches timing
 * on, Part objects add their lifetimes to the current phase, and Phase or Done turns the totals
 * into one log line. The flags are atomic and read without the mutex, which guards the part totals
 * and the phase's start.
 */
#include "platform/engine/StartUpLog.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace zen::engine {

namespace {

using Clock = StartUpLog::Clock;

// Taken while the program's static objects are made: as near to exec as our own code gets.
const Clock::time_point kBegan = Clock::now();

struct Timing {
    std::atomic<bool> on{false};        // --log-startup
    std::atomic<bool> starting{false};  // on, and the first frame is not up yet
    std::mutex mutex;
    Clock::time_point phaseBegan = kBegan;
    std::vector<std::pair<const char*, Clock::duration>> parts;  // in the order they first ran
};

Timing& TheTiming() {
    static Timing timing;
    return timing;
}

long Milliseconds(Clock::duration d) { return std::lround(std::chrono::duration<double, std::milli>(d).count()); }

// Called with the mutex held.
std::string PhaseLine(Timing& t, std::string_view phase) {
    // The first figure counts from kBegan, the second from the end of the previous phase or from
    // Begin: with Begin at 40 ms and the first phase ending at 100 ms, the line says "at 100 ms
    // (60 ms".
    const Clock::time_point now = Clock::now();
    std::string line = "start-up: " + std::string(phase) + " at " + std::to_string(Milliseconds(now - kBegan)) +
                       " ms (" + std::to_string(Milliseconds(now - t.phaseBegan)) + " ms";
    for (std::size_t i = 0; i < t.parts.size(); ++i)
        line += (i == 0 ? ": " : ", ") + std::string(t.parts[i].first) + " " +
                std::to_string(Milliseconds(t.parts[i].second)) + " ms";
    t.parts.clear();
    t.phaseBegan = now;
    return line + "; peak memory " + std::to_string(std::lround(PeakMemoryMiB())) + " MiB)";
}

}  // namespace

void StartUpLog::Begin(bool on) {
    Timing& t = TheTiming();
    std::lock_guard lock(t.mutex);
    t.on = on;
    t.starting = on;
    t.parts.clear();
    t.phaseBegan = Clock::now();
}

void StartUpLog::Phase(std::string_view phase) {
    Timing& t = TheTiming();
    if (!t.starting) return;
    std::string line;
    {
        std::lock_guard lock(t.mutex);
        line = PhaseLine(t, phase);
    }
    Debug::Log(line);
}

void StartUpLog::Done(std::string_view phase) {
    Timing& t = TheTiming();
    // The exchange lets one caller through, so a repeated or concurrent Done logs nothing.
    if (!t.starting.exchange(false)) return;
    std::string line;
    {
        std::lock_guard lock(t.mutex);
        line = PhaseLine(t, phase);
    }
    Debug::Log(line);
}

void StartUpLog::PeakMemory() {
    if (TheTiming().on) Debug::Log("memory: peak " + std::to_string(std::lround(PeakMemoryMiB())) + " MiB");
}

// A zero time point marks a part built while start-up was not being timed; its destructor then
// adds nothing, even if timing has begun since.
StartUpLog::Part::Part(const char* name)
    : name_(name), began_(TheTiming().starting ? Clock::now() : Clock::time_point()) {}

StartUpLog::Part::~Part() {
    Timing& t = TheTiming();
    if (!t.starting || began_ == Clock::time_point()) return;
    const Clock::duration took = Clock::now() - began_;
    std::lock_guard lock(t.mutex);
    // Names are matched by text, so repeats add up: 5 ms and 7 ms under one name become 12 ms.
    // Only the pointer is stored, so the name must stay valid until the phase's line is built.
    for (auto& [name, total] : t.parts) {
        if (std::string_view(name) == name_) {
            total += took;
            return;
        }
    }
    t.parts.emplace_back(name_, took);
}

double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Each turn reads a line's first word and skips the rest; a file that cannot be opened ends
    // the loop at once and gives 0.
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0.0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0.0;
}

}  // namespace zen::engine
