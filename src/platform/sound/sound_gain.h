#pragma once

#include <cstdint>

// Gains are 16.16 fixed point: kUnityGain leaves a sample as it is.
inline constexpr uint32_t kUnityGain = 1u << 16;

// A sound handle's volume 0..255 as the library hears it: 5000·log10(v/255) hundredths of a
// decibel, so gain (v/255)^2.5; 0 is silent and values outside 0..255 clamp.
uint32_t SoundVolumeGain(int volume);

// A streaming buffer's volume in hundredths of a decibel (0 full, -10000 silent): gain
// 10^(x/2000). Values outside -10000..0 clamp.
uint32_t DecibelGain(int32_t hundredths);
