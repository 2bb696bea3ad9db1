/*
 * Resets both held effects or neither: a missing one blocks the other.
 */
#include "effects/effect_pair.h"

void EffectPair::Reset() {
    if (state == kStateFrozen || first == nullptr || second == nullptr) return;
    for (Effect* effect : {first.get(), second.get()}) effect->Reset(effect->sound, effect->sustained != 0);
}
