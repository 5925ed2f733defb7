#include <gtest/gtest.h>

#include "engine/host/ModifiedUtf8.h"

using namespace engine;

namespace {

TEST(ModifiedUtf8Test, ConvertsBothWays) {
    struct Case {
        std::string utf8, modified;
    };
    const Case cases[] = {
        {"", ""},
        {"ShowAD_Start", "ShowAD_Start"},
        {std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},                                                     // no byte 0 inside
        {"\xE6\x8E\xA5\xE5\x8F\xA3", "\xE6\x8E\xA5\xE5\x8F\xA3"},  // the BMP as it is
        {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},          // U+1F600: two surrogates
        {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},          // U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToModifiedUtf8(c.utf8), c.modified);
        EXPECT_EQ(FromModifiedUtf8(c.modified), c.utf8);
    }
}

TEST(ModifiedUtf8Test, WhatCannotBeConvertedBecomesTheReplacementCharacter) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // From the game: bytes that are not UTF-8.
    const Case toJava[] = {
        {"a\xFF"
         "b",
         "a" + kReplacement + "b"},
        {"\xC3", kReplacement},                                                           // cut short
        {"\xC0\xAF", kReplacement + kReplacement},                                        // overlong
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},                     // an encoded surrogate
        {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // beyond U+10FFFF
    };
    for (const Case& c : toJava) EXPECT_EQ(ToModifiedUtf8(c.in), c.out);
    // From Java: a string may hold a surrogate without its partner.
    const Case fromJava[] = {
        {"\xED\xA0\xBD", kReplacement},  // a high surrogate alone
        {"\xED\xB8\x80"
         "x",
         kReplacement + "x"},  // a low surrogate alone
        {"\xED\xA0\xBD"
         "A",
         kReplacement + "A"},
        {"\x80", kReplacement},
    };
    for (const Case& c : fromJava) EXPECT_EQ(FromModifiedUtf8(c.in), c.out);
}

}  // namespace
