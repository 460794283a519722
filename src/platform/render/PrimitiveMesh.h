#pragma once
// Triangles of the primitive shapes, built once per renderer. Outward faces
// wind counter-clockwise when read in right-handed axes; the renderer's
// mirrored view turns that into clockwise on screen.
#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Math.h"

namespace lc {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    // The shape as it is drawn.
    static PrimitiveMesh Build(PrimitiveType type);
    // The same shape with fewer triangles, for drawing its shadow.
    static PrimitiveMesh BuildCaster(PrimitiveType type);
};

}  // namespace lc
