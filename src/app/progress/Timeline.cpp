/*
 * Writes two kinds of JSON lines to one file: Heard adds a line as an event comes, and AfterFrame
 * adds state lines as whole seconds pass. The listener holds a pointer to this object, which must
 * outlive the events. Write errors are not looked at line by line: a failed stream stays failed,
 * and Finish reports it.
 */
#include "app/progress/Timeline.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/progress/CafeView.h"
#include "platform/loop/World.h"

namespace lc {

namespace {

// Milliseconds are plenty for a chart, and keep float noise out of the text.
double Millis(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

Timeline::Timeline(World& world, const std::string& path)
    : world_(world), path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    Check();
}

void Timeline::Listen() {
    world_.services().Get<GameEvents>().Listen([this](const GameEvent& e) { Heard(e); });
}

void Timeline::Heard(const GameEvent& e) {
    // The ordered type keeps keys in the order they are added, so "t" comes first.
    nlohmann::ordered_json line = {{"t", Millis(world_.clock().time)}};
    switch (e.kind) {
        case GameEvent::Kind::Purchase:
            line["event"] = "purchase";
            line["what"] = e.what;
            line["price"] = e.amount;
            break;
        case GameEvent::Kind::Prompt:
            line["event"] = "prompt";
            line["what"] = e.what;
            break;
        case GameEvent::Kind::Payment:
            line["event"] = "payment";
            line["amount"] = e.amount;
            break;
        case GameEvent::Kind::CashPileCollected:
            line["event"] = "cashPile";
            line["amount"] = e.amount;
            break;
        // Leaves before the write, so the line begun above is dropped.
        case GameEvent::Kind::ScoreChange: return;
    }
    out_ << line.dump() << "\n";
}

void Timeline::AfterFrame() {
    // The same half-frame of slack as --seconds: the frame ending at 60/60 s is second 1.
    const double now = world_.clock().time + 0.5 / 60.0;
    // For second 1, a frame ending at 59/60 s gives about 0.992 and waits; one ending a rounding
    // error short of 1 s still counts.
    if (now < static_cast<double>(nextSecond_)) return;
    // Read only when a line is due, as it walks the whole scene. A frame that crosses several
    // seconds writes the same state for each.
    const CafeView v = CafeView::Read(world_);
    while (static_cast<double>(nextSecond_) <= now) {
        nlohmann::ordered_json line = {{"t", nextSecond_},           {"score", v.score},
                                       {"customers", v.customers},   {"seatsBusy", v.seatsBusy},
                                       {"waitingToPay", v.waitingToPay}, {"purchases", v.purchases}};
        out_ << line.dump() << "\n";
        ++nextSecond_;
    }
}

void Timeline::Finish() {
    // Flushed before the check, because buffered text may fail only when it is really written.
    out_.flush();
    Check();
}

void Timeline::Check() {
    if (!out_) throw std::runtime_error(path_ + ": cannot write the timeline");
}

}  // namespace lc
