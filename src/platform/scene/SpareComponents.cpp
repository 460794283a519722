#include "platform/scene/SpareComponents.h"

#include <algorithm>

#include "platform/log/Assert.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCopy.h"

namespace lc {

SpareComponents::~SpareComponents() {
    for (Blocks& b : byType_)
        for (void* block : b.free) b.type->release(block);
}

SpareComponents::Blocks& SpareComponents::BlocksOf(const ComponentCopy* type) {
    for (Blocks& b : byType_)
        if (b.type == type) return b;
    byType_.push_back({type, {}});
    return byType_.back();
}

void SpareComponents::Keep(std::unique_ptr<Component> component) {
    const ComponentCopy* type = component ? component->copy_ : nullptr;
    if (!type || !type->storageReusable) return;  // deleted as usual
    Blocks& blocks = BlocksOf(type);
    // Room for the block first: should that fail, the component is still
    // deleted whole by its unique_ptr.
    if (blocks.free.size() == blocks.free.capacity()) blocks.free.reserve(std::max<std::size_t>(8, 2 * blocks.free.size()));
    Component* c = component.release();
    c->~Component();
    blocks.free.push_back(c);
}

std::unique_ptr<Component> SpareComponents::CopyOf(const Component& original) {
    const ComponentCopy* type = original.copy_;
    LC_ASSERT(type != nullptr, "a component copied whose type cannot be copied");
    for (Blocks& b : byType_) {
        if (b.type != type || b.free.empty()) continue;
        void* block = b.free.back();
        b.free.pop_back();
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
    for (const Blocks& b : byType_) n += b.free.size();
    return n;
}

}  // namespace lc
