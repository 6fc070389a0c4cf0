#pragma once
// Counts the GL calls that make a frame costly, for tests and benchmarks: while a counter lives it
// stands in front of libepoxy's dispatch for draws, uploads, the making of buffer and texture
// stores, read-backs and glFinish, and passes every call on to the driver. One at a time, on the
// thread whose context is current.
#include <cstddef>
#include <functional>
#include <vector>

namespace zen::render {

struct GlCallCounts {
    int drawCalls = 0;
    std::size_t bytesUploaded = 0;  ///< buffer data and texture pixels sent to GL
    int buffersMade = 0;            ///< buffer names made and buffer stores (re)specified
    int texturesMade = 0;           ///< texture names made and texture images (re)specified
    int readBacks = 0;              ///< glReadPixels, and buffers mapped for reading
    int finishes = 0;
};

class GlCallCounter {
public:
    /// Needs a current GL context; throws RenderError when the driver does not give a function.
    GlCallCounter();
    ~GlCallCounter();
    GlCallCounter(const GlCallCounter&) = delete;
    GlCallCounter& operator=(const GlCallCounter&) = delete;

    /// What was called since the counter began or was last reset.
    [[nodiscard]] GlCallCounts counts() const;
    void Reset();

private:
    std::vector<std::function<void()>> restore_;
};

}  // namespace zen::render
