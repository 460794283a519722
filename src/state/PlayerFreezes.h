#pragma once
// The player's freezes. Each one has a holder, and only that holder ends it:
// closing the staff panel does not end a prompt, and a play time a helper
// started does not end the freeze of the staff panel. The character stands
// still for as long as any holder remains.
#include <cstdint>
#include <memory>
#include <vector>

namespace lc {

class Component;

enum class FreezeKind {
    StaffPanel,  // the upgrade panel is open
    Prompt,      // a camera prompt runs
    PlayStart,   // the player is starting one customer's play time
};

struct FreezeHolder {
    FreezeKind kind = FreezeKind::Prompt;
    // Which customer, for a play start; 0 for the others.
    std::uint64_t who = 0;
    bool operator==(const FreezeHolder&) const = default;

    static FreezeHolder StaffPanel() { return {FreezeKind::StaffPanel, 0}; }
    static FreezeHolder Prompt() { return {FreezeKind::Prompt, 0}; }
    static FreezeHolder PlayStart(const Component& customer);
};

class PlayerFreezes {
public:
    static std::unique_ptr<PlayerFreezes> CreateDefault() { return std::make_unique<PlayerFreezes>(); }
    static PlayerFreezes& Of(const Component& caller);

    // A holder that already holds keeps its one freeze.
    void Hold(const FreezeHolder& holder);
    // Ends the freeze of `holder` only; a holder that holds none changes
    // nothing, but the character is told its state again.
    void Release(const FreezeHolder& holder);
    bool Frozen() const { return !holders_.empty(); }
    bool Holds(const FreezeHolder& holder) const;
    // Puts the current state on the character (its first frame asks).
    void ShowOnPlayer() const;

private:
    std::vector<FreezeHolder> holders_;
};

}  // namespace lc
