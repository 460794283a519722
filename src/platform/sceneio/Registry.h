#pragma once
// The one place where component types declare themselves to the scene
// loader: their fields (what a scene file may set) and their operations
// (what an interface button may call).
//
//   void GameManager::Describe(Fields<GameManager>& f) {
//       f.field("areaOneCapacity", &GameManager::areaOneCapacity);
//       f.operation("BuyCashier", &GameManager::BuyCashier);
//   }
//   LC_REGISTER_COMPONENT(GameManager)   // in GameManager.cpp
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sceneio/FieldCodec.h"
#include "platform/sceneio/OpArg.h"

namespace lc {

enum class ArgKind { None, Int, Float, Bool, String };
const char* ArgKindName(ArgKind k);

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    // Re-points references that lead inside a copied template; empty for
    // fields that hold no reference.
    std::function<void(Component& copy, const Component& original, const CopyMap&)> remap;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// A component type as the scene files know it: the scene's own part, plus
// how to add one to an object, its fields and its operations.
struct TypeInfo : ComponentType {
    std::function<Component&(GameObject&)> add;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
};

// The scene-file side of a component's registered type, or nullptr for a
// type that only code creates.
inline const TypeInfo* TypeInfoOf(const Component& c) { return static_cast<const TypeInfo*>(c.typeInfo()); }

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class V>
    Fields& field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        if constexpr (FieldCodec<V>::kHoldsRefs) {
            f.remap = [member](Component& copy, const Component& original, const CopyMap& map) {
                FieldCodec<V>::Remap(static_cast<T&>(copy).*member, static_cast<const T&>(original).*member, map);
            };
        }
        if (f.remap) info_.remaps.push_back(f.remap);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field set through a method, for values that must take effect at
    // once (a collider's trigger flag).
    template <class V>
    Fields& property(std::string name, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Plain v{};
            FieldCodec<Plain>::Read(j, v, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    Fields& operation(std::string name, void (T::*method)()) {
        return Add(std::move(name), ArgKind::None,
                   [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
    }
    Fields& operation(std::string name, void (T::*method)(int)) {
        return Add(std::move(name), ArgKind::Int,
                   [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<int>(a)); });
    }
    Fields& operation(std::string name, void (T::*method)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<float>(a)); });
    }
    Fields& operation(std::string name, void (T::*method)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<bool>(a)); });
    }
    Fields& operation(std::string name, void (T::*method)(const std::string&)) {
        return Add(std::move(name), ArgKind::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a));
        });
    }

private:
    Fields& Add(std::string name, ArgKind arg, std::function<void(Component&, const OpArg&)> call) {
        info_.operations.push_back({std::move(name), arg, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Global();

    template <class T>
    bool Add(std::string name) {
        TypeInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        info.add = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
        Fields<T> fields(info);
        if constexpr (requires { T::Describe(fields); }) T::Describe(fields);
        return Insert(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    std::vector<std::string> Names() const;

private:
    bool Insert(TypeInfo info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace lc

// Registers a component type under its class name, from its source file.
#define LC_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool lc_registered_##Type = ::lc::Registry::Global().Add<Type>(#Type);
