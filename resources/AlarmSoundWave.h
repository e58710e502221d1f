#pragma once
// The alarm sound the program ships ("AlarmSound.wav" in the settings
// folder): a short two-note chime, made here rather than kept as a binary
// file, so every build ships the same bytes.

#include <string_view>

inline constexpr char kAlarmSoundFileName[] = "AlarmSound.wav";

// The whole wave file: 16-bit mono PCM.
std::string_view AlarmSoundWave();
