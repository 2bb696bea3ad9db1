#pragma once
#include <cstdint>
#include <vector>

// The draws behind the particles' spread: whole numbers from 0 to 32767, the range the emitter
// designs were made for.
class ParticleRandomSource {
public:
    static constexpr int32_t kMax = 32767;

    virtual ~ParticleRandomSource() = default;
    virtual int32_t Next() = 0;
};

// One draw from the installed source (the default one when none is installed).
int32_t ParticleRandomDraw();

// A number in [-1, 1]: the difference of two draws over the largest draw.
float ParticleRandom();

// Installs a source for every later draw and answers the one it replaces; null puts the default
// source back. The caller keeps the source alive while it is installed.
ParticleRandomSource* SetParticleRandomSource(ParticleRandomSource* source);

// The default source back at its first draw, as a new process starts it.
void RestartParticleRandom();

// A fixed sequence of draws, repeated from its start once used up, installed while it lives.
class ScopedParticleRandomSequence : public ParticleRandomSource {
public:
    explicit ScopedParticleRandomSequence(std::vector<int32_t> draws);
    ScopedParticleRandomSequence(const ScopedParticleRandomSequence&) = delete;
    ScopedParticleRandomSequence& operator=(const ScopedParticleRandomSequence&) = delete;
    ~ScopedParticleRandomSequence() override;

    int32_t Next() override;
    // Draws taken so far.
    uint64_t GetDrawCount() const { return drawn_; }

private:
    std::vector<int32_t> draws_;
    uint64_t drawn_ = 0;
    ParticleRandomSource* previous_;
};
