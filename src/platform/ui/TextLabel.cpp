/*
 * Registers the label for scene files and lets its alignment be written there by name.
 */
#include "platform/ui/TextLabel.h"

#include "platform/sceneio/Registry.h"

#include "platform/ui/NamedEnum.h"

namespace lc {

// Declared ahead of Describe, because a specialisation must be known before the first use that
// would instantiate the general template.
template <>
struct FieldCodec<TextAlignment> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, TextAlignment& out, LoadContext& ctx);
};

namespace {
constexpr EnumName<TextAlignment> kAlignments[] = {
    {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}};
}

// "center" and "CENTER" both give Center; an unknown name or a value that is not a string goes to
// ctx.Fail.
void FieldCodec<TextAlignment>::Read(const nlohmann::json& j, TextAlignment& out, LoadContext& ctx) {
    ReadNamedEnum(j, out, ctx, kAlignments);
}

void TextLabel::Describe(Fields<TextLabel>& f) {
    f.field("text", &TextLabel::text);
    f.field("fontSize", &TextLabel::fontSize);
    f.field("color", &TextLabel::color);
    f.field("alignment", &TextLabel::alignment);
    f.field("faceCamera", &TextLabel::faceCamera);
    f.field("raycastTarget", &TextLabel::raycastTarget);
}

LC_REGISTER_COMPONENT(TextLabel)

}  // namespace lc
