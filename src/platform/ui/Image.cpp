/*
 * Binds a picture's fields to their names in scene data, with a codec that reads the fill method
 * by name.
 */
#include "platform/ui/Image.h"

#include "platform/sceneio/Registry.h"
#include "platform/ui/SpriteCodec.h"

#include <algorithm>

#include "platform/ui/NamedEnum.h"

namespace lc {

template <>
struct FieldCodec<FillMethod> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, FillMethod& out, LoadContext& ctx);
};

namespace {
constexpr EnumName<FillMethod> kFillMethods[] = {
    {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial, "Radial"}};
}

void FieldCodec<FillMethod>::Read(const nlohmann::json& j, FillMethod& out, LoadContext& ctx) {
    ReadNamedEnum(j, out, ctx, kFillMethods);
}

// Keeps the amount in 0..1: 1.3 is stored as 1 and -0.2 as 0. Writing the public field directly
// skips this.
void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Describe(Fields<Image>& f) {
    f.field("color", &Image::color);
    f.field("sprite", &Image::sprite);
    // Bound through the setter, unlike its neighbours, so that a loaded amount is clamped too.
    f.property("fillAmount", &Image::SetFillAmount);
    f.field("fillMethod", &Image::fillMethod);
    f.field("raycastTarget", &Image::raycastTarget);
}

LC_REGISTER_COMPONENT(Image)

}  // namespace lc
