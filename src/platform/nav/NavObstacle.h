#pragma once
// Something agents walk around (a counter, a desk, a wall): the box is cut
// out of the floor together with a margin of the agent radius. It blocks
// only what it covers up to head height; agents pass under anything higher.
#include "platform/nav/NavVolume.h"

namespace lc {

template <class T>
class Fields;

class NavObstacle : public NavVolume {
public:
    NavObstacle() : NavVolume(Kind::Obstacle) {}
    NavObstacle(const NavObstacle&) = default;
    static void Describe(Fields<NavObstacle>& f);
};

}  // namespace lc
