#include "platform/nav/NavVolume.h"

#include <cstring>

#include "platform/loop/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"

namespace lc {

NavVolume::~NavVolume() {
    if (system_) system_->RemoveVolume(*this);
}

void NavVolume::OnEnable() { world().System<NavSystem>().AddVolume(*this); }

void NavVolume::OnDisable() {
    if (system_) system_->RemoveVolume(*this);
}

namespace {
// FNV-1a over the bits of some floats.
void Mix(std::uint64_t& hash, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof(bits));
        hash = (hash ^ bits) * 1099511628211ull;
    }
}
}  // namespace

std::uint64_t NavVolume::Fingerprint() const {
    std::uint64_t hash = 14695981039346656037ull;
    Mix(hash, &center.x, 3);
    Mix(hash, &size.x, 3);
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Mix(hash, &t->localPosition.x, 3);
        const float rotation[4] = {t->localRotation.x, t->localRotation.y, t->localRotation.z, t->localRotation.w};
        Mix(hash, rotation, 4);
        Mix(hash, &t->localScale.x, 3);
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(t)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace lc
