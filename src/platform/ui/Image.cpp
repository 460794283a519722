#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/NamedEnum.h"

namespace lc {

namespace {
constexpr EnumName<FillMethod> kFillMethods[] = {
    {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial, "Radial"}};
}

void FieldCodec<FillMethod>::Read(const nlohmann::json& j, FillMethod& out, LoadContext& ctx) {
    ReadNamedEnum(j, out, ctx, kFillMethods);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Describe(Fields<Image>& f) {
    f.field("color", &Image::color);
    f.field("sprite", &Image::sprite);
    f.property("fillAmount", &Image::SetFillAmount);
    f.field("fillMethod", &Image::fillMethod);
    f.field("raycastTarget", &Image::raycastTarget);
}

LC_REGISTER_COMPONENT(Image)

}  // namespace lc
