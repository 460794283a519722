// The short form of the long kill test: twenty seeded autoplay runs killed
// with SIGKILL at random moments, each killed save checked against the whole
// run's saves frame by frame and played on (tools/killtest).
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

TEST(KillTest, TwentyKillsAtRandomMomentsEachLeaveAFrameOfTheWholeRunThatPlaysOn) {
    const lc::test::ProgramRun run =
        lc::test::RunProgram(std::string(LANCAFE_KILLTEST) + " --kills 20 --seed 3 --seconds 90 --jobs 2");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("20 of 20 kills left a save equal to a frame's end of the whole run"), std::string::npos)
        << run.output;
}

TEST(KillTest, ABadCommandLineIsRefused) {
    const lc::test::ProgramRun run = lc::test::RunProgram(std::string(LANCAFE_KILLTEST) + " --kills 0");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("--kills"), std::string::npos) << run.output;
}
