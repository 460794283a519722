// Where routine frames live between one routine and the next of its size.
#include <gtest/gtest.h>

#include "platform/log/AddressPoison.h"
#include "platform/routine/RoutineFramePool.h"

using namespace lc;

namespace {

TEST(RoutineFramePool, AFrameThatEndsIsTakenByTheNextRoutineOfItsSize) {
    void* first = RoutineFramePool::Take(100);
    RoutineFramePool::Give(first, 100);
    const std::size_t waiting = RoutineFramePool::FreeCount();
    void* larger = RoutineFramePool::Take(300);  // another size: a frame of its own
    EXPECT_NE(larger, first);
    void* next = RoutineFramePool::Take(120);
    EXPECT_EQ(next, first) << "a frame of the same size was asked of the system again";
    EXPECT_EQ(RoutineFramePool::FreeCount(), waiting - 1);
    RoutineFramePool::Give(next, 120);
    RoutineFramePool::Give(larger, 300);
    EXPECT_EQ(RoutineFramePool::FreeCount(), waiting + 1);

    // The largest frames go back to the system, not into a list.
    void* huge = RoutineFramePool::Take(RoutineFramePool::kLargestKept + 1);
    RoutineFramePool::Give(huge, RoutineFramePool::kLargestKept + 1);
    EXPECT_EQ(RoutineFramePool::FreeCount(), waiting + 1);
}

// A routine that writes into its frame after it ended would corrupt the next
// routine to take that frame; the sanitizer build stops at the write.
TEST(RoutineFramePoolDeathTest, TouchingAFrameThatEndedIsCaughtUnderAddressSanitizer) {
    if (!kAddressPoison) GTEST_SKIP() << "only the sanitizer build can see the write";
    auto* frame = static_cast<char*>(RoutineFramePool::Take(200));
    frame[150] = 1;
    RoutineFramePool::Give(frame, 200);
    EXPECT_DEATH(static_cast<volatile char*>(frame)[150] = 2, "use-after-poison");
    EXPECT_DEATH((void)static_cast<volatile char*>(frame)[8], "use-after-poison");  // just past the list's link

    char* again = static_cast<char*>(RoutineFramePool::Take(200));
    ASSERT_EQ(again, frame);
    again[150] = 3;  // taken again, the whole frame is the routine's
    again[0] = 3;
    RoutineFramePool::Give(again, 200);
}

}  // namespace
