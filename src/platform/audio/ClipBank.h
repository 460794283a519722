#pragma once
// The game's sounds, synthesized: short blips, bells and noise bursts, so
// that no sound file ships or downloads. Each clip's samples are made when
// first played through a speaker; building the bank twice gives the same
// samples.
#include <deque>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace lc {

class ClipBank {
public:
    ClipBank();

    // The bank every World plays from, built on first use and kept for the
    // life of the program (voices point into it).
    static const ClipBank& Shared();

    // The clip of that name, or nullptr.
    const AudioClip* Find(std::string_view name) const;
    const std::deque<AudioClip>& clips() const { return clips_; }
    // "coin, chime, ...", in bank order, for messages about unknown names.
    std::string NameList() const;

private:
    // A deque: clips are made in place and never move.
    std::deque<AudioClip> clips_;
};

}  // namespace lc
