#include "platform/render/GlCallCounter.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cassert>
#include <string>

#include "platform/render/RenderError.h"

namespace zen::render {

namespace {

GlCallCounts counts;
bool counting = false;

// The driver's own functions, called by the stand-ins below.
struct Driver {
    decltype(epoxy_glDrawArrays) drawArrays;
    decltype(epoxy_glDrawElements) drawElements;
    decltype(epoxy_glDrawArraysInstanced) drawArraysInstanced;
    decltype(epoxy_glDrawElementsInstanced) drawElementsInstanced;
    decltype(epoxy_glDrawRangeElements) drawRangeElements;
    decltype(epoxy_glBufferData) bufferData;
    decltype(epoxy_glBufferSubData) bufferSubData;
    decltype(epoxy_glMapBufferRange) mapBufferRange;
    decltype(epoxy_glGenBuffers) genBuffers;
    decltype(epoxy_glGenTextures) genTextures;
    decltype(epoxy_glTexImage2D) texImage2D;
    decltype(epoxy_glTexSubImage2D) texSubImage2D;
    decltype(epoxy_glReadPixels) readPixels;
    decltype(epoxy_glFinish) finish;
} driver;

/// Bytes of a rectangle of pixels as GL reads them from memory (byte channels or packed texels).
std::size_t PixelBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) {
    const std::size_t channels = format == GL_RGBA || format == GL_BGRA ? 4 : format == GL_RGB ? 3 : format == GL_RG ? 2 : 1;
    const std::size_t size = type == GL_UNSIGNED_BYTE ? channels : type == GL_FLOAT ? channels * 4 : 2;
    return std::size_t(width) * std::size_t(height) * size;
}

void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++counts.drawCalls;
    driver.drawArrays(mode, first, count);
}
void GLAPIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++counts.drawCalls;
    driver.drawElements(mode, count, type, indices);
}
// Counts as one draw call however many instances it draws, since it is the calls that are counted
// and not the geometry.
void GLAPIENTRY DrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    ++counts.drawCalls;
    driver.drawArraysInstanced(mode, first, count, instances);
}
void GLAPIENTRY DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                      GLsizei instances) {
    ++counts.drawCalls;
    driver.drawElementsInstanced(mode, count, type, indices, instances);
}
void GLAPIENTRY DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                  const void* indices) {
    ++counts.drawCalls;
    driver.drawRangeElements(mode, start, end, count, type, indices);
}
// Gives the buffer a new store, so it counts as a buffer made in addition to the name that
// GenBuffers counted. Null data only reserves room and uploads nothing.
void GLAPIENTRY BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++counts.buffersMade;
    if (data) counts.bytesUploaded += std::size_t(size);
    driver.bufferData(target, size, data, usage);
}
void GLAPIENTRY BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    counts.bytesUploaded += std::size_t(size);
    driver.bufferSubData(target, offset, size, data);
}
// Counts the whole mapped range at once, as the later writes go straight to memory and cannot be
// seen here. A mapping for both reading and writing adds to both counts.
void* GLAPIENTRY MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) {
    if (access & GL_MAP_READ_BIT) ++counts.readBacks;
    if (access & GL_MAP_WRITE_BIT) counts.bytesUploaded += std::size_t(length);
    return driver.mapBufferRange(target, offset, length, access);
}
void GLAPIENTRY GenBuffers(GLsizei n, GLuint* names) {
    counts.buffersMade += n;
    driver.genBuffers(n, names);
}
void GLAPIENTRY GenTextures(GLsizei n, GLuint* names) {
    counts.texturesMade += n;
    driver.genTextures(n, names);
}
// Each call counts as a texture made, so every mip level and every respecification adds one. Null
// pixels reserve the storage without an upload.
void GLAPIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const void* pixels) {
    ++counts.texturesMade;
    if (pixels) counts.bytesUploaded += PixelBytes(width, height, format, type);
    driver.texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void GLAPIENTRY TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, const void* pixels) {
    counts.bytesUploaded += PixelBytes(width, height, format, type);
    driver.texSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
// Counts a read into a pixel buffer just like one into memory; mapping that buffer for reading
// afterwards counts again.
void GLAPIENTRY ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           void* pixels) {
    ++counts.readBacks;
    driver.readPixels(x, y, width, height, format, type, pixels);
}
void GLAPIENTRY Finish() {
    ++counts.finishes;
    driver.finish();
}

}  // namespace

GlCallCounter::GlCallCounter() {
    assert(!counting);
    const auto hook = [this](auto& dispatch, auto& real, auto standIn, const char* name) {
        real = reinterpret_cast<std::remove_reference_t<decltype(real)>>(SDL_GL_GetProcAddress(name));
        if (!real) throw RenderError(std::string("the GL call counter: the driver gives no ") + name);
        // Saves the old pointer by value before it is replaced, and the dispatch variable by
        // reference, which is global and so outlives this constructor.
        restore_.push_back([&dispatch, previous = dispatch] { dispatch = previous; });
        dispatch = standIn;
    };
    try {
        hook(epoxy_glDrawArrays, driver.drawArrays, &DrawArrays, "glDrawArrays");
        hook(epoxy_glDrawElements, driver.drawElements, &DrawElements, "glDrawElements");
        hook(epoxy_glDrawArraysInstanced, driver.drawArraysInstanced, &DrawArraysInstanced, "glDrawArraysInstanced");
        hook(epoxy_glDrawElementsInstanced, driver.drawElementsInstanced, &DrawElementsInstanced,
             "glDrawElementsInstanced");
        hook(epoxy_glDrawRangeElements, driver.drawRangeElements, &DrawRangeElements, "glDrawRangeElements");
        hook(epoxy_glBufferData, driver.bufferData, &BufferData, "glBufferData");
        hook(epoxy_glBufferSubData, driver.bufferSubData, &BufferSubData, "glBufferSubData");
        hook(epoxy_glMapBufferRange, driver.mapBufferRange, &MapBufferRange, "glMapBufferRange");
        hook(epoxy_glGenBuffers, driver.genBuffers, &GenBuffers, "glGenBuffers");
        hook(epoxy_glGenTextures, driver.genTextures, &GenTextures, "glGenTextures");
        hook(epoxy_glTexImage2D, driver.texImage2D, &TexImage2D, "glTexImage2D");
        hook(epoxy_glTexSubImage2D, driver.texSubImage2D, &TexSubImage2D, "glTexSubImage2D");
        hook(epoxy_glReadPixels, driver.readPixels, &ReadPixels, "glReadPixels");
        hook(epoxy_glFinish, driver.finish, &Finish, "glFinish");
    } catch (...) {
        for (const auto& undo : restore_) undo();
        throw;
    }
    // Set only once every hook is in place, so a failed attempt does not block the next one.
    counting = true;
    Reset();
}

// Each undo touches a pointer of its own, so their order does not matter.
GlCallCounter::~GlCallCounter() {
    for (const auto& undo : restore_) undo();
    counting = false;
}

// Returns a copy, which later calls do not change. The qualifier is needed because the method's
// own name hides the variable.
GlCallCounts GlCallCounter::counts() const { return render::counts; }

void GlCallCounter::Reset() { render::counts = {}; }

}  // namespace zen::render
