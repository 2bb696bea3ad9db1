#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/device/device_state.h"

namespace platform::d3d9 {

// 128 bits that stand for a run of bytes: two independently mixed 64-bit lanes, so that two
// different frames sharing one is not a practical concern.
struct Digest {
    uint64_t a = 0;
    uint64_t b = 0;
    bool operator==(const Digest&) const = default;
};

class DigestBuilder {
public:
    void Add(const void* data, size_t size);
    void Add(uint64_t word);
    void Add(const Digest& digest) {
        Add(digest.a);
        Add(digest.b);
    }
    Digest Result() const;

private:
    uint64_t a_ = 0x6A09E667F3BCC908ull;
    uint64_t b_ = 0xBB67AE8584CAA73Bull;
    uint64_t length_ = 0;
};

// The parts of a DeviceState whose values (not the objects they point to) reach the pixels,
// each digested on its own so that a change re-reads only its part.
enum StateSection : uint32_t {
    kSectionRenderStates = 1u << 0,
    kSectionStages = 1u << 1,
    kSectionSamplers = 1u << 2,
    kSectionTransforms = 1u << 3,
    kSectionViewport = 1u << 4,  // viewport and scissor rectangle
    kSectionStreams = 1u << 5,   // stream offsets and strides, the FVF
    kSectionConstants = 1u << 6,
    kAllStateSections = (1u << 7) - 1,
};

// The digests of a state's sections, refreshed only where a section changed.
class StateDigest {
public:
    void Refresh(const DeviceState& state, uint32_t staleSections);
    void AddTo(DigestBuilder& builder) const;

private:
    static constexpr int kSections = 7;
    Digest sections_[kSections];
};

}  // namespace platform::d3d9
