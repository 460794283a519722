/*
 * Ties four members of the sprite component to string names through Describe and registers the
 * type; no drawing happens here.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/sceneio/Registry.h"
#include "platform/ui/SpriteCodec.h"

namespace lc {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f.field("sprite", &SpriteRenderer::sprite);
    f.field("color", &SpriteRenderer::color);
    f.field("size", &SpriteRenderer::size);
    f.field("faceCamera", &SpriteRenderer::faceCamera);
}

LC_REGISTER_COMPONENT(SpriteRenderer)

}  // namespace lc
