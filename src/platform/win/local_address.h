#pragma once
#include <string>

namespace platform {

// This machine's IPv4 address as dotted text: its host name resolved, the first address. When
// either step fails the caller's previous text stands.
std::string LocalAddress(const std::string& previous);

}  // namespace platform
