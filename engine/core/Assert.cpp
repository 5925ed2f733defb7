/*
 * Sends failed invariants to one process-wide hook, atomic so that it can be swapped while other
 * threads report. SetAssertHook turns null into DefaultHook, so AssertFailed can call it
 * unchecked.
 */
#include "engine/core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
void DefaultHook(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine invariant failed: %s (%s)\n", file, line, message, condition);
    std::abort();
}
std::atomic<AssertHook> g_hook{&DefaultHook};
}  // namespace

AssertHook SetAssertHook(AssertHook hook) { return g_hook.exchange(hook ? hook : &DefaultHook); }

// If the hook returns, so does this, and the failing code carries on.
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    g_hook.load()(condition, message, file, line);
}

}  // namespace engine
