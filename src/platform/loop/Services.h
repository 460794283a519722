#pragma once
// The services of one World (store, input, audio, ...), one per interface
// type. A service not set explicitly is created on first use from the
// interface's CreateDefault(), its null or in-memory backend.
//
// A service that needs its World (its clock, its systems) declares
// `void BindWorld(World&)`; it is called as the service joins the World, so
// nothing inside a service reaches for the current World.
//
// Once handed out, a service stays: whoever holds it keeps using it, so a
// later Set of the same type is refused. Put a real backend in place (the
// speaker output, the save file) before the scene wakes.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lc {

class World;

namespace services_detail {
// A small number for each service type, handed out as the type is first
// asked for, so that a service already handed out is found by index.
inline std::size_t NextId() {
    static std::size_t next = 0;
    return next++;
}
template <class S>
std::size_t IdOf() {
    static const std::size_t id = NextId();
    return id;
}
}  // namespace services_detail

class Services {
public:
    explicit Services(World& world) : world_(world) {}

    // A service handed out never changes again, so the next Get of its type
    // goes straight to it: the game asks for some every frame.
    template <class S>
    S& Get() {
        const std::size_t id = services_detail::IdOf<S>();
        if (id < handedOut_.size() && handedOut_[id]) return *static_cast<S*>(handedOut_[id]);
        S& service = HandOut<S>();
        if (id >= handedOut_.size()) handedOut_.resize(id + 1, nullptr);
        handedOut_[id] = &service;
        return service;
    }
    // Throws std::logic_error when a service of this type was handed out.
    template <class S>
    S& Set(std::unique_ptr<S> service) {
        auto it = map_.find(typeid(S));
        if (it != map_.end() && it->second.handedOut)
            throw std::logic_error(std::string("a service already in use cannot be replaced: ") + typeid(S).name());
        return Install<S>(std::move(service));
    }
    template <class S>
    bool Has() const {
        return map_.count(typeid(S)) != 0;
    }

private:
    template <class S>
    S& HandOut() {
        auto it = map_.find(typeid(S));
        if (it == map_.end()) {
            S& made = Install<S>(S::CreateDefault());
            map_.at(typeid(S)).handedOut = true;
            return made;
        }
        it->second.handedOut = true;
        return *static_cast<S*>(it->second.service.get());
    }
    template <class S>
    S& Install(std::unique_ptr<S> service) {
        S& ref = *service;
        if constexpr (requires { ref.BindWorld(world_); }) ref.BindWorld(world_);
        map_.insert_or_assign(std::type_index(typeid(S)),
                              Entry{Holder(service.release(), [](void* p) { delete static_cast<S*>(p); }), false});
        return ref;
    }

    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        Holder service;
        bool handedOut = false;
    };
    World& world_;
    std::unordered_map<std::type_index, Entry> map_;
    std::vector<void*> handedOut_;  // by services_detail::IdOf
};

}  // namespace lc
