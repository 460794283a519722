#pragma once
// The storage of destroyed components, kept by type for the next copy of
// the same type: a customer or a banknote made from its template takes the
// memory of one that went instead of asking the heap.
#include <cstddef>
#include <memory>
#include <vector>

namespace lc {

class Component;
struct ComponentCopy;

class SpareComponents {
public:
    SpareComponents() = default;
    SpareComponents(const SpareComponents&) = delete;
    SpareComponents& operator=(const SpareComponents&) = delete;
    ~SpareComponents();

    // Destroys the component, exactly as deleting it would, and keeps its
    // storage when its type allows.
    void Keep(std::unique_ptr<Component> component);
    // A copy of `original` (whose type must be copyable), in kept storage
    // when there is some. Only the copied type's own fields are set.
    std::unique_ptr<Component> CopyOf(const Component& original);
    // Sets storage aside until `blocks` copies of `type` can be made without
    // asking the heap (a type with storage of its own is left alone).
    void KeepRoom(const ComponentCopy& type, std::size_t blocks);
    // Blocks kept now, for tests.
    std::size_t keptCount() const;

private:
    // The free blocks of one type, linked through the blocks themselves: a
    // block kept never costs an allocation.
    struct Blocks {
        const ComponentCopy* type;
        void* first = nullptr;
        std::size_t count = 0;
    };
    static void* Pop(Blocks& b);
    Blocks& BlocksOf(const ComponentCopy* type);
    std::vector<Blocks> byType_;
};

}  // namespace lc
