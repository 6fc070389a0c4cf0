/*
 * Compiles a vertex and a fragment body, links them and owns the resulting program until
 * destruction. The constructor runs Compile for each stage and then links; a failed stage or link
 * throws with the driver's log after the GL objects made so far are deleted. The context must be
 * current for every call, destruction included.
 */
#include "platform/render/GlProgram.h"

#include <string>

#include "platform/render/Gl.h"
#include "platform/render/RenderError.h"

namespace zen::render {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminator in the length and gives 0 for no log, so at least one character is
    // kept for the call; trailing nulls and newlines are cut afterwards.
    std::string log(std::size_t(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, std::string_view body, const ShaderSource& source, std::string_view defines) {
    const std::string text = WithVersion(body, !IsDesktopGl(), defines);
    const char* pointer = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw RenderError(std::string(source.name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                          " shader: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const ShaderSource& source, std::string_view defines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, source.vertex, source, defines);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, source.fragment, source, defines);
    } catch (...) {
        // The vertex shader has no owning object, so a failing fragment stage must free it here.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and lives until the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    // A constructor that throws gets no destructor call, so the program is deleted here, after its
    // log is read.
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(id_, true);
        glDeleteProgram(id_);
        throw RenderError(std::string(source.name) + " program: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

}  // namespace zen::render
