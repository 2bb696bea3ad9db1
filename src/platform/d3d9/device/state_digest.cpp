/*
 * Condenses device state and raw bytes into digests that are cheap to compare. DigestBuilder feeds
 * 64-bit words through two lanes and mixes in the word count in Result. StateDigest keeps one
 * digest per section, and AddTo feeds them all to a builder in fixed order. Refresh must first be
 * given the bits of every changed section, or AddTo describes an older state.
 */
#include "platform/d3d9/device/state_digest.h"

#include <cstring>

namespace platform::d3d9 {

namespace {

constexpr uint64_t kPrimeA = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kPrimeB = 0xC2B2AE3D27D4EB4Full;

// `bits` must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined.
uint64_t RotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

uint64_t Finish(uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

}  // namespace

void DigestBuilder::Add(uint64_t word) {
    a_ = RotateLeft((a_ ^ word) * kPrimeA, 31);
    b_ = RotateLeft(b_ + word * kPrimeB, 27) * kPrimeA + 0x52DCE729ull;
    ++length_;
}

void DigestBuilder::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        Add(word);
    }
    // The tail with its length, so that runs differing only in trailing zero bytes differ.
    uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, bytes + i, size - i);
    // At most 7 bytes are left, so on a little-endian machine the top byte is free for their
    // count. A run of 12 bytes adds one whole word, then 4 bytes with a 4 on top.
    Add(tail ^ (uint64_t(size - i) << 56));
}

Digest DigestBuilder::Result() const {
    return {Finish(a_ ^ length_), Finish(b_ + RotateLeft(a_, 17) + length_ * kPrimeB)};
}

void StateDigest::Refresh(const DeviceState& state, uint32_t staleSections) {
    // Hashes the raw bytes of each part, padding included, so the parts must be plain values held
    // in place.
    auto digestOf = [](auto&&... parts) {
        DigestBuilder builder;
        (builder.Add(&parts, sizeof parts), ...);
        return builder.Result();
    };
    if (staleSections & kSectionRenderStates) sections_[0] = digestOf(state.renderStates);
    if (staleSections & kSectionStages) sections_[1] = digestOf(state.stageStates);
    if (staleSections & kSectionSamplers) sections_[2] = digestOf(state.samplerStates);
    // Only the first world matrix reaches the pixels: nothing here blends vertices by matrices.
    if (staleSections & kSectionTransforms)
        sections_[3] = digestOf(state.view, state.projection, state.textureMatrices, state.world[0]);
    if (staleSections & kSectionViewport) sections_[4] = digestOf(state.viewport, state.scissor);
    if (staleSections & kSectionStreams) {
        DigestBuilder builder;
        // The offset fills the upper half and the stride the lower, so offset 16 with stride 32
        // differs from offset 32 with stride 16. The buffer pointer is left out.
        for (const StreamBinding& stream : state.streams)
            builder.Add((uint64_t(stream.offset) << 32) | stream.stride);
        builder.Add(state.fvf);
        sections_[5] = builder.Result();
    }
    if (staleSections & kSectionConstants) sections_[6] = digestOf(state.constants);
}

void StateDigest::AddTo(DigestBuilder& builder) const {
    for (const Digest& section : sections_) builder.Add(section);
}

}  // namespace platform::d3d9
