#pragma once
// The helpers' walking speed levels, bought one after the other on the
// helper-speed card. Level 0 is a cafe with no speed bought; level 1 is never
// bought, only restored from an older save, and reads like level 0; level 4
// is the top, after which the card is sold out.
namespace lc::helper_speed {

// A level below the top: how fast the helpers walk there and what the card
// says, with the price of the next level.
struct Level {
    float walkingSpeed;
    const char* levelText;
    int nextPrice;
};

inline constexpr Level kLevels[] = {
    {1.0f, "0", 500},    // level 1
    {1.5f, "1X", 800},   // level 2
    {2.0f, "2X", 1000},  // level 3
};
inline constexpr int kTopLevel = 4;
inline constexpr float kTopWalkingSpeed = 2.5f;

// Level 1, 2 or 3.
constexpr const Level& At(int level) { return kLevels[level - 1]; }

// What the next level costs from `level`: from levels 2 and 3 the ladder's
// own price, whatever the button passes; from 0 and 1 the button's price.
constexpr int PriceFrom(int level, int buttonPrice) {
    return level == 2 || level == 3 ? At(level).nextPrice : buttonPrice;
}

}  // namespace lc::helper_speed
