#pragma once
// Bullet asks for memory of its own (through btAlignedAlloc, not operator
// new) whenever a collision object joins or leaves a world: its broadphase
// proxy and a tree node. These recycle the small blocks it gives back, so a
// customer or a banknote coming and going reuses the blocks of one that went
// instead of calling malloc and free each time.
//
// One set for the whole process, as Bullet's hook is: the game's main
// installs it before the first Bullet object is made, and it stays to the
// end of the process. A block Bullet took before would be given back to the
// wrong allocator, so nothing else installs it on the way; a program with
// an allocator of its own for Bullet (the physics bench counts Bullet's
// allocations) simply does not call Install.
#include <cstddef>

namespace lc {

class BulletBlocks {
public:
    // Idempotent; must run before Bullet allocates anything in the process.
    static void Install();
    static bool installed();
    // Blocks taken from malloc so far, and those waiting to be reused now.
    static std::size_t freshBlocks();
    static std::size_t spareBlocks();
};

}  // namespace lc
