#pragma once

namespace platform {

// The mixer's volume for a game volume: the game keeps volumes as 0 to 1, the mixer takes 0 to
// 128. Values outside the range (and NaN) are held to it, because a negative mixer volume
// would only query the current one and leave the sound at its old loudness.
int MixerVolume(double volume);

}  // namespace platform
