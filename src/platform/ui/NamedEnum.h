#pragma once
// Scene-file values of small enumerations, written by name ("Horizontal",
// "Center", "sphere"). Names compare without regard to case; a wrong name
// fails the load with the list of the accepted ones.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/sceneio/FieldCodec.h"

namespace lc {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

namespace detail {
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
}

template <class E, std::size_t N>
void ReadNamedEnum(const nlohmann::json& j, E& out, LoadContext& ctx, const EnumName<E> (&names)[N]) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& n : names)
            if (detail::SameNameIgnoringCase(s, n.name)) {
                out = n.value;
                return;
            }
    }
    std::string expected = "one of";
    for (std::size_t i = 0; i < N; ++i) expected += std::string(i ? ", \"" : " \"") + names[i].name + "\"";
    ctx.Fail(expected, j);
}

template <class E, std::size_t N>
const char* NameOf(E value, const EnumName<E> (&names)[N]) {
    for (const auto& n : names)
        if (n.value == value) return n.name;
    return "?";
}

}  // namespace lc
