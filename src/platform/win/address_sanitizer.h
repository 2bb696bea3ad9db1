#pragma once

namespace platform {

// Whether the address sanitizer watches this build. Memory the program keeps for reuse must go
// back to the heap under it, or a use after release reads a kept block and goes unreported.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace platform
