/*
 * Synthesises a two-note chime in memory and wraps it in a WAV header. Each note is a sine plus a
 * weaker octave, shaped by the envelope; the samples are written first because the header carries
 * their byte count.
 */
#include "resources/AlarmSoundWave.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "platform/base/ByteWriter.h"

namespace {

constexpr std::uint32_t kSampleRate = 22050;
constexpr double kVolume = 0.35 * 32767;

struct ChimeNote {
    double frequency;
    double seconds;
};

// A high note, then a lower one that rings out.
constexpr ChimeNote kChime[] = {{988.0, 0.22}, {784.0, 0.38}};

// A few milliseconds of rise, then a decay to near silence, so no note
// starts or ends with a click.
double Envelope(double time, double length) {
    constexpr double kRise = 0.005;
    const double rise = std::min(1.0, time / kRise);
    // The exponential alone would end near 0.007; the last factor brings it to zero.
    return rise * std::exp(-5.0 * time / length) * (1.0 - time / length);
}

void WriteNote(plat::ByteWriter& wave, const ChimeNote& note) {
    const auto samples = static_cast<std::uint32_t>(note.seconds * kSampleRate);
    for (std::uint32_t sample = 0; sample < samples; ++sample) {
        const double time = static_cast<double>(sample) / kSampleRate;
        const double tone = std::sin(2 * std::numbers::pi * note.frequency * time) +
                            0.3 * std::sin(4 * std::numbers::pi * note.frequency * time);
        // The two sines together stay below 1.3, so dividing by it keeps samples within kVolume,
        // about 11468.
        wave.I16(static_cast<std::int16_t>(std::lround(kVolume / 1.3 * tone * Envelope(time, note.seconds))));
    }
}

std::string MakeAlarmSoundWave() {
    plat::ByteWriter samples;
    for (const ChimeNote& note : kChime) WriteNote(samples, note);
    const auto dataBytes = static_cast<std::uint32_t>(samples.Size());
    plat::ByteWriter wave;
    wave.Bytes("RIFF");
    // Bytes after this field besides the samples: 4 for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header.
    wave.U32(36 + dataBytes);
    wave.Bytes("WAVEfmt ");
    wave.U32(16);
    wave.U16(1);  // PCM
    wave.U16(1);  // mono
    wave.U32(kSampleRate);
    wave.U32(kSampleRate * 2);
    wave.U16(2);
    wave.U16(16);
    wave.Bytes("data");
    wave.U32(dataBytes);
    wave.Bytes(samples.Data());
    return wave.Take();
}

}  // namespace

std::string_view AlarmSoundWave() {
    // Built on the first call and kept, so returned views stay valid.
    static const std::string wave = MakeAlarmSoundWave();
    return wave;
}
