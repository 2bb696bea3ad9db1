// Under the address sanitizer a test program never unloads a shared library. Mesa's software
// driver, which an offscreen window loads even for the null device, leaves a block behind each
// time it is unloaded; LeakSanitizer cannot tell whose memory lies in a library no longer mapped,
// so it reported the block against whichever test made and closed a window. Kept mapped, the
// block stays reachable from the driver, and a program's own leaks are still found. Being in the
// program, this definition comes before the C library's for every library that calls it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
