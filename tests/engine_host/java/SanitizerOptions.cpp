// Linked into the test programs that start a Java VM.
#if defined(__SANITIZE_THREAD__)
// The VM synchronises with primitives of its own that ThreadSanitizer cannot see; only
// accesses from instrumented code (ours) are checked.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif
#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's exit check stops and walks every thread, and faults on the VM's (whose
// heap it could not read anyway); AddressSanitizer's own checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
