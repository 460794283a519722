#pragma once
// How a scene file's JSON value becomes a component field, per field type.
// Supported: bool, int, float, double, std::string, Vec2, Vec3, Vec4, Quat
// (Euler degrees [x, y, z]), Color ([r, g, b] or [r, g, b, a]),
// Ref<GameObject>, Ref<Transform>, Ref<AnyComponent> (an object path; the
// object's first component of that type), and std::vector of any of these.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/sceneio/SceneError.h"

namespace lc {

namespace detail {
// The name a component type is registered under, or "" for a type that only
// code creates.
std::string ComponentTypeName(const std::type_info& type);
}  // namespace detail

// What a field reader needs from the loader: where in the file it is, how to
// fail, and how to find an object by its path.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Throws SceneError naming the file, the current place and what was expected.
    [[noreturn]] virtual void Fail(const std::string& expected, const nlohmann::json& got) const = 0;
    [[noreturn]] virtual void FailMessage(const std::string& message) const = 0;
    // The object at a path of the scene ("Cafe/Desk") or of a template
    // (as the loader spells those); fails when there is none.
    virtual GameObject& Resolve(const std::string& path) const = 0;

    // The place being read, as a JSON pointer.
    void Push(const std::string& key) { pointer_.push_back("/" + Escape(key)); }
    void Push(std::size_t index) {
        std::string s = "/";  // appended, not "/" + ...: GCC 12 at -O3 warns wrongly on that
        s += std::to_string(index);
        pointer_.push_back(std::move(s));
    }
    void Pop() { pointer_.pop_back(); }
    std::string pointer() const {
        std::string p;
        for (const auto& s : pointer_) p += s;
        return p;
    }

private:
    static std::string Escape(const std::string& key) {
        std::string out;
        for (char c : key) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
        return out;
    }
    std::vector<std::string> pointer_;
};

template <class V, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("true or false", j);
        out = j.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, int& out, LoadContext& ctx) {
        // Checked first: unsigned values also count as integers, and read
        // as signed ones 18446744073709551615 would turn into -1.
        if (j.is_number_unsigned()) {
            if (j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                ctx.Fail("a 32-bit integer", j);
            out = static_cast<int>(j.get<unsigned long long>());
            return;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<long long>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                ctx.Fail("a 32-bit integer", j);
            out = static_cast<int>(v);
            return;
        }
        ctx.Fail("an integer", j);
    }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, F& out, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("a number", j);
        const double v = j.get<double>();
        // 1e39 would become an infinite float; say so rather than load it.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<F>::max()))
            ctx.Fail(std::is_same_v<F, float> ? "a number between -3.4e38 and 3.4e38" : "a finite number", j);
        out = static_cast<F>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("a string", j);
        out = j.get<std::string>();
    }
};

namespace detail {
// An array of `min`..`max` numbers into `out`.
inline void ReadNumbers(const nlohmann::json& j, float* out, std::size_t min, std::size_t max, LoadContext& ctx,
                        const char* what) {
    if (!j.is_array() || j.size() < min || j.size() > max) ctx.Fail(what, j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.Push(i);
        FieldCodec<float>::Read(j[i], out[i], ctx);
        ctx.Pop();
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
        detail::ReadNumbers(j, &out.x, 2, 2, ctx, "an array of 2 numbers");
    }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
        detail::ReadNumbers(j, &out.x, 3, 3, ctx, "an array of 3 numbers");
    }
};
template <>
struct FieldCodec<Vec4> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, Vec4& out, LoadContext& ctx) {
        detail::ReadNumbers(j, &out.x, 4, 4, ctx, "an array of 4 numbers");
    }
};
template <>
struct FieldCodec<Color> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
        float v[4] = {1, 1, 1, 1};
        detail::ReadNumbers(j, v, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]");
        out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct FieldCodec<Quat> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, Quat& out, LoadContext& ctx) {
        Vec3 e;
        detail::ReadNumbers(j, &e.x, 3, 3, ctx, "Euler angles [x, y, z] in degrees");
        out = EulerToQuat(e);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kHoldsRefs = true;
    static void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("an object path or null", j);
        GameObject& o = ctx.Resolve(j.get<std::string>());
        if constexpr (std::is_same_v<T, GameObject>) {
            out.Reset(&o);
        } else if constexpr (std::is_same_v<T, Transform>) {
            out.Reset(&o.transform);
        } else {
            T* c = o.GetComponent<T>();
            if (!c) {
                const std::string type = detail::ComponentTypeName(typeid(T));
                ctx.FailMessage("the object \"" + j.get<std::string>() + "\" has no " +
                                (type.empty() ? "component of the type this field needs" : type));
            }
            out.Reset(c);
        }
    }
    static void Remap(Ref<T>& copy, const Ref<T>& original, const CopyMap& map) {
        T* target = original.raw();
        if (!target) return;
        GameObject* from = detail::OwnerOf(target);
        GameObject* to = map.Find(from);
        if (!to) return;  // points outside the copied tree: keep it
        if constexpr (std::is_same_v<T, GameObject>) {
            copy.Reset(to);
        } else if constexpr (std::is_same_v<T, Transform>) {
            copy.Reset(&to->transform);
        } else {
            const auto& a = from->components();
            const auto& b = to->components();
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                if (a[i].get() == static_cast<Component*>(target)) {
                    copy.Reset(static_cast<T*>(b[i].get()));
                    return;
                }
            copy.Reset();
        }
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr bool kHoldsRefs = FieldCodec<V>::kHoldsRefs;
    static void Read(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("an array", j);
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.Push(i);
            FieldCodec<V>::Read(j[i], out[i], ctx);
            ctx.Pop();
        }
    }
    static void Remap(std::vector<V>& copy, const std::vector<V>& original, const CopyMap& map) {
        if constexpr (kHoldsRefs)
            for (std::size_t i = 0; i < copy.size() && i < original.size(); ++i)
                FieldCodec<V>::Remap(copy[i], original[i], map);
    }
};

}  // namespace lc
