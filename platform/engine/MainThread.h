#pragma once
// The only way another thread touches game state: post a call, run at the start of the next frame.
#include <functional>

namespace zen::engine {

class MainThread {
public:
    /// Thread-safe; the call runs on the main loop in the first phase of the next frame.
    static void Post(std::function<void()> call);
    /// Runs every call posted so far, in order; the engine does this once per frame.
    static void Drain();
    /// Called first in every Drain, in the order added: a worker that answers by the game clock is
    /// waited for there, so that what it owes this frame is posted in time. Returns the number
    /// that removes it. Main thread only.
    static int AddDeliveryWait(std::function<void()> wait);
    static void RemoveDeliveryWait(int id);
    /// Forgets calls nobody will run (a new engine starts with an empty queue).
    static void Clear();
};

}  // namespace zen::engine
