#pragma once
#include <string>

namespace testsupport {

// A mono 16-bit PCM WAV file of a quiet tone lasting `seconds`, as bytes.
std::string ToneWav(double seconds);

}  // namespace testsupport
