// Ten minutes of the real cafe under --check, with two helpers starting the
// customers' play times and the automatic cashier stacking the payments: no
// rule breaks, and the timeline counts what went on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

using nlohmann::json;

TEST(CheckedCafe, TenMinutesOfHelpersAndCashierBreakNoRuleAndTheTimelineCountsThem) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("checked-cafe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "run").string();
    const lc::test::ProgramRun run = lc::test::RunGameProgram(
        "--headless --quiet --check --seconds 600 --save " + base + ".db" +
        " --set Tutorial=1 --set FirstCustomerTutorial=1 --set CashierTutorial=2"
        " --set CashierDirection=1 --set ComputerCount=3 --set AutoCashier=1"
        " --set AutoHelper=1 --set HelperCount=2 --timeline " + base + ".jsonl");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "") << "--quiet";

    std::ifstream in(base + ".jsonl");
    std::string line;
    int seconds = 0, payments = 0, busiest = 0;
    while (std::getline(in, line)) {
        const json j = json::parse(line);
        if (j.contains("event")) {
            if (j["event"] == "payment") {
                ++payments;
                EXPECT_GT(j["amount"].get<int>(), 0) << line;
            }
            continue;
        }
        EXPECT_EQ(j["t"], ++seconds) << line;
        EXPECT_LE(j["seatsBusy"].get<int>(), 4) << line;  // three computers and the tutorial's
        EXPECT_LE(j["waitingToPay"].get<int>(), j["customers"].get<int>()) << line;
        EXPECT_EQ(j["purchases"], 7) << line;  // tutorial computer, three computers, the cashier, two helpers
        busiest = std::max(busiest, j["seatsBusy"].get<int>());
    }
    EXPECT_EQ(seconds, 600);
    EXPECT_GT(payments, 20) << "the rules were never put to work by customers paying";
    EXPECT_EQ(busiest, 4);
    std::filesystem::remove_all(dir);
}
