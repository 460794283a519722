#pragma once
// The game's sounds, synthesized when the bank is built: short blips, bells
// and noise bursts, so that no sound file ships or downloads. Building the
// bank twice gives the same samples.
#include <string>
#include <string_view>
#include <vector>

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
    const std::vector<AudioClip>& clips() const { return clips_; }
    // "coin, chime, ...", in bank order, for messages about unknown names.
    std::string NameList() const;

private:
    std::vector<AudioClip> clips_;
};

}  // namespace lc
