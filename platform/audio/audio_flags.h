#pragma once
// The flag values the game passes to the audio system. They are the values stored with the game's logic
// (sound loading adds them up), so they keep their numbers.
#include <cstdint>

namespace yeb::audio {

inline constexpr std::uint32_t Mono = 2;
inline constexpr std::uint32_t Loop = 4;
inline constexpr std::uint32_t ThreeD = 8;
inline constexpr std::uint32_t MixerEnd = 0x10000;       // a mixer ends when its sources end
inline constexpr std::uint32_t AutoFree = 0x40000;       // an added source is freed with its mixer
inline constexpr std::uint32_t DecodeOnly = 0x200000;    // read with channelGetData, never played
inline constexpr std::uint32_t MixerDownmix = 0x400000;  // an added source is mixed to the mixer's channels
inline constexpr std::uint32_t NoRampIn = 0x800000;

inline constexpr std::uint32_t DeviceThreeD = 4;  // device flag: positional sound

inline constexpr int OutputRate = 44100;
inline constexpr int OutputChannels = 2;
// No decoded sound may exceed this much 16-bit PCM: a header that claims more gets no handle.
inline constexpr std::size_t MaxPcmBytes = std::size_t{256} << 20;

}  // namespace yeb::audio
