#pragma once
// Invariants of the engine itself. ENGINE_ASSERT is checked in debug and
// sanitizer builds (CRAWLSPACE_ASSERTS) and costs nothing in a release; a
// failure goes to a replaceable hook, so a test can catch it. Misuse by game
// code or content is not an invariant: it gets ENGINE_FAIL_IF or a LogOnce
// (engine/core/Check.h) and the frame goes on.

#ifndef CRAWLSPACE_ASSERTS
#define CRAWLSPACE_ASSERTS 0
#endif

namespace engine {

/// Called with the failed condition's text, the message, and where it is.
/// The default writes one line to stderr and aborts.
using AssertHook = void (*)(const char* condition, const char* message, const char* file, int line);

/// Replaces the hook; returns the previous one. nullptr restores the default.
AssertHook SetAssertHook(AssertHook hook);
void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#if CRAWLSPACE_ASSERTS
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so an assert cannot rot in a release build.
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
