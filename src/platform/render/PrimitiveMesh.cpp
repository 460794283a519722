#include "platform/render/PrimitiveMesh.h"

#include <cmath>

namespace lc {

namespace {

constexpr float kPi = 3.14159265f;

void Quad(PrimitiveMesh& m, Vec3 center, Vec3 right, Vec3 up) {
    const Vec3 n = glm::normalize(glm::cross(right, up));
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({center - right - up, n});
    m.vertices.push_back({center + right - up, n});
    m.vertices.push_back({center + right + up, n});
    m.vertices.push_back({center - right + up, n});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

void Box(PrimitiveMesh& m) {
    const float h = 0.5f;
    Quad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0});
    Quad(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
    Quad(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
    Quad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
    Quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h});
    Quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
}

// Rings of a surface of revolution around Y: each ring a height, a radius
// and the normal's (radial, vertical) parts; consecutive rings are joined.
struct Ring {
    float y, radius, normalRadial, normalY;
};

void Revolve(PrimitiveMesh& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{r.radius * c, r.y, r.radius * sn},
                                  glm::normalize(Vec3(r.normalRadial * c, r.normalY, r.normalRadial * sn))});
        }
    const int row = segments + 1;
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint16_t>(base + k * row + s);
            const auto b = static_cast<std::uint16_t>(a + row);
            for (std::uint16_t i : {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                                    static_cast<std::uint16_t>(b + 1)})
                m.indices.push_back(i);
        }
}

void Disc(PrimitiveMesh& m, float y, float radius, bool up, int segments) {
    const auto center = static_cast<std::uint16_t>(m.vertices.size());
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint16_t>(center + 1 + s);
        const auto b = static_cast<std::uint16_t>(a + 1);
        if (up) {
            for (std::uint16_t i : {center, b, a}) m.indices.push_back(i);
        } else {
            for (std::uint16_t i : {center, a, b}) m.indices.push_back(i);
        }
    }
}

// A half sphere (cap) of `radius` centred at height `y`, pointing up or down.
void Cap(std::vector<Ring>& rings, float y, float radius, bool top, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        rings.push_back({y + radius * std::sin(phi), radius * std::cos(phi), std::cos(phi), std::sin(phi)});
    }
}

// `sides` round the shapes of revolution, `capSteps` rings in each half
// sphere, `floorCells` along each side of a plane.
PrimitiveMesh Shape(PrimitiveType type, int sides, int capSteps, int floorCells) {
    PrimitiveMesh m;
    switch (type) {
        case PrimitiveType::Box: Box(m); break;
        case PrimitiveType::Plane: {
            const float cell = 10.0f / static_cast<float>(floorCells);
            for (int x = 0; x < floorCells; ++x)
                for (int z = 0; z < floorCells; ++z)
                    Quad(m, {-5.0f + cell * (static_cast<float>(x) + 0.5f), 0, -5.0f + cell * (static_cast<float>(z) + 0.5f)},
                         {0.5f * cell, 0, 0}, {0, 0, -0.5f * cell});
            break;
        }
        case PrimitiveType::Quad: Quad(m, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}); break;
        case PrimitiveType::Cylinder: {
            Revolve(m, {{-1.0f, 0.5f, 1, 0}, {1.0f, 0.5f, 1, 0}}, sides);
            Disc(m, 1.0f, 0.5f, true, sides);
            Disc(m, -1.0f, 0.5f, false, sides);
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<Ring> rings;
            Cap(rings, 0.0f, 0.5f, false, capSteps);
            rings.pop_back();
            Cap(rings, 0.0f, 0.5f, true, capSteps);
            Revolve(m, rings, sides);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<Ring> rings;
            Cap(rings, -0.5f, 0.5f, false, capSteps);
            Cap(rings, 0.5f, 0.5f, true, capSteps);
            Revolve(m, rings, sides);
            break;
        }
    }
    return m;
}

}  // namespace

// Few sides: the software rasteriser pays per triangle, and at phone sizes
// 14 sides read as round. Ten by ten floor cells keep the light's falloff
// and the shadows on a floor smooth.
PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type) { return Shape(type, 14, 4, 10); }

// A shadow's outline is softened over a texel or two, so eight sides and
// two rings a half sphere cast the same shadow as the drawn shape for a
// quarter of its triangles. The coarse shape lies inside the drawn one, so
// it never shades the drawn shape's lit side.
PrimitiveMesh PrimitiveMesh::BuildCaster(PrimitiveType type) { return Shape(type, 8, 2, 1); }

}  // namespace lc
