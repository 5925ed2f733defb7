#pragma once
// Java's strings cross JNI as "modified UTF-8": U+0000 is written as the two
// bytes C0 80 (so a C string never ends early) and a character outside the
// Basic Multilingual Plane as its two UTF-16 surrogates, three bytes each.
// The game's strings are standard UTF-8.

#include <string>
#include <string_view>

namespace engine {

/// Standard UTF-8 to modified UTF-8. A byte sequence that is not UTF-8 becomes U+FFFD,
/// so the result is always valid for NewStringUTF.
std::string ToModifiedUtf8(std::string_view utf8);

/// Modified UTF-8 to standard UTF-8. A surrogate without its partner (Java strings may
/// hold one) and any malformed sequence become U+FFFD.
std::string FromModifiedUtf8(std::string_view modified);

}  // namespace engine
