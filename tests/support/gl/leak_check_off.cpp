// The GL driver and SDL keep allocations until the process ends, from a module LeakSanitizer
// cannot name, so programs that open a GL context run without leak detection.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
