/*
 * Turns a font name, style and pixel size into a face with metrics and an atlas, then fills that
 * atlas with coverage one character at a time as text asks for it. FaceFor resolves the name to a
 * path, opens the file through OpenFile and caches the result; GlyphOf rasterises into that face's
 * atlas and records where the glyph landed. One FreeType face serves every pixel size of its file,
 * so the size has to be set again before a glyph is loaded. Failures are cached like successes and
 * end in placeholder boxes or empty glyphs, not in an error return.
 */
#include "engine/gl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

// The caller must keep i inside the text. At least one byte is consumed per call, so a decoding
// loop ends even on bad input. The bytes E4 B8 AD give extra = 2 and cp = 4, then 0x138, then
// 0x4E2D.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and an
        // intact character after a truncated one survives.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

FontAtlas::FontAtlas() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("FontAtlas: FreeType did not start; text is drawn as magenta boxes");
        library = nullptr;
    }
    // With a null library OpenFile fails for each path, and FaceFor then builds placeholder faces.
    library_ = library;
}

FontAtlas::~FontAtlas() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns. Null
    // entries are files that failed to open.
    for (auto& [path, face] : files_)
        if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::string FontAtlas::SystemFontPath(FontStyle style) {
    const char* file = style == FontStyle::Bold            ? "DejaVuSans-Bold.ttf"
                       : style == FontStyle::Italic        ? "DejaVuSans-Oblique.ttf"
                       : style == FontStyle::BoldAndItalic ? "DejaVuSans-BoldOblique.ttf"
                                                           : "DejaVuSans.ttf";
    return std::string(kSystemFontDir) + file;
}

std::string FontAtlas::FallbackFontPath() { return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"; }

void* FontAtlas::OpenFile(const std::string& path) {
    auto file = files_.find(path);
    if (file != files_.end()) return file->second;
    FT_Face ft = nullptr;
    if (!library_ || FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &ft) != 0) {
        Log::Error("Font file '" + path + "' couldn't be read; its text is drawn as magenta boxes");
        ft = nullptr;
    }
    // A failed open is stored as null, which keeps it from being retried and logged again. The
    // handle stays owned by files_.
    return files_.emplace(path, ft).first->second;
}

std::string FontAtlas::Resolve(const std::string& fontName, FontStyle style) {
    const std::string key = fontName + '\n' + std::to_string(static_cast<int>(style));
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    std::string path;
    if (fontName.empty() || fontName == "Arial" || fontName == "DejaVu Sans" || fontName == "DejaVuSans") {
        path = SystemFontPath(style);
    } else if (auto file = Resources::FilePath(fontName, {".ttf", ".otf", ""}, false)) {
        // The style plays no part here: a font file found by name gives the same path for each
        // style.
        path = *file;
    } else {
        Log::Error("Font '" + fontName + "' not found; its text is drawn as magenta boxes");
    }
    // An empty path is stored too, so a missing font is searched for and logged once per style.
    resolved_[key] = path;
    return path;
}

FontAtlas::Face& FontAtlas::FaceFor(const std::string& fontName, FontStyle style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 256);
    const std::string path = Resolve(fontName, style);
    // Keyed by path, not name, so "Arial" and "DejaVu Sans" of one style share an atlas, and all
    // missing fonts share one placeholder face per size.
    const std::string key = path + '\n' + std::to_string(pixelSize);
    auto& slot = faces_[key];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& face = *slot;
    face.pixelSize = pixelSize;
    face.atlas = std::make_shared<RenderTarget>(kAtlasSize, kAtlasSize, "FontAtlas");
    // Texels are white from the start and GlyphOf writes alpha alone, so filtering at a glyph's
    // edge blends no dark colour in.
    face.atlas->Clear(Color(1, 1, 1, 0));
    face.atlas->filterMode(FilterMode::Bilinear);
    FT_Face ft = path.empty() ? nullptr : static_cast<FT_Face>(OpenFile(path));
    if (ft && FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
        face.ftFace = ft;
        // FreeType gives these metrics in 64ths of a pixel: 1216 means 19 pixels.
        face.ascender = static_cast<float>(ft->size->metrics.ascender) / 64.0f;
        face.descender = static_cast<float>(ft->size->metrics.descender) / 64.0f;
        face.lineHeight = static_cast<float>(ft->size->metrics.height) / 64.0f;
    } else {
        face.placeholder = true;
        face.ascender = 0.8f * static_cast<float>(pixelSize);
        face.descender = -0.2f * static_cast<float>(pixelSize);
        face.lineHeight = static_cast<float>(pixelSize);
    }
    return face;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(Face& face, char32_t codePoint) {
    if (auto it = face.glyphs.find(codePoint); it != face.glyphs.end()) return it->second;
    // The entry exists before rasterising, so each early return below leaves a cached glyph that
    // is not attempted again. References into an unordered_map survive later insertions.
    Glyph& glyph = face.glyphs[codePoint];
    const int size = face.pixelSize;
    // The placeholder: a box of half the size for every printable character.
    std::vector<unsigned char> coverage;
    int w = 0, h = 0, pitch = 0;
    if (face.placeholder) {
        glyph.advance = 0.6f * static_cast<float>(size);
        if (codePoint == ' ') return glyph;
        w = std::max(1, size / 2);
        h = std::max(1, static_cast<int>(0.7f * static_cast<float>(size)));
        pitch = w;
        coverage.assign(static_cast<std::size_t>(w * h), 255);
        glyph.left = std::max(0, size / 20);
        glyph.top = h;
    } else {
        auto* ft = static_cast<FT_Face>(face.ftFace);
        // ASCII characters skip the fallback and keep this font's own missing-glyph box.
        if (FT_Get_Char_Index(ft, codePoint) == 0 && codePoint > 0x7F) {
            // Not in this font: the fallback's glyph, if it has one (else this font's missing-glyph box).
            std::error_code ec;
            if (std::filesystem::exists(FallbackFontPath(), ec))
                if (auto* fallback = static_cast<FT_Face>(OpenFile(FallbackFontPath()));
                    fallback && FT_Get_Char_Index(fallback, codePoint) != 0)
                    ft = fallback;
        }
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size));  // faces of one file share the size setting
        if (FT_Load_Char(ft, codePoint, FT_LOAD_RENDER) != 0) return glyph;
        const FT_GlyphSlot slot = ft->glyph;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        w = static_cast<int>(slot->bitmap.width);
        h = static_cast<int>(slot->bitmap.rows);
        pitch = slot->bitmap.pitch;
        // Blank characters such as the space keep their advance but take no room in the atlas.
        if (w == 0 || h == 0) return glyph;
        coverage.assign(slot->bitmap.buffer, slot->bitmap.buffer + static_cast<std::ptrdiff_t>(std::abs(pitch)) * h);
        pitch = std::abs(pitch);
    }
    // Shelf packing from the atlas's top, one texel of gap so bilinear reads never bleed.
    if (face.penX + w + 1 > kAtlasSize) {
        // At penX 1000 a glyph 30 wide would reach 1031, so it starts a new shelf below the
        // tallest glyph of the current one.
        face.penX = 1;
        face.penY += face.rowHeight + 1;
        face.rowHeight = 0;
    }
    if (face.penY + h + 1 > kAtlasSize || w + 2 > kAtlasSize) {
        Log::Warning("FontAtlas: no room left for more glyphs at " + std::to_string(size) + " px");
        // The glyph keeps its advance with zero width and height, so the text around it stays in
        // place.
        return glyph;
    }
    auto& px = face.atlas->pixels();
    for (int row = 0; row < h; ++row) {
        // Atlas rows count from the bottom while the pen counts from the top: penY 1, row 0 lands
        // in y 1022, whose upper edge is v1 = 1023/1024.
        const int y = kAtlasSize - 1 - (face.penY + row);
        for (int col = 0; col < w; ++col)
            px[static_cast<std::size_t>(y) * kAtlasSize + static_cast<std::size_t>(face.penX + col)].a =
                coverage[static_cast<std::size_t>(row * pitch + col)];
    }
    const float n = static_cast<float>(kAtlasSize);
    glyph.width = w;
    glyph.height = h;
    glyph.u0 = static_cast<float>(face.penX) / n;
    glyph.u1 = static_cast<float>(face.penX + w) / n;
    glyph.v1 = (n - static_cast<float>(face.penY)) / n;      // top
    glyph.v0 = (n - static_cast<float>(face.penY + h)) / n;  // bottom
    face.penX += w + 1;
    face.rowHeight = std::max(face.rowHeight, h);
    return glyph;
}

}  // namespace engine
