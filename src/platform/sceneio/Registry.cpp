/*
 * Keeps the process-wide table of component types, found by registered name or by C++ type. Insert
 * fills both indexes and the owning list together, and lookups hand out pointers to the entries,
 * or null when there is none.
 */
#include "platform/sceneio/Registry.h"

#include <algorithm>

namespace lc {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "true or false";
        case ArgKind::String: return "a string";
    }
    return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on the first call, so registrations that run during static initialization find it ready
// whatever the order of the source files.
Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

bool Registry::Insert(TypeInfo info) {
    // The first type to take a name keeps it; a later one is dropped whole.
    if (byName_.count(info.name)) return false;
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    byName_[owned->name] = owned.get();
    byType_[owned->type] = owned.get();
    // Comes last, as the move empties owned. The entry itself stays put when the list grows, so
    // pointers to it hold.
    types_.push_back(std::move(owned));
    return true;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    // Registration order can vary with static initialization, so the names are sorted.
    std::sort(out.begin(), out.end());
    return out;
}

const ComponentType* detail::LookupType(const std::type_info& type) { return Registry::Global().Find(type); }

std::string detail::ComponentTypeName(const std::type_info& type) {
    const TypeInfo* info = Registry::Global().Find(type);
    return info ? info->name : std::string();
}

}  // namespace lc
