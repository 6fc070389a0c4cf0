#pragma once
// The renderer could not start: a shader did not compile, a framebuffer is incomplete.
#include <stdexcept>

namespace zen::render {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zen::render
