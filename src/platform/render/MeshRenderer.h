#pragma once
// A solid primitive drawn in one colour, lit by the scene's light. Sizes
// are those of the usual editors' primitives: box 1 x 1 x 1, sphere 1 across,
// cylinder and capsule 1 across and 2 high, plane 10 x 10 facing up, quad
// 1 x 1 facing -Z; all centred on the object.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

enum class PrimitiveType { Box, Cylinder, Sphere, Capsule, Plane, Quad };
inline constexpr int kPrimitiveTypeCount = 6;

class MeshRenderer : public Component {
public:
    static void Describe(Fields<MeshRenderer>& f);

    PrimitiveType mesh = PrimitiveType::Box;
    Color color{1, 1, 1, 1};  // alpha below 1 draws see-through
    bool castShadows = true;
};

}  // namespace lc
