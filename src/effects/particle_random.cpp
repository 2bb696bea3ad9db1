#include "effects/particle_random.h"

#include <algorithm>
#include <utility>

namespace {

// The C standard's sample generator: fixed steps, so a run replays the same spread, and the
// 0..32767 range on every platform (the C library's own RAND_MAX is far larger here).
class LinearCongruentialSource : public ParticleRandomSource {
public:
    int32_t Next() override {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int32_t>((state_ / 65536u) % 32768u);
    }
    void Restart() { state_ = kSeed; }

private:
    static constexpr uint32_t kSeed = 1;
    uint32_t state_ = kSeed;
};

LinearCongruentialSource g_defaultParticleSource;
ParticleRandomSource* g_particleSource = &g_defaultParticleSource;

}  // namespace

int32_t ParticleRandomDraw() { return g_particleSource->Next(); }

float ParticleRandom() {
    // Two separate statements fix the order of the draws.
    const int32_t first = ParticleRandomDraw();
    const int32_t second = ParticleRandomDraw();
    return static_cast<float>(first - second) / static_cast<float>(ParticleRandomSource::kMax);
}

void RestartParticleRandom() { g_defaultParticleSource.Restart(); }

ParticleRandomSource* SetParticleRandomSource(ParticleRandomSource* source) {
    ParticleRandomSource* previous = g_particleSource;
    g_particleSource = source != nullptr ? source : &g_defaultParticleSource;
    return previous;
}

ScopedParticleRandomSequence::ScopedParticleRandomSequence(std::vector<int32_t> draws)
    : draws_(std::move(draws)), previous_(SetParticleRandomSource(this)) {}

ScopedParticleRandomSequence::~ScopedParticleRandomSequence() { SetParticleRandomSource(previous_); }

int32_t ScopedParticleRandomSequence::Next() {
    if (draws_.empty()) return 0;
    const int32_t draw = draws_[drawn_ % draws_.size()];
    ++drawn_;
    return std::clamp(draw, 0, kMax);
}
