#pragma once
// The services of one World (store, input, audio, ...), one per interface
// type. A service not set explicitly is created on first use from the
// interface's CreateDefault(), its null or in-memory backend.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace lc {

class Services {
public:
    template <class S>
    S& Get() {
        auto it = map_.find(typeid(S));
        if (it == map_.end()) return Set<S>(S::CreateDefault());
        return *static_cast<S*>(it->second.get());
    }
    template <class S>
    S& Set(std::unique_ptr<S> service) {
        S& ref = *service;
        map_.insert_or_assign(std::type_index(typeid(S)),
                             Holder(service.release(), [](void* p) { delete static_cast<S*>(p); }));
        return ref;
    }
    template <class S>
    bool Has() const {
        return map_.count(typeid(S)) != 0;
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    std::unordered_map<std::type_index, Holder> map_;
};

}  // namespace lc
