#pragma once
// The one manager of its kind in a World, for the game's other classes to
// reach: `static InstanceSlot<GameManager> instance;` in the class.
//
// It is written and read as a plain pointer (`instance = this;`,
// `if (GameManager::instance) GameManager::instance->Foo();`), but it
// remembers the World its manager lives in and reads empty from any other,
// so two Worlds of one process (two tests, a test and its reference run)
// never reach each other's managers.
#include <cstddef>
#include <cstdint>

#include "platform/scene/Component.h"

namespace lc {

namespace detail {
// The serial of the World that runs now, 0 when there is none.
std::uint64_t CurrentWorldSerial();
std::uint64_t WorldSerialOf(const Component& c);
}  // namespace detail

template <class T>
class InstanceSlot {
public:
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    InstanceSlot& operator=(T* manager) {
        ptr_ = manager;
        worldSerial_ = manager ? detail::WorldSerialOf(*manager) : 0;
        return *this;
    }
    InstanceSlot& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    // The manager, when it lives in the World that runs now.
    T* get() const {
        return worldSerial_ != 0 && detail::CurrentWorldSerial() == worldSerial_ ? ptr_ : nullptr;
    }
    operator T*() const { return get(); }
    // `Ref<CustomerManager> arrivals = CustomerManager::instance;`
    operator Ref<T>() const { return Ref<T>(get()); }
    T* operator->() const { return get(); }

    // `if (instance == this) instance = nullptr;` in a manager's destructor
    // must clear its own slot even while another World runs.
    friend bool operator==(const InstanceSlot& slot, T* p) {
        return p == nullptr ? slot.get() == nullptr : slot.ptr_ == p;
    }
    friend bool operator==(const InstanceSlot& slot, std::nullptr_t) { return slot.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::uint64_t worldSerial_ = 0;
};

}  // namespace lc
