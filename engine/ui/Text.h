#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode {
    Wrap,      ///< Lines break to fit the rectangle's width.
    Overflow,  ///< Lines run past the rectangle's sides.
};

enum class VerticalWrapMode {
    Truncate,  ///< Lines that do not fit the rectangle's height are not drawn.
    Overflow,  ///< Lines run past the rectangle's top or bottom.
};

/// A text label on a canvas. Line breaking is estimated from the font size
/// (a fixed advance per character, full width for East Asian scripts), which
/// is what headless layout and tests need; a renderer with real glyphs lays
/// the string out again.
class Text : public Graphic {
    ENGINE_TYPE(Text)
public:
    Text();

    /// The string, UTF-8.
    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }
    /// Height of a line of text, canvas units. [>= 0]
    int fontSize() const { return fontSize_; }
    void fontSize(int value) { fontSize_ = value < 0 ? 0 : value; }
    FontStyle fontStyle() const { return fontStyle_; }
    void fontStyle(FontStyle value) { fontStyle_ = value; }
    TextAnchor alignment() const { return alignment_; }
    void alignment(TextAnchor value) { alignment_ = value; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void horizontalOverflow(HorizontalWrapMode value) { horizontalOverflow_ = value; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void verticalOverflow(VerticalWrapMode value) { verticalOverflow_ = value; }
    /// Line height as a multiple of the font size. [> 0]
    float lineSpacing() const { return lineSpacing_; }
    void lineSpacing(float value) { lineSpacing_ = value; }
    /// Name of the font.
    const std::string& font() const { return font_; }
    void font(std::string value) { font_ = std::move(value); }

    /// The lines drawn in the current rectangle, after wrapping and truncation.
    std::vector<std::string> GetLines() const;
    /// Width of the longest line without wrapping, canvas units.
    float preferredWidth() const;
    /// Height of all lines as wrapped in the current width, canvas units.
    float preferredHeight() const;
    /// Width of a run of UTF-8 text at this label's size, canvas units.
    float MeasureWidth(const std::string& utf8) const;

private:
    std::vector<std::string> WrapLines(float width, bool wrap) const;

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
    std::string font_ = "Arial";
};

}  // namespace engine
