#include "engine/host/ModifiedUtf8.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void Put(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Reads one code point of `length` bytes led by `lead` (continuation bits follow); returns false
/// when the bytes are missing or not continuations.
bool ReadTail(std::string_view s, std::size_t i, int length, char32_t& cp) {
    if (i + length > s.size()) return false;
    for (int k = 1; k < length; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(c)) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    return true;
}

/// Decodes one standard UTF-8 code point at i; advances i. Malformed input gives U+FFFD and
/// skips one byte, so decoding always moves on.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto lead = static_cast<unsigned char>(s[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 1) {
        ++i;
        return lead;
    }
    char32_t cp = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || !ReadTail(s, i, length, cp) || cp < kMinimum[length] || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

}  // namespace

std::string ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp == 0) {
            out += "\xC0\x80";
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            Put(out, 0xD800 + (cp >> 10));
            Put(out, 0xDC00 + (cp & 0x3FF));
        } else {
            Put(out, cp);
        }
    }
    return out;
}

std::string FromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    // One UTF-16 unit at i (one to three bytes); a 4-byte standard sequence is taken as it is.
    auto unit = [&](std::size_t& i) -> char32_t {
        auto lead = static_cast<unsigned char>(modified[i]);
        if (lead == 0xC0 && i + 1 < modified.size() && static_cast<unsigned char>(modified[i + 1]) == 0x80) {
            i += 2;
            return 0;
        }
        if ((lead >> 4) == 0xE) {  // three bytes: may be a surrogate, which DecodeUtf8 refuses
            char32_t cp = lead & 0x0F;
            if (ReadTail(modified, i, 3, cp) && cp >= 0x800) {
                i += 3;
                return cp;
            }
        }
        return DecodeUtf8(modified, i);
    };
    for (std::size_t i = 0; i < modified.size();) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::size_t j = i;
            char32_t low = j < modified.size() ? unit(j) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i = j;
            } else {
                cp = kReplacement;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        Put(out, cp);
    }
    return out;
}

}  // namespace engine
