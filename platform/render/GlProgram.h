#pragma once
// A linked shader program of the current GL context (desktop or ES, whichever it is).
#include <string_view>

#include "platform/render/Shaders.h"

namespace zen::render {

class GlProgram {
public:
    /// Compiles and links with `defines` ("#define TEXTURED\n") before the bodies; throws
    /// RenderError with the shader's name and the compiler's log.
    explicit GlProgram(const ShaderSource& source, std::string_view defines = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    /// The location of a uniform; -1 (which GL ignores) when the program has none by that name.
    [[nodiscard]] int Location(const char* uniform) const;

private:
    unsigned int id_ = 0;
};

}  // namespace zen::render
