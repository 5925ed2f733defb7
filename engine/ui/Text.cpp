/*
 * Breaks a UTF-8 string into lines using estimated character widths. The text is split at its
 * newlines, each paragraph is decoded into code points with their byte ranges, and WrapLines()
 * cuts the paragraph where the summed widths pass the limit. GetLines() and the preferred sizes
 * share that path and recompute it on each call, so there is no cached layout to invalidate.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The byte range lets WrapLines() cut lines straight out of the original string, without encoding
// code points again.
struct Glyph {
    std::size_t begin, end;  // bytes of the code point in the string
    char32_t cp;
};

// Malformed bytes count as one narrow character each, so nothing is lost.
std::vector<Glyph> Decode(const std::string& s) {
    std::vector<Glyph> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
        // sequence.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = c;
        bool ok = len > 0 && i + len <= s.size();
        if (ok && len > 1) {
            // Keeps the payload bits of the lead byte; each continuation byte then adds six. For
            // C3 A9 this gives 3, then (3 << 6) | 0x29 = 0xE9.
            cp = c & (0xFF >> (len + 1));
            for (std::size_t k = 1; k < len; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        // Only one byte is consumed, so the bytes after a broken sequence are decoded afresh.
        if (!ok) {
            len = 1;
            cp = 0xFFFD;
        }
        out.push_back({i, i + len, cp});
        i += len;
    }
    return out;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// At font size 14 a wide character takes 14 units and any other takes 7.
float Advance(char32_t cp, int fontSize) { return IsWide(cp) ? static_cast<float>(fontSize) : fontSize * 0.5f; }

std::vector<std::string> SplitParagraphs(const std::string& s) {
    // Starts with one entry, so empty text gives one empty line and a trailing newline adds
    // another. Dropping '\r' makes CRLF a single break.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n') out.emplace_back();
        else if (c != '\r') out.back() += c;
    }
    return out;
}

}  // namespace

Text::Text() { color_ = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

// Does not split lines: a newline in the string counts as a narrow character, so callers pass
// single lines.
float Text::MeasureWidth(const std::string& utf8) const {
    float w = 0;
    for (const Glyph& g : Decode(utf8)) w += Advance(g.cp, fontSize_);
    return w;
}

std::vector<std::string> Text::WrapLines(float width, bool wrap) const {
    std::vector<std::string> lines;
    for (const std::string& para : SplitParagraphs(text_)) {
        if (!wrap || !(width > 0)) {
            lines.push_back(para);
            continue;
        }
        auto glyphs = Decode(para);
        auto piece = [&](std::size_t from, std::size_t to) {
            while (to > from && glyphs[to - 1].cp == ' ') --to;  // no trailing spaces at a break
            if (to <= from) return std::string();
            return para.substr(glyphs[from].begin, glyphs[to - 1].end - glyphs[from].begin);
        };
        // Positions are glyph indices, not bytes. lastBreak is the glyph a new line could start
        // at, and counts only when it is past lineStart.
        std::size_t n = glyphs.size(), lineStart = 0, lastBreak = 0, i = 0;
        float w = 0;
        while (i < n) {
            char32_t cp = glyphs[i].cp;
            float a = Advance(cp, fontSize_);
            if (IsWide(cp) && i > lineStart) lastBreak = i;  // East Asian text breaks between any two characters
            // A line takes at least one glyph even if that is wider than the limit; otherwise the
            // loop would never advance.
            if (w + a > width && i > lineStart) {
                // With no break opportunity on the line, the word itself is split at the current
                // glyph.
                std::size_t cut = lastBreak > lineStart ? lastBreak : i;
                lines.push_back(piece(lineStart, cut));
                lineStart = cut;
                while (lineStart < n && glyphs[lineStart].cp == ' ') ++lineStart;
                // Skipping spaces can carry lineStart past i. When the cut lies before i, the
                // glyphs between them move to the new line and are measured again. With "ab cd" at
                // width 28 and size 14, 'd' overflows, "ab" is emitted and 'c' restarts the width
                // at 7.
                i = std::max(i, lineStart);
                w = 0;
                for (std::size_t k = lineStart; k < i; ++k) w += Advance(glyphs[k].cp, fontSize_);
                lastBreak = 0;
                continue;
            }
            w += a;
            if (cp == ' ' || IsWide(cp)) lastBreak = i + 1;
            ++i;
        }
        // Also runs for an empty paragraph, which keeps blank lines in the result.
        lines.push_back(piece(lineStart, n));
    }
    return lines;
}

std::vector<std::string> Text::GetLines() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return WrapLines(0, false);
    Rect r = rt->rect();
    auto lines = WrapLines(r.width, horizontalOverflow_ == HorizontalWrapMode::Wrap);
    float lineHeight = fontSize_ * lineSpacing_;
    if (verticalOverflow_ == VerticalWrapMode::Truncate && lineHeight > 0) {
        // The small addition keeps a quotient just under a whole number from losing a line, and
        // the max stops a negative height from reaching the unsigned conversion. At line height
        // 14, a height of 42 fits three lines and 41 fits two.
        auto fit = static_cast<std::size_t>(std::max(0.0f, std::floor(r.height / lineHeight + 1e-4f)));
        if (lines.size() > fit) lines.resize(fit);
    }
    return lines;
}

float Text::preferredWidth() const {
    float w = 0;
    for (const std::string& line : WrapLines(0, false)) w = std::max(w, MeasureWidth(line));
    return w;
}

float Text::preferredHeight() const {
    auto* rt = GetComponent<RectTransform>();
    float width = rt ? rt->rect().width : 0;
    // Not truncated, so the result can exceed the rectangle's height. Without a rectangle the
    // width is 0, which turns wrapping off.
    auto lines = WrapLines(width, horizontalOverflow_ == HorizontalWrapMode::Wrap);
    return static_cast<float>(lines.size()) * fontSize_ * lineSpacing_;
}

ENGINE_FIELDS(Text) {
    f.Property("text", &T::text, &T::text);
    f.Property("fontSize", &T::fontSize, &T::fontSize).Unit("units").Min(0);
    // The names follow the order of the enumerators, here and for the enums below.
    f.Property("fontStyle", &T::fontStyle, &T::fontStyle).Names({"Normal", "Bold", "Italic", "BoldAndItalic"});
    f.Property("alignment", &T::alignment, &T::alignment)
        .Names({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                "LowerCenter", "LowerRight"});
    f.Property("horizontalOverflow", &T::horizontalOverflow, &T::horizontalOverflow).Names({"Wrap", "Overflow"});
    f.Property("verticalOverflow", &T::verticalOverflow, &T::verticalOverflow).Names({"Truncate", "Overflow"});
    f.Property("lineSpacing", &T::lineSpacing, &T::lineSpacing).Min(0);
    f.Property("font", &T::font, &T::font);
}

}  // namespace engine
