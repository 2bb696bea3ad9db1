/*
 * Builds a WAV file in memory: a 44-byte header, then the 16-bit samples of a sine wave.
 */
#include "support/wav_file.h"

#include <cmath>
#include <cstdint>

namespace testsupport {
namespace {

// Appends the low bytes of value, lowest first as RIFF stores them: Put(out, 22050, 4) adds the
// bytes 22 56 00 00 in hex.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string ToneWav(double seconds) {
    constexpr uint32_t kRate = 22050;
    const uint32_t count = static_cast<uint32_t>(seconds * kRate);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 more of header, then two per sample.
    Put(wav, 36 + count * 2, 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);  // PCM
    Put(wav, 1, 2);  // mono
    Put(wav, kRate, 4);
    Put(wav, kRate * 2, 4);
    Put(wav, 2, 2);
    Put(wav, 16, 2);
    wav += "data";
    Put(wav, count * 2, 4);
    for (uint32_t i = 0; i < count; ++i)
        Put(wav, static_cast<uint16_t>(static_cast<int16_t>(1000.0 * std::sin(i * 0.1))), 2);
    return wav;
}

}  // namespace testsupport
