#pragma once
// The OpenGL the renderer draws with: desktop OpenGL 3.3 through libepoxy, or
// the browser's WebGL2 (OpenGL ES 3.0). The renderer's shaders are written
// once, for GLSL 3.30; ShaderPrologue() gives the lines that take the place
// of their `#version` line on the running kind of OpenGL.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace lc::gl {

#ifdef __EMSCRIPTEN__
// WebGL2 is OpenGL ES 3.0, which does all the renderer asks.
inline bool VersionEnough() { return true; }
inline int Version() { return 30; }
inline const char* ShaderPrologue() {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}
inline void NoColourBuffer() {
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}
#else
inline int Version() { return epoxy_gl_version(); }
inline bool VersionEnough() { return Version() >= 33; }
inline const char* ShaderPrologue() { return "#version 330 core\n"; }
inline void NoColourBuffer() {
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}
#endif

}  // namespace lc::gl
