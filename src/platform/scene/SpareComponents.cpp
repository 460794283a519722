#include "platform/scene/SpareComponents.h"

#include <new>

#include "platform/log/Assert.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCopy.h"

namespace lc {

namespace {

// What a free block holds: the next free block of its type.
struct FreeBlock {
    void* next;
};

}  // namespace

SpareComponents::~SpareComponents() {
    for (Blocks& b : byType_)
        while (void* block = Pop(b)) b.type->release(block);
}

void* SpareComponents::Pop(Blocks& b) {
    void* block = b.first;
    if (!block) return nullptr;
    b.first = static_cast<FreeBlock*>(block)->next;
    std::destroy_at(static_cast<FreeBlock*>(block));
    --b.count;
    return block;
}

SpareComponents::Blocks& SpareComponents::BlocksOf(const ComponentCopy* type) {
    for (Blocks& b : byType_)
        if (b.type == type) return b;
    byType_.push_back({type});
    return byType_.back();
}

void SpareComponents::Keep(std::unique_ptr<Component> component) {
    const ComponentCopy* type = component ? component->copy_ : nullptr;
    if (!type || !type->storageReusable) return;  // deleted as usual
    // Should this fail, the component is still deleted whole by its unique_ptr.
    Blocks& blocks = BlocksOf(type);
    // The block starts where the whole object does, which for a type with
    // another base before Component is not where its Component part sits.
    void* block = dynamic_cast<void*>(component.get());
    component.release()->~Component();
    static_assert(sizeof(FreeBlock) <= sizeof(Component));
    ::new (block) FreeBlock{blocks.first};
    blocks.first = block;
    ++blocks.count;
}

void SpareComponents::KeepRoom(const ComponentCopy& type, std::size_t blocks) {
    if (!type.storageReusable) return;
    Blocks& b = BlocksOf(&type);
    while (b.count < blocks) {
        void* block = ::operator new(type.size);
        ::new (block) FreeBlock{b.first};
        b.first = block;
        ++b.count;
    }
}

std::unique_ptr<Component> SpareComponents::CopyOf(const Component& original) {
    const ComponentCopy* type = original.copy_;
    LC_ASSERT(type != nullptr, "a component copied whose type cannot be copied");
    for (Blocks& b : byType_) {
        if (b.type != type) continue;
        void* block = Pop(b);
        if (!block) break;
        try {
            return std::unique_ptr<Component>(type->cloneInto(block, original));
        } catch (...) {
            type->release(block);
            throw;
        }
    }
    return type->clone(original);
}

std::size_t SpareComponents::keptCount() const {
    std::size_t n = 0;
    for (const Blocks& b : byType_) n += b.count;
    return n;
}

}  // namespace lc
