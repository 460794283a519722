/*
 * Registers the component with its three named fields, and reads the shape from JSON as one of six
 * lower-case names through a codec specialised for the enum.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/sceneio/Registry.h"

#include "platform/ui/NamedEnum.h"

namespace lc {

// Declared ahead of Describe, which binds the mesh field, because a specialisation must be
// declared before a use that would instantiate the general template.
template <>
struct FieldCodec<PrimitiveType> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, PrimitiveType& out, LoadContext& ctx);
};

namespace {
constexpr EnumName<PrimitiveType> kPrimitives[] = {
    {PrimitiveType::Box, "box"},         {PrimitiveType::Cylinder, "cylinder"}, {PrimitiveType::Sphere, "sphere"},
    {PrimitiveType::Capsule, "capsule"}, {PrimitiveType::Plane, "plane"},       {PrimitiveType::Quad, "quad"}};
}

void FieldCodec<PrimitiveType>::Read(const nlohmann::json& j, PrimitiveType& out, LoadContext& ctx) {
    ReadNamedEnum(j, out, ctx, kPrimitives);
}

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.field("mesh", &MeshRenderer::mesh);
    f.field("color", &MeshRenderer::color);
    f.field("castShadows", &MeshRenderer::castShadows);
}

LC_REGISTER_COMPONENT(MeshRenderer)

}  // namespace lc
