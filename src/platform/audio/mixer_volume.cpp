/*
 * Converts a volume fraction to the mixer's whole-number scale, holding it to both ends.
 */
#include "platform/audio/mixer_volume.h"

#include <cmath>

namespace platform {

int MixerVolume(double volume) {
    // Negated because NaN fails each comparison: this form sends it to 0, where "volume <= 0.0"
    // would let it through to lround.
    if (!(volume > 0.0)) return 0;
    if (volume >= 1.0) return 128;
    // Rounds to the nearest step: 0.5 gives 64, and 0.003 (0.384 steps) gives 0.
    return static_cast<int>(std::lround(volume * 128.0));
}

}  // namespace platform
