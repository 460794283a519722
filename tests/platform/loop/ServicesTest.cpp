#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

using namespace lc;

namespace {

// Whoever got a service keeps using it: a later one of the same kind would
// go unheard (a sound played at start on the null output, progress written
// to a store nobody saves).
TEST(Services, ARealBackendIsPutInPlaceBeforeAnyoneUsesTheService) {
    World w;
    auto first = std::make_unique<MemoryPrefStore>();
    first->SetInt("Score", 7);
    w.services().Set<PrefStore>(std::move(first));
    w.services().Set<PrefStore>(std::make_unique<MemoryPrefStore>());  // not handed out yet: replaced
    EXPECT_EQ(Prefs::GetInt("Score"), 0);
    EXPECT_THROW(w.services().Set<PrefStore>(std::make_unique<MemoryPrefStore>()), std::logic_error);
    Prefs::SetInt("Score", 3);
    EXPECT_EQ(w.services().Get<PrefStore>().GetInt("Score"), 3) << "the store in use stays";
}

TEST(Services, AServiceMadeOnFirstUseCannotBeReplacedEither) {
    World w;
    w.services().Get<InputService>();
    EXPECT_THROW(w.services().Set<InputService>(std::make_unique<InputService>()), std::logic_error);
}

// Reads the pointer from inside its World's frame, as the game does.
class PointerReader : public Component {
public:
    bool sawDown = false;
    void Update() override { sawDown = sawDown || world().services().Get<InputService>().pointerDown(); }
};

// Input fed into one World while another runs belongs to its own World's
// next frame.
TEST(Services, InputKeepsTheClockOfItsOwnWorld) {
    World first;
    auto& reader = first.scene().CreateObject("Reader").AddComponent<PointerReader>();
    InputService& input = first.services().Get<InputService>();
    World second;
    second.RunFrames(5);  // the second World runs ahead and is the current one
    input.PointerDown(Vec2(10, 10));
    first.RunFrames(1);
    EXPECT_TRUE(reader.sawDown) << "the touch-down went to a frame of the other World";
}

}  // namespace
