#pragma once
// The two groups a sound mixes in. Effects answer what the player does;
// the backdrop (music, the cafe's murmur) sits under them and is the part
// that is lowered while the game wants to be read.
#include <cstddef>
#include <cstdint>

namespace lc {

enum class AudioBus : std::uint8_t { Effects, Backdrop };
inline constexpr std::size_t kAudioBusCount = 2;

}  // namespace lc
