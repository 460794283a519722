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

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type) {
    PrimitiveMesh m;
    // Few sides: the software rasteriser pays per triangle, and at phone
    // sizes 14 sides read as round.
    constexpr int kSegments = 14;
    switch (type) {
        case PrimitiveType::Box: Box(m); break;
        case PrimitiveType::Plane: {
            // Ten by ten cells, so the light's falloff and shadows stay smooth.
            for (int x = 0; x < 10; ++x)
                for (int z = 0; z < 10; ++z)
                    Quad(m, {-4.5f + x, 0, -4.5f + z}, {0.5f, 0, 0}, {0, 0, -0.5f});
            break;
        }
        case PrimitiveType::Quad: Quad(m, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}); break;
        case PrimitiveType::Cylinder: {
            Revolve(m, {{-1.0f, 0.5f, 1, 0}, {1.0f, 0.5f, 1, 0}}, kSegments);
            Disc(m, 1.0f, 0.5f, true, kSegments);
            Disc(m, -1.0f, 0.5f, false, kSegments);
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<Ring> rings;
            Cap(rings, 0.0f, 0.5f, false, 4);
            rings.pop_back();
            Cap(rings, 0.0f, 0.5f, true, 4);
            Revolve(m, rings, kSegments);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<Ring> rings;
            Cap(rings, -0.5f, 0.5f, false, 4);
            Cap(rings, 0.5f, 0.5f, true, 4);
            Revolve(m, rings, kSegments);
            break;
        }
    }
    return m;
}

}  // namespace lc
