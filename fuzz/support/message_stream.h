#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace fuzzsupport {

// Cuts a fuzz input into messages as the wire frames them: each takes the length its size field
// gives when that fits in what is left (else the rest, at most the largest message), its size
// field is set to the length taken, and a type outside `types` is folded onto one of them, so
// that every message reaches the handlers under test. Bytes too few for a header are left.
void ForEachMessage(const uint8_t* data, size_t size, std::span<const uint16_t> types,
                    const std::function<void(std::vector<uint8_t>& message)>& visit);

}  // namespace fuzzsupport
