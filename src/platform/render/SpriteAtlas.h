#pragma once
// The game's pictures, drawn procedurally into one RGBA atlas: "coin" (a
// gold disc), "cash" (a banknote), "buy" (a green rounded button), "unbuy"
// (the same in grey), "button" and "panel" (white rounded, to be tinted),
// "arrow", "hand", "circle", "ring", "star", "check", "smile", "person",
// "computer", "lightning". Names ignore case and a numbered suffix
// ("coin_2" draws "coin"); any other name draws a plain rectangle.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace lc {

struct SpriteCell {
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    // Fraction of the cell at each edge that keeps its shape when the
    // picture is stretched (rounded corners); 0 stretches all of it.
    float border = 0.0f;
    bool plain = false;
};

class SpriteAtlas {
public:
    static constexpr int kCell = 128;
    // From the pictures the build baked, if it did; `useBaked` false draws
    // them again (to check the baked ones).
    explicit SpriteAtlas(bool useBaked = true);

    const SpriteCell& Find(std::string_view name) const;
    bool Knows(std::string_view name) const { return !Find(name).plain; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // RGBA, row 0 at the bottom

private:
    struct Entry {
        const char* name;
        SpriteCell cell;
    };
    const SpriteCell* Lookup(std::string_view name) const;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Entry> entries_;
    SpriteCell plain_;
};

}  // namespace lc
