#pragma once
// Walkable floor: the top face of the box is where agents may walk.
#include "platform/nav/NavVolume.h"

namespace lc {

template <class T>
class Fields;

class NavSurface : public NavVolume {
public:
    NavSurface() : NavVolume(Kind::Floor) {}
    NavSurface(const NavSurface&) = default;
    static void Describe(Fields<NavSurface>& f);
};

}  // namespace lc
