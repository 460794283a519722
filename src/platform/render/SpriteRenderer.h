#pragma once
// A sprite on a quad in the 3D scene: 1 x 1 world units (times `size` and
// the object's scale) in the object's XY plane, seen from its -Z side, or
// turned to the camera with `faceCamera`.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/Sprite.h"

namespace lc {

template <class T>
class Fields;

class SpriteRenderer : public Component {
public:
    static void Describe(Fields<SpriteRenderer>& f);

    Sprite sprite;
    Color color{1, 1, 1, 1};
    Vec2 size{1.0f, 1.0f};
    bool faceCamera = false;
};

}  // namespace lc
