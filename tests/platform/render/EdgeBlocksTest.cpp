// The blocks of a frame the edge filter runs on: near every edge a shape or
// its shadow can draw, and nowhere else.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/render/EdgeBlocks.h"

using namespace lc;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Clip space of a frame point given in pixels (origin bottom left), at `w`.
Vec4 Clip(float x, float y, float w = 1.0f) {
    return Vec4((x / kWidth * 2.0f - 1.0f) * w, (y / kHeight * 2.0f - 1.0f) * w, 0.5f * w, w);
}

bool MarkedAt(const EdgeBlocks& blocks, float x, float y) {
    return blocks.Marked(static_cast<int>(x) / EdgeBlocks::kBlock, static_cast<int>(y) / EdgeBlocks::kBlock);
}

// A camera looking straight down on the floor from 10 m: one metre is 40
// pixels, the world's x to the right and z up the frame, (0, 0, 0) in the
// frame's middle.
Mat4 TopDown() {
    const Mat4 view = glm::lookAt(Vec3(0, 10, 0), Vec3(0), Vec3(0, 0, 1));
    const Mat4 proj = glm::ortho(-6.75f, 6.75f, -12.0f, 12.0f, 0.1f, 20.0f);
    return glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)) * proj * view;  // x to the right of the frame
}

Vec2 TopDownPixel(float x, float z) { return Vec2(270.0f + 40.0f * x, 480.0f + 40.0f * z); }

MeshInstance At(Vec3 position, Vec3 scale) {
    MeshInstance m;
    m.model = glm::scale(glm::translate(Mat4(1.0f), position), scale);
    return m;
}

}  // namespace

TEST(EdgeBlocks, ASegmentMarksTheBlocksAlongItAndNoOthers) {
    struct Case {
        const char* name;
        Vec4 a, b;
        Vec2 onIt, pastItsEnd, beside;
    };
    const Case cases[] = {
        {"across the frame", Clip(20, 300), Clip(500, 300), Vec2(260, 301), Vec2(530, 300), Vec2(260, 330)},
        {"up the frame", Clip(100, 50), Clip(100, 900), Vec2(101, 500), Vec2(100, 940), Vec2(130, 500)},
        {"slanted", Clip(50, 50), Clip(450, 850), Vec2(250, 450), Vec2(480, 910), Vec2(300, 450)},
        // The far end behind the camera: only the part in front is marked,
        // and it runs on from the near end towards the far one.
        {"into the camera", Clip(270, 400), Vec4(0.0f, -2.0f, 0.0f, -1.0f), Vec2(270, 398), Vec2(270, 700),
         Vec2(330, 398)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeBlocks blocks;
        blocks.Reset(kWidth, kHeight);
        blocks.MarkSegment(c.a, c.b);
        EXPECT_TRUE(MarkedAt(blocks, c.onIt.x, c.onIt.y));
        EXPECT_FALSE(MarkedAt(blocks, c.pastItsEnd.x, c.pastItsEnd.y));
        EXPECT_FALSE(MarkedAt(blocks, c.beside.x, c.beside.y));
        // A line marks a band of blocks, not a wide part of the frame.
        EXPECT_LT(blocks.MarkedCount(), 400u);
    }
}

TEST(EdgeBlocks, EveryPixelWithinReachOfASegmentIsInAMarkedBlock) {
    const Vec2 ends[][2] = {{Vec2(13, 17), Vec2(501, 777)}, {Vec2(300, 20), Vec2(40, 950)}, {Vec2(10, 500), Vec2(530, 503)}};
    for (const auto& e : ends) {
        EdgeBlocks blocks;
        blocks.Reset(kWidth, kHeight);
        blocks.MarkSegment(Clip(e[0].x, e[0].y), Clip(e[1].x, e[1].y));
        const Vec2 d = glm::normalize(e[1] - e[0]), side(-d.y, d.x);
        int missed = 0;
        for (float t = 0; t <= glm::length(e[1] - e[0]); t += 0.5f)
            for (float off = -EdgeBlocks::kReach + 0.01f; off < EdgeBlocks::kReach; off += 0.5f) {
                const Vec2 p = e[0] + d * t + side * off;
                missed += !MarkedAt(blocks, p.x, p.y);
            }
        EXPECT_EQ(missed, 0) << "from " << e[0].x << ", " << e[0].y;
    }
}

TEST(EdgeBlocks, SegmentsBehindTheCameraOrBesideTheFrameMarkNothing) {
    const std::pair<Vec4, Vec4> segments[] = {
        {Vec4(0, 0, 0, -1), Vec4(0.5f, 0.5f, 0, -2)},   // behind the camera
        {Clip(-100, 100), Clip(-100, 800)},               // left of the frame
        {Clip(20, 1100), Clip(500, 1200)},                // above it
    };
    for (const auto& [a, b] : segments) {
        EdgeBlocks blocks;
        blocks.Reset(kWidth, kHeight);
        blocks.MarkSegment(a, b);
        EXPECT_EQ(blocks.MarkedCount(), 0u);
    }
}

TEST(EdgeBlocks, ABoxIsMarkedAlongItsEdgesARoundShapeAllOver) {
    struct Case {
        PrimitiveType kind;
        bool middleMarked;
    };
    for (const Case c : {Case{PrimitiveType::Box, false}, Case{PrimitiveType::Sphere, true},
                         Case{PrimitiveType::Cylinder, true}, Case{PrimitiveType::Plane, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::array<MeshBatch, kPrimitiveTypeCount> batches;
        // Four metres across seen from above (the plane is ten metres wide
        // at unit scale), standing on the floor.
        const float scale = c.kind == PrimitiveType::Plane ? 0.4f : 4.0f;
        batches[static_cast<int>(c.kind)].instances.push_back(At(Vec3(0, 0.5f, 0), Vec3(scale, 1, scale)));
        EdgeBlocks blocks;
        blocks.Reset(kWidth, kHeight);
        blocks.MarkPrimitives(batches, TopDown(), nullptr);
        const Vec2 middle = TopDownPixel(0, 0), side = TopDownPixel(2, 0), corner = TopDownPixel(-2, -2);
        const Vec2 away = TopDownPixel(4, 4);
        EXPECT_EQ(MarkedAt(blocks, middle.x, middle.y), c.middleMarked);
        EXPECT_TRUE(MarkedAt(blocks, side.x, side.y));
        EXPECT_TRUE(MarkedAt(blocks, corner.x, corner.y));
        EXPECT_FALSE(MarkedAt(blocks, away.x, away.y));
    }
}

TEST(EdgeBlocks, ACastersShadowOnTheFloorIsMarkedWhenTheSunCastsIt) {
    // A post a metre square and two metres tall; the sun at 45 degrees from
    // the south (-z) throws its shadow two metres north.
    std::array<MeshBatch, kPrimitiveTypeCount> batches;
    MeshBatch& boxes = batches[static_cast<int>(PrimitiveType::Box)];
    boxes.instances.push_back(At(Vec3(0, 1, 0), Vec3(1, 2, 1)));
    const Vec3 sun = glm::normalize(Vec3(0, -1, 1));
    const Vec2 shadowTip = TopDownPixel(0.5f, 2.5f), shadowMiddle = TopDownPixel(0, 1.6f);
    struct Case {
        const char* name;
        std::size_t casters;
        const Vec3* light;
        bool tipMarked;
    };
    for (const Case& c : {Case{"a caster in the sun", 1, &sun, true}, Case{"no sun", 1, nullptr, false},
                          Case{"a shape that casts no shadow", 0, &sun, false}}) {
        SCOPED_TRACE(c.name);
        boxes.casters = c.casters;
        EdgeBlocks blocks;
        blocks.Reset(kWidth, kHeight);
        blocks.MarkPrimitives(batches, TopDown(), c.light);
        EXPECT_EQ(MarkedAt(blocks, shadowTip.x, shadowTip.y), c.tipMarked);
        EXPECT_FALSE(MarkedAt(blocks, shadowMiddle.x, shadowMiddle.y)) << "inside the shadow the floor is flat";
    }
}

TEST(EdgeBlocks, RunsCoverTheFrameOnceMarkedBlocksInTheirOwnList) {
    // A frame whose size is not a whole number of blocks.
    EdgeBlocks blocks;
    blocks.Reset(101, 37);
    blocks.MarkSegment(Vec4(-1, -1, 0, 1), Vec4(1, 1, 0, 1));
    std::vector<Vec2> marked, flat;
    blocks.Runs(marked, flat);
    ASSERT_EQ(marked.size() % 6, 0u);
    ASSERT_EQ(flat.size() % 6, 0u);
    const auto area = [](const std::vector<Vec2>& v) {
        float sum = 0;
        for (std::size_t i = 0; i < v.size(); i += 3)
            sum += 0.5f * std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                                    (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y));
        return sum;
    };
    EXPECT_FLOAT_EQ(area(marked) + area(flat), 101.0f * 37.0f);
    EXPECT_GT(area(marked), 0.0f);
    EXPECT_GT(area(flat), 0.0f);
    // Every corner stays on the frame, and a marked run's middle is a
    // marked block.
    for (const auto* v : {&marked, &flat})
        for (const Vec2& p : *v) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 101.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 37.0f);
        }
    for (std::size_t i = 0; i < marked.size(); i += 6) {
        const Vec2 middle = (marked[i] + marked[i + 2]) * 0.5f;
        EXPECT_TRUE(blocks.Marked(static_cast<int>(middle.x) / EdgeBlocks::kBlock,
                                  static_cast<int>(middle.y) / EdgeBlocks::kBlock));
    }
}

TEST(EdgeBlocks, ShapesAndShadowsOutOfViewMarkNothing) {
    // Beyond the frame's sides, above it and below it, every kind, each a
    // caster in the sun whose shadow falls out of view as well.
    const Vec3 places[] = {Vec3(-12, 0.5f, 0), Vec3(12, 0.5f, 0), Vec3(0, 0.5f, -20), Vec3(0, 0.5f, 20)};
    const Vec3 sun = glm::normalize(Vec3(0, -1, 0.3f));
    std::array<MeshBatch, kPrimitiveTypeCount> batches;
    for (MeshBatch& b : batches) {
        for (const Vec3& at : places) b.instances.push_back(At(at, Vec3(1)));
        b.casters = b.instances.size();
    }
    EdgeBlocks blocks;
    blocks.Reset(kWidth, kHeight);
    blocks.MarkPrimitives(batches, TopDown(), &sun);
    EXPECT_EQ(blocks.MarkedCount(), 0u);
}
