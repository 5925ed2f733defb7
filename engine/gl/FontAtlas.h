#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/rendering/RenderTarget.h"
#include "engine/ui/Text.h"

namespace engine {

/// Glyphs rasterised by FreeType into one picture per font and pixel size, for
/// the interface's text. The fonts are DejaVu Sans from the system (the default
/// "Arial" and "DejaVu Sans" name it) or a .ttf/.otf file of that name under the
/// content folder; characters a font lacks (the framework's Chinese) come from
/// the system's WenQuanYi Micro Hei. A font that cannot be had is a logged error
/// once; its text is drawn as magenta boxes.
class FontAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< Where the glyph lies in the atlas (texture coordinates).
        int width = 0, height = 0;             ///< Pixels.
        int left = 0, top = 0;                 ///< From the pen position to the bitmap's left edge and top, pixels.
        float advance = 0;                     ///< Pen movement, pixels.
    };
    struct Face {
        float ascender = 0, descender = 0, lineHeight = 0;  ///< Pixels (descender negative).
        int pixelSize = 0;
        std::shared_ptr<RenderTarget> atlas;  ///< White texels, coverage in alpha.
        bool placeholder = false;             ///< The font is missing: glyphs are boxes.
        std::unordered_map<char32_t, Glyph> glyphs;
        void* ftFace = nullptr;
        int penX = 1, penY = 1, rowHeight = 0;  // shelf packing, from the atlas's top
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The face for a label's font, style and size in pixels (never null).
    Face& FaceFor(const std::string& fontName, FontStyle style, int pixelSize);
    /// The glyph of a code point, rasterised on first use.
    const Glyph& GlyphOf(Face& face, char32_t codePoint);

    /// The system's DejaVu Sans, for the style.
    static std::string SystemFontPath(FontStyle style);
    /// The system's font for the characters other fonts lack (East Asian scripts).
    static std::string FallbackFontPath();

private:
    std::string Resolve(const std::string& fontName, FontStyle style);
    void* OpenFile(const std::string& path);  // FT_Face, nullptr when it cannot be read (logged once)

    void* library_ = nullptr;
    std::map<std::string, void*> files_;  // loaded FreeType faces by path (nullptr: failed)
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::map<std::string, std::string> resolved_;
};

/// Decodes one UTF-8 code point at i and moves i past it (U+FFFD for a bad sequence).
char32_t NextCodePoint(const std::string& text, std::size_t& i);

}  // namespace engine
