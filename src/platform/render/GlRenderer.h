#pragma once
// Draws a World with OpenGL 3.3 core, multisampled where the driver offers
// it at a fair cost, else with its edges smoothed after drawing: the lit
// primitives with one shadow map, the scene's sprites, labels and sparks,
// then the interface on top.
// Each frame goes into an off-window frame buffer that stays readable for
// screenshots, and is then copied onto the window. Needs a current context;
// GL itself stays inside the source file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Batch2D.h"
#include "platform/render/EdgeBlocks.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAtlas.h"
#include "platform/ui/InterfaceWalk.h"

namespace lc {

class World;

struct FrameStats {
    int drawCalls = 0;
    std::size_t meshes = 0;
    std::size_t flatVertices = 0;
    std::size_t interfaceVertices = 0;
    int samples = 0;  // per pixel; 0 when the frame is not multisampled
    bool edgeFilter = false;  // edges smoothed after drawing, in place of samples
    // Of the frame's 8 x 8 pixel blocks, those the edge filter ran on.
    std::size_t edgeBlocks = 0, blocks = 0;
};

class GlRenderer {
public:
    GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Shaders, meshes, the sprite art and the font. Throws DisplayError, one
    // line, when the font cannot be read or the driver cannot run them.
    void Init(const std::string& fontPath);
    // Draw straight into the window's frame buffer (0) and read screenshots
    // back from it. Only for a single-buffered surface (offscreen), whose
    // picture stays after presenting; a window's frames go through a frame
    // buffer of the renderer's own, copied on at the end.
    void SetDirect(bool direct) { direct_ = direct; }
    // One frame of `world` at `width` x `height` pixels, left on the
    // window's frame buffer (0) for presenting.
    void Render(World& world, int width, int height);
    // The last frame, RGBA, top row first. False before the first frame.
    bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    const FrameStats& stats() const { return stats_; }

private:
    struct Gpu;
    void UploadInstances();
    // Whether the shadow map must be drawn again this frame.
    bool ShadowsMoved(const Mat4& lightViewProj);
    void DrawShadows(const Mat4& lightViewProj);
    void DrawMeshes(const Mat4& viewProj, const Mat4& lightViewProj, bool shadows, bool seeThrough);
    void BuildFlats(const class Camera& camera);
    void BuildInterface(World& world);
    void DrawBatch(const Batch2D& batch, const Mat4& mvp, bool depthTest);
    void EnsureTarget(int width, int height);
    void EnsureMultisampled(int width, int height);
    void EnsureScene(int width, int height);
    // The drawn scene's edges smoothed in the blocks that edgeBlocks_
    // marks, on the filter's frame buffer, which is left bound.
    void FilterEdges(int width, int height);

    std::unique_ptr<Gpu> gpu_;
    SpriteAtlas sprites_;
    TextAtlas font_;
    SceneCollector scene_;
    InterfaceWalk interface_;
    Batch2D flats_, overlay_;
    std::vector<float> instanceScratch_;
    std::vector<float> shadowKey_, shadowScratch_;
    EdgeBlocks edgeBlocks_;
    std::vector<Vec2> edgeRuns_, flatRuns_;
    FrameStats stats_;
    // Light-independent settings of the frame being drawn.
    Vec3 lightDir_{0, -1, 0}, lightColor_{1.0f}, ambient_{0.4f};
    float shadowStrength_ = 0.75f;
    float shadowFar_ = 40.0f;
    Vec3 eye_{0.0f};
    bool direct_ = false;
    double lastFrameTime_ = -1;
};

}  // namespace lc
