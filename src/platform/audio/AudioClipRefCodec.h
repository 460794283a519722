#pragma once
// Reading a clip name from a scene file: the name must be one the clip bank
// knows, so that a typo stops the scene at load instead of leaving a silent
// button. null is a source without a clip.
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/ClipBank.h"
#include "platform/sceneio/FieldCodec.h"

namespace lc {

template <>
struct FieldCodec<AudioClipRef> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.name.clear();
            return;
        }
        const ClipBank& bank = ClipBank::Shared();
        if (!j.is_string() || !bank.Find(j.get<std::string>()))
            ctx.Fail("a known clip name (" + bank.NameList() + ") or null", j);
        out.name = j.get<std::string>();
    }
};

}  // namespace lc
