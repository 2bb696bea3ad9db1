#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace platform {

// The hardware address of the first physical network interface, by interface name, skipping
// loopback and all-zero addresses. Empty when there is none.
std::optional<std::array<uint8_t, 6>> QueryAdapterAddress();

}  // namespace platform
