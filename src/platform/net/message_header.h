#pragma once
#include <bit>
#include <cstdint>

// The first four bytes of every message in both directions. The stream between the client
// and its servers is nothing but these records back to back, each framed by its own size.
static_assert(std::endian::native == std::endian::little, "messages are read in place as little-endian");

#pragma pack(push, 1)
struct MessageHeader {
    uint16_t usSize;  // total bytes of the message, this header included
    uint16_t usType;  // the message id
};
#pragma pack(pop)
static_assert(sizeof(MessageHeader) == 4);

// The longest message the client accepts. A size field above it can only come from a broken or
// hostile stream, so the connection is dropped rather than buffering on its word.
constexpr uint16_t kMaxMessageSize = 16384;
