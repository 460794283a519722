#pragma once
// One computer of the cafe: its seat number and its screen.
#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class Computer : public Component {
public:
    // The most recently created computer; nothing reads it.
    static InstanceSlot<Computer> instance;
    static void Describe(Fields<Computer>& f);

    int ComId = 0;  // seat number, 1-based: child index under the seat manager + 1
    Ref<GameObject> Screen;

    Computer() = default;
    Computer(const Computer&) = default;
    ~Computer() override;

    void Awake() override;
    void ManageScreen(bool status);
};

}  // namespace lc
