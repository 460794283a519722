#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/loop/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderError.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapHandler.h"
#include "platform/ui/TextLabel.h"

namespace lc {

namespace {

// Fitted to the floor the camera sees within the light's shadow distance, a
// texel covers about two pixels round the player at 540 x 960, which the
// linear compare filter blends into a soft edge. Twice the size costs a
// software rasteriser a third more time a frame.
constexpr int kShadowSize = ShadowFit::kMapSize;
// Samples a pixel of the frame where the driver offers multisampling.
constexpr int kWantedSamples = 4;
// How far along the sun's rays a surface may sit behind the depth the map
// holds and still count as lit, for surfaces facing the sun (twice that for
// those at a grazing angle). The map holds the faces turned away from the
// sun, so a lit face never meets its own depth there and the margin only
// covers rounding (the map's depth steps by microns): a wider one lifts a
// shadow off the foot of whatever casts it. At a centimetre the floor just
// beside a kerb's shaded face, where the map holds the kerb's underside at
// the floor's own depth, read as lit for a sliver under a pixel wide, a
// light dashed line wherever the face's edge stepped from pixel to pixel.
constexpr float kShadowBiasMetres = 0.0005f;
// Floats per mesh instance: model matrix, normal matrix columns, colour.
constexpr int kInstanceFloats = 16 + 9 + 4;

// Light is worked out per vertex (flat-coloured primitives look the same)
// and only the shadow is looked up per pixel: the software rasteriser pays
// for every instruction of every pixel.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowBias;
uniform vec3 uEye;
out vec3 vAmbient;
out vec3 vDirect;
out float vAlpha;
out vec3 vShadowPos;
out float vEyeDistance;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float facing = max(dot(n, -uLightDir), 0.0);
    // A little more light from the sky than from the floor keeps the
    // shapes readable on their shaded sides.
    vAmbient = iColor.rgb * uAmbient * (0.85 + 0.15 * n.y);
    vDirect = iColor.rgb * uLightColor * facing;
    vAlpha = iColor.a;
    vec4 light = uLightViewProj * world;
    vShadowPos = light.xyz / light.w * 0.5 + 0.5;
    vShadowPos.z -= uShadowBias * (2.0 - facing);
    vEyeDistance = distance(world.xyz, uEye);
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vAmbient;
in vec3 vDirect;
in float vAlpha;
in vec3 vShadowPos;
in float vEyeDistance;
uniform float uShadowStrength;
uniform float uShadowFar;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;
#ifdef COPY_TO_FRAME
// With the edge filter, the frame as well: the filter then writes only the
// blocks where an edge lies.
layout(location = 1) out vec4 frameColor;
#endif
void main() {
    // One lookup: the linear compare filter blends four texels, a soft edge
    // about a pixel wide at this map's size. The map's rim reads as lit.
    float shade = texture(uShadowMap, vShadowPos);
    // Shadows fade out before the end of the map rather than stop at a line.
    float reach = clamp((uShadowFar - vEyeDistance) / (0.25 * uShadowFar), 0.0, 1.0);
    float lit = 1.0 - uShadowStrength * reach * (1.0 - shade);
    fragColor = vec4(vAmbient + vDirect * lit, vAlpha);
#ifdef COPY_TO_FRAME
    frameColor = fragColor;
#endif
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* kBatchVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kBatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uSprites;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vMode < 0.5) {
        c = texture(uSprites, vUv) * vColor;
    } else {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.002);
        float inner = smoothstep(0.5 - w, 0.5 + w, d);
        if (vMode < 1.5) {
            c = vec4(vColor.rgb, vColor.a * inner);
        } else {
            float outer = smoothstep(0.36 - w, 0.36 + w, d);
            c = vec4(mix(vec3(0.08), vColor.rgb, inner), vColor.a * outer);
        }
    }
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// The scene's edges smoothed after it is drawn, where multisampling costs too
// much (only in the blocks of the frame where EdgeBlocks finds an edge): a pixel that steps in brightness against its four neighbours is
// mixed with the neighbour across the step, more the more it stands out from
// their mean, which tells how much of it the shape would cover; along a
// stair-stepped edge that share changes from pixel to pixel, so the steps
// fade into a slope. Five plain lookups a pixel and no branch: a software
// rasteriser runs both sides of a branch and pays for every lookup.
const char* kEdgeVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
uniform vec2 uFrameSize;
void main() { gl_Position = vec4(aPixel / uFrameSize * 2.0 - 1.0, 0.0, 1.0); }
)";

const char* kEdgeFragment = R"(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // Neighbours past the frame's edge read as its edge pixels.
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(uScene, 0));
    vec4 m4 = texture(uScene, uv);
    vec4 n4 = textureOffset(uScene, uv, ivec2(0, 1)), s4 = textureOffset(uScene, uv, ivec2(0, -1));
    vec4 e4 = textureOffset(uScene, uv, ivec2(1, 0)), w4 = textureOffset(uScene, uv, ivec2(-1, 0));
    vec3 m = m4.rgb, n = n4.rgb, s = s4.rgb, e = e4.rgb, w = w4.rgb;
    float lm = Luma(m), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
    float low = min(lm, min(min(ln, ls), min(le, lw)));
    float high = max(lm, max(max(ln, ls), max(le, lw)));
    float contrast = high - low;
    float cover = clamp(abs(0.25 * (ln + ls + le + lw) - lm) / max(contrast, 1e-4), 0.0, 1.0);
    // The step runs across the screen when brightness changes most upwards.
    bool acrossScreen = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec4 other = acrossScreen ? (abs(ln - lm) >= abs(ls - lm) ? n4 : s4) : (abs(le - lm) >= abs(lw - lm) ? e4 : w4);
    // Faint steps (shading across a face) are left as they are.
    float edge = step(max(0.04, high * 0.125), contrast);
    fragColor = vec4(mix(m, other.rgb, edge * 0.75 * cover), 1.0);
}
)";

// Software rasterisers shade every sample of a multisampled frame: four
// samples cost four frames, which a phone-sized window on two threads cannot
// pay. They take the samples only when LANCAFE_MSAA asks for them.
bool SoftwareRasteriser() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("SwiftShader") != std::string::npos;
}

// Without samples the edge filter above smooths the frame, for two fifths
// more work a frame (a busy cafe on two threads, where frames wait on the
// pass, loses up to half its frames a second): on Mesa's rasterisers unless
// LANCAFE_EDGE_FILTER=0 turns it off. The browser's SwiftShader, which runs
// only in testing (a phone's browser multisamples), draws plain edges unless
// LANCAFE_EDGE_FILTER=1 asks for the filter.
bool EdgeFilterWanted() {
    const char* wanted = std::getenv("LANCAFE_EDGE_FILTER");
    if (wanted && std::string(wanted) == "0") return false;
    if (wanted && std::string(wanted) == "1") return true;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return !(renderer && std::string(renderer).find("SwiftShader") != std::string::npos);
}

// A compiled shader of `type`; throws DisplayError with the driver's log on
// one line, which names the line of the source that it refuses.
GLuint Compile(GLenum type, const char* source, const char* defines = "") {
    const GLuint shader = glCreateShader(type);
    // The sources' own `#version` line gives way to the running OpenGL's.
    const char* body = std::strchr(source, '\n');
    const char* parts[] = {gl::ShaderPrologue(), defines, body ? body + 1 : source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    for (char* c = log; *c; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    throw DisplayError(std::string("the ") + stage + " shader does not compile on this OpenGL driver: " + log);
}

// A linked program of two shader sources; throws DisplayError.
GLuint Program(const char* vs, const char* fs, const char* fragmentDefines = "") {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = 0;
    try {
        f = Compile(GL_FRAGMENT_SHADER, fs, fragmentDefines);
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    for (char* c = log; *c; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';
    throw DisplayError(std::string("the shader program does not link on this OpenGL driver: ") + log);
}

// Uploads `bytes` into a stream buffer, growing it when needed.
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The halved levels below level 0, each pixel the rounded mean of the four
// above it, made here rather than by glGenerateMipmap: Mesa's software
// rasteriser builds a shader for that, some tens of milliseconds at start-up.
void UploadSmallerLevels(int w, int h, int channels, const std::uint8_t* pixels) {
    const GLenum format = channels == 4 ? GL_RGBA : GL_RED;
    std::vector<std::uint8_t> above(pixels, pixels + static_cast<std::size_t>(w) * h * channels), below;
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int bw = std::max(w / 2, 1), bh = std::max(h / 2, 1);
        below.assign(static_cast<std::size_t>(bw) * bh * channels, 0);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int c = 0; c < channels; ++c) {
                    const auto at = [&](int px, int py) {
                        return above[(static_cast<std::size_t>(py) * w + px) * channels + c];
                    };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    below[(static_cast<std::size_t>(y) * bw + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        glTexImage2D(GL_TEXTURE_2D, level, channels == 4 ? GL_RGBA8 : GL_R8, bw, bh, 0, format, GL_UNSIGNED_BYTE,
                     below.data());
        above.swap(below);
        w = bw;
        h = bh;
    }
}

GLuint Texture(int w, int h, GLenum internal, GLenum format, const void* pixels, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) UploadSmallerLevels(w, h, format == GL_RGBA ? 4 : 1, static_cast<const std::uint8_t*>(pixels));
    return t;
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

namespace {

// A primitive's triangles on the GPU and the buffer of its instances.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    std::size_t instanceCapacity = 0;
    GLsizei indexCount = 0;
};

}  // namespace

struct GlRenderer::Gpu {
    GLuint meshProgram = 0, shadowProgram = 0, batchProgram = 0, edgeProgram = 0;
    using Mesh = GpuMesh;
    std::array<Mesh, kPrimitiveTypeCount> meshes;
    // The same shapes with fewer sides, for the shadow map; they read the
    // instances of `meshes`.
    std::array<Mesh, kPrimitiveTypeCount> casters;
    GLuint batchVao = 0, batchBuffer = 0;
    std::size_t batchCapacity = 0;
    GLuint spriteTexture = 0, fontTexture = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    // The multisampled frame that is drawn into and then resolved onto the
    // readable one; none when the driver offers no multisampling.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0, samples = 0;
    // Without samples on a software rasteriser: the scene is drawn here and
    // goes through the edge filter onto the readable frame.
    bool edgeFilter = false;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, edgeVao = 0, edgeBuffer = 0;
    // The frame the filter writes into: the scene as drawn (its second
    // colour), the scene's depth for the labels and sprites that go on
    // after the filter, which would blur them.
    GLuint filteredFbo = 0, filteredColor = 0;
    std::size_t edgeCapacity = 0;
    int sceneWidth = 0, sceneHeight = 0;
    // Where the last frame was left: 0 (the window's), frameFbo or filteredFbo.
    GLuint shownFbo = 0;
    bool rendered = false;
    // Uniform places.
    GLint meshViewProj = -1, meshLightViewProj = -1, meshLightDir = -1, meshLightColor = -1, meshAmbient = -1,
          meshShadowStrength = -1, meshShadowBias = -1, meshShadowMap = -1, meshEye = -1, meshShadowFar = -1;
    GLint shadowLightViewProj = -1;
    GLint batchMvp = -1, batchSprites = -1, batchFont = -1;
    GLint edgeScene = -1, edgeFrameSize = -1;

    ~Gpu() {
        glDeleteProgram(meshProgram);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(batchProgram);
        glDeleteProgram(edgeProgram);
        glDeleteVertexArrays(1, &edgeVao);
        glDeleteBuffers(1, &edgeBuffer);
        glDeleteTextures(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &filteredColor);
        glDeleteFramebuffers(1, &filteredFbo);
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            const GLuint buffers[] = {m.vertices, m.indices, m.instances};
            glDeleteBuffers(3, buffers);
        }
        for (Mesh& m : casters) {
            glDeleteVertexArrays(1, &m.vao);
            const GLuint buffers[] = {m.vertices, m.indices};
            glDeleteBuffers(2, buffers);
        }
        glDeleteVertexArrays(1, &batchVao);
        glDeleteBuffers(1, &batchBuffer);
        const GLuint textures[] = {spriteTexture, fontTexture, shadowTexture, frameColor};
        glDeleteTextures(4, textures);
        const GLuint renderbuffers[] = {frameDepth, msaaColor, msaaDepth};
        glDeleteRenderbuffers(3, renderbuffers);
        const GLuint fbos[] = {shadowFbo, frameFbo, msaaFbo};
        glDeleteFramebuffers(3, fbos);
    }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

namespace {

// Gives the frame buffer `fbo` (made on first use, with its two parts) a
// colour texture read with `filter` and a depth buffer, `width` by
// `height`; true when the driver can draw into it.
bool ColourAndDepthTarget(GLuint& fbo, GLuint& colour, GLuint& depth, int width, int height, GLint filter) {
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colour);
        glGenRenderbuffers(1, &depth);
    }
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Points the instance attributes of a mesh's vertex array at `first`.
void InstanceAttributes(std::size_t first) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const auto at = [&](int floats) {
        return reinterpret_cast<const void*>((first * kInstanceFloats + floats) * sizeof(float));
    };
    for (int c = 0; c < 4; ++c) glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(4 * c));
    for (int c = 0; c < 3; ++c) glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + 3 * c));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(25));
}

// Gives `m` a vertex array of `src`'s triangles that reads its instances
// from the buffer `instances`.
void UploadMesh(GpuMesh& m, const PrimitiveMesh& src, GLuint instances) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(src.vertices.size() * sizeof(MeshVertex)), src.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(src.indices.size() * sizeof(std::uint16_t)),
                 src.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(src.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (int a = 2; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    InstanceAttributes(0);
    glBindVertexArray(0);
}

}  // namespace

void GlRenderer::Init(const std::string& fontPath) {
    if (!(fontPath == TextAtlas::kDefaultFont && font_.LoadBaked())) {
        try {
            font_.Load(fontPath);
        } catch (const FontError& e) {
            throw DisplayError(e.what());  // nothing can be drawn without it
        }
    }
    if (!gl::VersionEnough()) {
        throw DisplayError("OpenGL 3.3 is needed, the driver offers " + std::to_string(gl::Version() / 10) + "." +
                           std::to_string(gl::Version() % 10));
    }
    gpu_ = std::make_unique<Gpu>();
    Gpu& g = *gpu_;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    g.samples = maxSamples >= 2 ? std::min(kWantedSamples, static_cast<int>(maxSamples)) : 0;
    if (SoftwareRasteriser() && !std::getenv("LANCAFE_MSAA")) {
        g.samples = 0;
        g.edgeFilter = EdgeFilterWanted();
    }
    g.meshProgram = Program(kMeshVertex, kMeshFragment, g.edgeFilter ? "#define COPY_TO_FRAME\n" : "");
    g.shadowProgram = Program(kShadowVertex, kShadowFragment);
    g.batchProgram = Program(kBatchVertex, kBatchFragment);
    g.meshViewProj = glGetUniformLocation(g.meshProgram, "uViewProj");
    g.meshLightViewProj = glGetUniformLocation(g.meshProgram, "uLightViewProj");
    g.meshLightDir = glGetUniformLocation(g.meshProgram, "uLightDir");
    g.meshLightColor = glGetUniformLocation(g.meshProgram, "uLightColor");
    g.meshAmbient = glGetUniformLocation(g.meshProgram, "uAmbient");
    g.meshShadowStrength = glGetUniformLocation(g.meshProgram, "uShadowStrength");
    g.meshShadowBias = glGetUniformLocation(g.meshProgram, "uShadowBias");
    g.meshShadowMap = glGetUniformLocation(g.meshProgram, "uShadowMap");
    g.meshEye = glGetUniformLocation(g.meshProgram, "uEye");
    g.meshShadowFar = glGetUniformLocation(g.meshProgram, "uShadowFar");
    if (g.edgeFilter) {
        g.edgeProgram = Program(kEdgeVertex, kEdgeFragment);
        g.edgeScene = glGetUniformLocation(g.edgeProgram, "uScene");
        g.edgeFrameSize = glGetUniformLocation(g.edgeProgram, "uFrameSize");
        glGenVertexArrays(1, &g.edgeVao);
        glBindVertexArray(g.edgeVao);
        glGenBuffers(1, &g.edgeBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, g.edgeBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
        glBindVertexArray(0);
    }
    g.shadowLightViewProj = glGetUniformLocation(g.shadowProgram, "uLightViewProj");
    g.batchMvp = glGetUniformLocation(g.batchProgram, "uMvp");
    g.batchSprites = glGetUniformLocation(g.batchProgram, "uSprites");
    g.batchFont = glGetUniformLocation(g.batchProgram, "uFont");

    for (int k = 0; k < kPrimitiveTypeCount; ++k) {
        const auto type = static_cast<PrimitiveType>(k);
        Gpu::Mesh& m = g.meshes[k];
        glGenBuffers(1, &m.instances);
        UploadMesh(m, PrimitiveMesh::Build(type), m.instances);
        UploadMesh(g.casters[k], PrimitiveMesh::BuildCaster(type), m.instances);
    }

    glGenVertexArrays(1, &g.batchVao);
    glBindVertexArray(g.batchVao);
    glGenBuffers(1, &g.batchBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.batchBuffer);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(BatchVertex, mode)));
    glBindVertexArray(0);

    g.spriteTexture = Texture(sprites_.width(), sprites_.height(), GL_RGBA8, GL_RGBA, sprites_.pixels().data(), true);
    g.fontTexture = Texture(font_.width(), font_.height(), GL_R8, GL_RED, font_.pixels().data(), false);

    glGenTextures(1, &g.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past the map's edge its outermost texels stretch outwards; they are
    // kept at the far depth, so nothing out there is in shadow. A border
    // colour would do the same at a cost on every lookup of a software
    // rasteriser, and OpenGL ES has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTexture, 0);
    gl::NoColourBuffer();
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw DisplayError("the OpenGL driver cannot draw into a depth texture (the shadow map's frame buffer is "
                           "not complete)");
}

void GlRenderer::EnsureMultisampled(int width, int height) {
    Gpu& g = *gpu_;
    if (g.samples == 0 || (g.msaaFbo && g.msaaWidth == width && g.msaaHeight == height)) return;
    if (!g.msaaFbo) {
        glGenFramebuffers(1, &g.msaaFbo);
        glGenRenderbuffers(1, &g.msaaColor);
        glGenRenderbuffers(1, &g.msaaDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, g.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, g.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.msaaDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // A driver that lists samples it cannot draw: plain edges, not a black frame.
        g.samples = 0;
        return;
    }
    g.msaaWidth = width;
    g.msaaHeight = height;
}

void GlRenderer::EnsureScene(int width, int height) {
    Gpu& g = *gpu_;
    if (!g.edgeFilter || (g.sceneFbo && g.sceneWidth == width && g.sceneHeight == height)) return;
    bool complete = ColourAndDepthTarget(g.sceneFbo, g.sceneColor, g.sceneDepth, width, height, GL_NEAREST);
    if (!g.filteredFbo) {
        glGenFramebuffers(1, &g.filteredFbo);
        glGenTextures(1, &g.filteredColor);
    }
    glBindTexture(GL_TEXTURE_2D, g.filteredColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, g.filteredColor, 0);
    const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, g.filteredFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.filteredColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.sceneDepth);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        g.edgeFilter = false;  // plain edges, not a black frame
        return;
    }
    g.sceneWidth = width;
    g.sceneHeight = height;
}

void GlRenderer::FilterEdges(int width, int height) {
    Gpu& g = *gpu_;
    edgeBlocks_.Runs(edgeRuns_, flatRuns_);
    stats_.edgeBlocks = edgeBlocks_.MarkedCount();
    stats_.blocks = static_cast<std::size_t>(edgeBlocks_.columns()) * static_cast<std::size_t>(edgeBlocks_.rows());
    glBindFramebuffer(GL_FRAMEBUFFER, g.filteredFbo);
    if (edgeRuns_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(g.edgeProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.sceneColor);
    glUniform1i(g.edgeScene, 0);
    const float size[2] = {static_cast<float>(width), static_cast<float>(height)};
    glUniform2fv(g.edgeFrameSize, 1, size);
    glBindVertexArray(g.edgeVao);
    Stream(GL_ARRAY_BUFFER, g.edgeBuffer, g.edgeCapacity, edgeRuns_.data(), edgeRuns_.size() * sizeof(Vec2));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(edgeRuns_.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
}

void GlRenderer::EnsureTarget(int width, int height) {
    Gpu& g = *gpu_;
    if (g.frameFbo && g.frameWidth == width && g.frameHeight == height) return;
    ColourAndDepthTarget(g.frameFbo, g.frameColor, g.frameDepth, width, height, GL_NEAREST);
    g.frameWidth = width;
    g.frameHeight = height;
    g.rendered = false;
}

void GlRenderer::Render(World& world, int width, int height) {
    Gpu& g = *gpu_;
    stats_ = {};
    width = std::max(width, 1);
    height = std::max(height, 1);
    EnsureMultisampled(width, height);
    EnsureScene(width, height);
    const bool filtering = !g.samples && g.edgeFilter;
    if (!direct_ && !filtering) EnsureTarget(width, height);
    const GLuint resolved = direct_ ? 0 : g.frameFbo;
    const GLuint target = g.samples ? g.msaaFbo : filtering ? g.sceneFbo : resolved;
    // A filtered frame stays in the filter's frame buffer, which screenshots
    // read; only a window's is copied on (an offscreen surface shows nothing).
    g.shownFbo = filtering ? g.filteredFbo : resolved;
    stats_.samples = g.samples;
    stats_.edgeFilter = g.edgeFilter;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    Camera* camera = Camera::main(world);
    const double now = world.clock().unscaledTime;
    const float realStep = lastFrameTime_ >= 0 ? static_cast<float>(std::max(0.0, now - lastFrameTime_)) : 0.0f;
    lastFrameTime_ = now;
    scene_.Collect(world.scene(), camera, world.clock().time, realStep);
    stats_.meshes = scene_.meshCount();

    const Light* light = scene_.light();
    // With no light in the scene: the usual editor's default sun.
    lightDir_ = glm::normalize(light ? light->direction() : Forward(EulerToQuat(Vec3(50, -30, 0))));
    const Color lc = light ? light->color : Color{1.0f, 0.96f, 0.9f, 1};
    const float intensity = light ? light->intensity : 1.0f;
    lightColor_ = Vec3(lc.r, lc.g, lc.b) * intensity;
    const Color amb = light ? light->ambient : Color{0.45f, 0.46f, 0.5f, 1};
    ambient_ = Vec3(amb.r, amb.g, amb.b);
    shadowStrength_ = light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.6f;
    const bool shadows = camera && (!light || light->shadows) && shadowStrength_ > 0;

    UploadInstances();
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the mirrored view turns outward faces clockwise
    Mat4 lightViewProj(1.0f);
    shadowFar_ = light ? light->shadowDistance : 40.0f;
    if (shadows) {
        lightViewProj = ShadowFit::LightViewProjection(*camera, aspect, lightDir_, shadowFar_);
        if (ShadowsMoved(lightViewProj)) DrawShadows(lightViewProj);
    } else {
        shadowKey_.clear();
    }
    if (camera) eye_ = camera->transform().position();

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    edgeBlocks_.Reset(width, height);
    const Color bg = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.12f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const Mat4 viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawMeshes(viewProj, lightViewProj, shadows, false);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawMeshes(viewProj, lightViewProj, shadows, true);
        // Labels and sprites are smooth already, and text the filter
        // touches blurs: they go on after it, hidden where the scene's
        // depth says so.
        if (filtering) {
            edgeBlocks_.MarkPrimitives(scene_.meshes(), viewProj, shadows ? &lightDir_ : nullptr);
            FilterEdges(width, height);
            glEnable(GL_BLEND);
        }
        BuildFlats(*camera);
        glDisable(GL_CULL_FACE);
        DrawBatch(flats_, viewProj, true);
        stats_.flatVertices = flats_.vertices().size();
    } else if (filtering) {
        FilterEdges(width, height);
    }

    // The interface goes on after the samples are resolved: its text and
    // pictures are smooth already.
    if (g.samples) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    BuildInterface(world);
    DrawBatch(overlay_, glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f, 10000.0f),
              false);
    stats_.interfaceVertices = overlay_.vertices().size();
    glDepthMask(GL_TRUE);

    if (!direct_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.shownFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame goes to the driver now, not when the next one needs its
    // buffers: an offscreen surface's swap sends nothing, and a software
    // rasteriser left holding a frame draws it at greater cost.
    glFlush();
    g.frameWidth = width;
    g.frameHeight = height;
    g.rendered = true;
}

bool GlRenderer::ShadowsMoved(const Mat4& lightViewProj) {
    // The light's view and every caster's place: when none of them changed,
    // the map drawn last frame still holds.
    shadowScratch_.assign(&lightViewProj[0][0], &lightViewProj[0][0] + 16);
    for (const MeshBatch& b : scene_.meshes()) {
        shadowScratch_.push_back(static_cast<float>(b.casters));
        for (std::size_t i = 0; i < b.casters; ++i)
            shadowScratch_.insert(shadowScratch_.end(), &b.instances[i].model[0][0], &b.instances[i].model[0][0] + 16);
    }
    if (shadowScratch_ == shadowKey_) return false;
    shadowKey_.swap(shadowScratch_);
    return true;
}

void GlRenderer::UploadInstances() {
    Gpu& g = *gpu_;
    const auto& batches = scene_.meshes();
    for (int k = 0; k < kPrimitiveTypeCount; ++k) {
        const MeshBatch& b = batches[k];
        Gpu::Mesh& m = g.meshes[k];
        instanceScratch_.resize(b.instances.size() * kInstanceFloats);
        float* out = instanceScratch_.data();
        for (const MeshInstance& inst : b.instances) {
            std::memcpy(out, &inst.model[0][0], 16 * sizeof(float));
            std::memcpy(out + 16, &inst.normal[0][0], 9 * sizeof(float));
            const float color[4] = {inst.color.r, inst.color.g, inst.color.b, inst.color.a};
            std::memcpy(out + 25, color, sizeof color);
            out += kInstanceFloats;
        }
        glBindVertexArray(m.vao);
        Stream(GL_ARRAY_BUFFER, m.instances, m.instanceCapacity, instanceScratch_.data(),
               instanceScratch_.size() * sizeof(float));
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawShadows(const Mat4& lightViewProj) {
    Gpu& g = *gpu_;
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Faces turned away from the light cast the same shadow as the lit ones,
    // without acne on the lit side and without filling the map with the
    // floor. The light's view is not mirrored, so lit faces wind
    // counter-clockwise here.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_SCISSOR_TEST);  // the outermost texels stay at the far depth
    glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
    glUseProgram(g.shadowProgram);
    glUniformMatrix4fv(g.shadowLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    const auto& batches = scene_.meshes();
    for (int k = 0; k < kPrimitiveTypeCount; ++k) {
        const MeshBatch& b = batches[k];
        if (b.casters == 0) continue;
        const Gpu::Mesh& m = g.casters[k];
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.casters));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

void GlRenderer::DrawMeshes(const Mat4& viewProj, const Mat4& lightViewProj, bool shadows, bool seeThrough) {
    Gpu& g = *gpu_;
    glUseProgram(g.meshProgram);
    glUniformMatrix4fv(g.meshViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(g.meshLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    glUniform3fv(g.meshLightDir, 1, &lightDir_.x);
    glUniform3fv(g.meshLightColor, 1, &lightColor_.x);
    glUniform3fv(g.meshAmbient, 1, &ambient_.x);
    glUniform1f(g.meshShadowStrength, shadows ? shadowStrength_ : 0.0f);
    // The map's depth runs from 0 to 1 over the light box's depth, whose
    // length in metres is two over the length of the projection's z row.
    const float depthPerMetre =
        0.5f * glm::length(Vec3(lightViewProj[0][2], lightViewProj[1][2], lightViewProj[2][2]));
    glUniform1f(g.meshShadowBias, kShadowBiasMetres * depthPerMetre);
    glUniform3fv(g.meshEye, 1, &eye_.x);
    glUniform1f(g.meshShadowFar, std::max(shadowFar_, 0.1f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glUniform1i(g.meshShadowMap, 0);
    const auto& batches = scene_.meshes();
    for (int k = 0; k < kPrimitiveTypeCount; ++k) {
        const MeshBatch& b = batches[k];
        const Gpu::Mesh& m = g.meshes[k];
        const std::size_t first = seeThrough ? b.opaque : 0;
        const std::size_t count = seeThrough ? b.instances.size() - b.opaque : b.opaque;
        if (count == 0) continue;
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        if (first) InstanceAttributes(first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
        if (first) InstanceAttributes(0);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

void GlRenderer::BuildFlats(const Camera& camera) {
    flats_.Clear();
    const Quat camRot = camera.transform().rotation();
    const Vec3 camRight = Right(camRot), camUp = Up(camRot), camBack = -Forward(camRot);
    const Mat4 facing(Vec4(camRight, 0), Vec4(camUp, 0), Vec4(camBack, 0), Vec4(0, 0, 0, 1));
    for (const FlatItem& item : scene_.flats()) {
        const Vec3 pos(item.world[3]);
        const float scaleX = glm::length(Vec3(item.world[0]));
        const float scaleY = glm::length(Vec3(item.world[1]));
        if (const auto* sr = dynamic_cast<const SpriteRenderer*>(item.component)) {
            const Mat4 plane = sr->faceCamera
                                   ? glm::translate(Mat4(1.0f), pos) * facing * glm::scale(Mat4(1.0f), Vec3(scaleX, scaleY, 1))
                                   : item.world;
            const PixelRect rect{-sr->size * 0.5f, sr->size};
            // A world sprite with an Image beside it shows that Image's fill
            // (a timer that sweeps round over a customer's head).
            if (const auto* fill = item.component->gameObject().GetComponent<Image>())
                flats_.Picture(plane, rect, sprites_.Find(sr->sprite.name), sr->color, fill->fillAmount,
                               fill->fillMethod);
            else
                flats_.Picture(plane, rect, sprites_.Find(sr->sprite.name), sr->color);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(item.component)) {
            const float k = TextLabel::kWorldUnitsPerPoint;
            const Mat4 plane = label->faceCamera
                                   ? glm::translate(Mat4(1.0f), pos) * facing * glm::scale(Mat4(1.0f), Vec3(scaleY * k, scaleY * k, 1))
                                   : item.world * glm::scale(Mat4(1.0f), Vec3(k, k, 1));
            flats_.Text(font_, plane, PixelRect{}, label->text, label->fontSize, label->alignment, label->color,
                        Batch2D::kOutlinedTextMode);
        } else if (const auto* burst = dynamic_cast<const ParticleBurst*>(item.component)) {
            const SpriteCell& cell = sprites_.Find(burst->sprite.name);
            const float age = burst->age();
            for (int i = 0; i < burst->count; ++i) {
                const ParticleBurst::Spark s = burst->SparkAt(i, age);
                Color c = burst->color;
                c.a *= s.alpha;
                const Mat4 plane = glm::translate(Mat4(1.0f), pos + s.offset * scaleY) * facing;
                const float half = s.size * scaleY * 0.5f;
                flats_.Picture(plane, PixelRect{Vec2(-half), Vec2(2 * half)}, cell, c);
            }
        }
    }
}

void GlRenderer::BuildInterface(World& world) {
    overlay_.Clear();
    world.System<InterfaceLayout>().Refresh();
    interface_.Collect(world.scene(), world.services().Get<Screen>());
    const TapHandler* taps = world.FindSystem<TapHandler>();
    const Button* held = taps ? taps->pressed() : nullptr;
    for (const InterfaceItem& item : interface_.items()) {
        if (item.image) {
            Color c = item.image->color;
            if (item.ownButton && !item.ownButton->interactable) c = Times(c, item.ownButton->disabledColor);
            else if (item.ownButton && item.ownButton == held) c = Times(c, item.ownButton->pressedColor);
            overlay_.Picture(item.world, item.rect, sprites_.Find(item.image->sprite.name), c, item.image->fillAmount,
                             item.image->fillMethod);
        }
        if (item.text)
            overlay_.Text(font_, item.world, item.rect, item.text->text, item.text->fontSize * item.scale,
                          item.text->alignment, item.text->color);
    }
}

void GlRenderer::DrawBatch(const Batch2D& batch, const Mat4& mvp, bool depthTest) {
    if (batch.vertices().empty()) return;
    Gpu& g = *gpu_;
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glUseProgram(g.batchProgram);
    glUniformMatrix4fv(g.batchMvp, 1, GL_FALSE, &mvp[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.spriteTexture);
    glUniform1i(g.batchSprites, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.fontTexture);
    glUniform1i(g.batchFont, 1);
    glBindVertexArray(g.batchVao);
    Stream(GL_ARRAY_BUFFER, g.batchBuffer, g.batchCapacity, batch.vertices().data(),
           batch.vertices().size() * sizeof(BatchVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices().size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

bool GlRenderer::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!gpu_ || !gpu_->rendered) return false;
    const Gpu& g = *gpu_;
    width = g.frameWidth;
    height = g.frameHeight;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.shownFbo);
    if (g.shownFbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return true;
}

}  // namespace lc
