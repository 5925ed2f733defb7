// The interface pass of GlFrameRenderer: every canvas over the screen picture.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/gl/GlFrameRenderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Draws the user interface over a finished screen picture in one pass. DrawInterface walks the
// canvas trees into a flat list, sorts it back to front and sends the entries through DrawGraphic,
// which hands text on to DrawText. Both end in UiQuad, which gathers quads in uiVertices_ while
// the texture in uiTexture_ stays the same, and FlushUi turns that batch into one draw call.
// Positions are screen pixels with y pointing up, scaled by uiScreen_, so the target must be bound
// and uiScreen_ set before the first flush. A last flush is needed before blending is switched
// off.
struct UiItem {
    Graphic* graphic;
    int sortingOrder;
    InstanceId canvasId;
    int depth;
};

// Drawing order: sorting order, then the canvas made first, then hierarchy order (parents under children).
void Collect(SceneObject& o, std::vector<UiItem>& items, int sortingOrder, InstanceId canvasId, bool isRoot,
             int& depth) {
    if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
    if (!isRoot)
        if (auto* canvas = o.GetComponent<Canvas>()) {
            // A disabled nested canvas hides its whole subtree, whereas a disabled graphic further
            // down is left out alone and its children are still visited.
            if (!canvas->enabled()) return;
            if (canvas->overrideSorting()) {
                sortingOrder = canvas->sortingOrder();
                canvasId = canvas->GetInstanceID();
            }
        }
    if (Graphic* g = o.GetComponent<Graphic>(); g && g->enabled() && !g->IsDestroyPending())
        items.push_back({g, sortingOrder, canvasId, depth});
    ++depth;
    for (auto& child : o.children()) Collect(*child, items, sortingOrder, canvasId, false, depth);
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void GlFrameRenderer::DrawInterface(RenderTarget& screen) {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    std::vector<UiItem> items;
    int depth = 0;
    for (Canvas* c : events->RootCanvases())
        Collect(c->gameObject(), items, c->sortingOrder(), c->GetInstanceID(), true, depth);
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const UiItem& a, const UiItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.canvasId != b.canvasId) return a.canvasId < b.canvasId;
        return a.depth < b.depth;
    });
    // Keeps the picture already in the target, since the interface is laid over it, and asks for
    // no depth because order comes from the sort.
    BindTarget(screen, true, false);
    uiScreen_ = {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha, so alpha 0.25 gives a quarter new and three quarters old.
    // The zero and one factors leave the target's own alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const UiItem& item : items) {
        Graphic& g = *item.graphic;
        Color tint = Color::white();
        if (auto* s = g.GetComponent<Selectable>(); s && s->targetGraphic() == &g) tint = s->currentTint();
        if (auto* outline = g.GetComponent<Outline>(); outline && outline->enabled()) {
            Color c = outline->effectColor();
            // An outline fades with its graphic: effect alpha 0.5 on a graphic of alpha 0.5 with
            // an untinted 1.0 gives 0.25.
            if (outline->useGraphicAlpha()) c.a *= g.color().a * tint.a;
            const Vector2 d = outline->effectDistance();
            // Four copies shifted to the diagonals are drawn first, so the graphic itself then
            // covers their middle and just the rim shows.
            for (const Vector2 offset :
                 {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)})
                DrawGraphic(g, Color(c.r, c.g, c.b, c.a), offset);
        }
        DrawGraphic(g, Times(g.color(), tint), Vector2(0));
    }
    FlushUi();
    glDisable(GL_BLEND);
    screen.MarkGpuWritten();
}

void GlFrameRenderer::DrawGraphic(Graphic& graphic, const Color& color, const Vector2& offset) {
    if (color.a <= 0) return;
    RectTransform& rt = graphic.rectTransform();
    const auto world = rt.GetWorldCorners();
    const Rect local = rt.rect();
    // Screen pixels per canvas unit, along the rectangle's own axes.
    const float scale = local.width > 0 ? glm::length(Vector2(world[3] - world[0])) / local.width
                                        : (graphic.canvas() ? graphic.canvas()->scaleFactor() : 1.0f);
    const Vector2 shift = offset * scale;
    Vector2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = Vector2(world[static_cast<std::size_t>(i)]) + shift;
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        // The shift is passed on already in pixels, so DrawText must not scale it again.
        DrawText(*text, color, shift);
        return;
    }
    auto* image = dynamic_cast<Image*>(&graphic);
    RenderTarget* texture = nullptr;
    Vector2 uv0(0), uv1(1);
    if (image && !image->sprite().empty()) {
        auto& sprite = sprites_[image->sprite()];
        if (!sprite) sprite = Texture2D::Find(image->sprite());
        texture = sprite->picture.get();
        if (image->preserveAspect() && texture->height() > 0) {
            // Fit the picture's proportions inside the rectangle, centred.
            const float want = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
            const Vector2 across = (c[3] - c[0]), up = (c[1] - c[0]);
            const float w = glm::length(across), h = glm::length(up);
            if (w > 0 && h > 0) {
                const float have = w / h;
                const Vector2 centre = (c[0] + c[2]) * 0.5f;
                // Just the side that is too long shrinks. For a square picture in a 200 by 100
                // rectangle, have is 2 and want is 1, so the width is halved to 100 and the height
                // stays. Working with edge vectors keeps this right for rotated rectangles.
                const Vector2 halfAcross = across * 0.5f * (have > want ? want / have : 1.0f);
                const Vector2 halfUp = up * 0.5f * (have > want ? 1.0f : have / want);
                c[0] = centre - halfAcross - halfUp;
                c[1] = centre - halfAcross + halfUp;
                c[2] = centre + halfAcross + halfUp;
                c[3] = centre + halfAcross - halfUp;
            }
        }
    }
    if (image && image->type() == Image::Type::Filled) {
        // Filled from the left edge by fillAmount.
        const float f = image->fillAmount();
        // Runs after the aspect fit, so it cuts the fitted picture. With f at 0.25 a 200 pixel
        // wide image ends at 50 pixels, and uv1.x moves by the same share so the picture is
        // cropped, not squeezed.
        c[2] = c[1] + (c[2] - c[1]) * f;
        c[3] = c[0] + (c[3] - c[0]) * f;
        uv1.x = f;
    }
    UiQuad(c, uv0, uv1, color, texture);
}

void GlFrameRenderer::DrawText(Text& text, const Color& color, const Vector2& shift) {
    if (text.text().empty()) return;
    RectTransform& rt = text.rectTransform();
    const auto world = rt.GetWorldCorners();
    const Rect local = rt.rect();
    const float left = std::min(world[0].x, world[2].x) + shift.x, right = std::max(world[0].x, world[2].x) + shift.x;
    const float bottom = std::min(world[0].y, world[2].y) + shift.y, top = std::max(world[0].y, world[2].y) + shift.y;
    const float scale = local.width > 0 ? (right - left) / local.width : 1.0f;
    // Glyphs are requested at their final pixel size: font size 14 at scale 1.5 asks for 21. Sizes
    // that round to zero draw nothing.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
    if (pixelSize <= 0) return;
    FontAtlas::Face& face = fonts_.FaceFor(text.font(), text.fontStyle(), pixelSize);
    const float width = right - left;
    const bool wrap = text.horizontalOverflow() == HorizontalWrapMode::Wrap;

    // Lines of code points, broken at spaces where the width runs out (inside a word when one word is too long).
    std::vector<std::vector<char32_t>> lines(1);
    // Runs parallel to lines: wherever a line is added a width must be added too, since the
    // alignment below reads both by the same index.
    std::vector<float> widths(1, 0.0f);
    const std::string& s = text.text();
    std::vector<char32_t> word;
    float wordWidth = 0;
    // Moves the pending word, including its trailing space, onto the current line or a new one.
    // With width 100, a line at 60 and a word of 50, the word goes to the next line.
    auto flushWord = [&] {
        if (wrap && widths.back() + wordWidth > width && !lines.back().empty()) {
            // Spaces left at the break are taken off the width as well, otherwise centred and
            // right-aligned lines would sit too far left.
            while (!lines.back().empty() && lines.back().back() == ' ') {
                widths.back() -= fonts_.GlyphOf(face, ' ').advance;
                lines.back().pop_back();
            }
            lines.emplace_back();
            widths.push_back(0);
        }
        for (char32_t cp : word) {
            const float a = fonts_.GlyphOf(face, cp).advance;
            // Splits a word wider than the box glyph by glyph. The check for an empty line lets at
            // least one glyph stay on each line, however narrow the box.
            if (wrap && widths.back() + a > width && !lines.back().empty()) {
                lines.emplace_back();
                widths.push_back(0);
            }
            lines.back().push_back(cp);
            widths.back() += a;
        }
        word.clear();
        wordWidth = 0;
    };
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = NextCodePoint(s, i);
        if (cp == '\n') {
            // The pending word belongs to the line before the break, so it is placed first. Two
            // newlines in a row leave an empty line that still takes up height.
            flushWord();
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        word.push_back(cp);
        wordWidth += fonts_.GlyphOf(face, cp).advance;
        if (cp == ' ' || cp >= 0x2E80) flushWord();  // East Asian scripts break between characters
    }
    // The last word usually has no space after it, so it is still pending here.
    flushWord();

    const float lineHeight = face.lineHeight * text.lineSpacing();
    std::size_t count = lines.size();
    // Drops whole lines from the end: a 50 pixel box with 20 pixel lines keeps two. The small
    // addend stops float error from losing a line that fits exactly.
    if (text.verticalOverflow() == VerticalWrapMode::Truncate && lineHeight > 0)
        count =
            std::min(count, static_cast<std::size_t>(std::max(0.0f, std::floor((top - bottom) / lineHeight + 1e-3f))));
    const float block = static_cast<float>(count) * lineHeight;
    const int anchor = static_cast<int>(text.alignment());
    const int row = anchor / 3, column = anchor % 3;  // upper, middle, lower; left, centre, right
    // The block is measured from the lines kept. In a box from 0 to 100 with a block of 40, the
    // middle row starts at 70 and ends at 30.
    float lineTop = row == 0 ? top : row == 1 ? (top + bottom + block) * 0.5f : bottom + block;
    for (std::size_t l = 0; l < count; ++l, lineTop -= lineHeight) {
        // Spare line height is split evenly above and below the glyphs. With line height 24,
        // ascender 16 and descender -4, the baseline lies 18 below the line's top. Rounding puts
        // it on a whole pixel.
        const float baseline =
            std::round(lineTop - (lineHeight - (face.ascender - face.descender)) * 0.5f - face.ascender);
        float pen = column == 0 ? left : column == 1 ? (left + right - widths[l]) * 0.5f : right - widths[l];
        pen = std::round(pen);
        for (char32_t cp : lines[l]) {
            const FontAtlas::Glyph& g = fonts_.GlyphOf(face, cp);
            // Glyphs without a picture, such as a space, add no quad but still move the pen.
            if (g.width > 0) {
                const float x0 = pen + static_cast<float>(g.left), y1 = baseline + static_cast<float>(g.top);
                const float x1 = x0 + static_cast<float>(g.width), y0 = y1 - static_cast<float>(g.height);
                const Vector2 quad[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
                Color c = color;
                if (face.placeholder) c = Color(1, 0, 1, color.a);
                UiQuad(quad, {g.u0, g.v0}, {g.u1, g.v1}, c, face.atlas.get());
            }
            pen += g.advance;
        }
    }
}

void GlFrameRenderer::UiQuad(const Vector2 corners[4], const Vector2 uv0, const Vector2 uv1, const Color& color,
                             RenderTarget* texture) {
    if (texture != uiTexture_) {
        // Waiting vertices belong to the old texture, so they must be drawn before uiTexture_
        // changes. Null counts as a texture of its own here, for plain coloured quads.
        FlushUi();
        uiTexture_ = texture;
    }
    const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    // Two triangles share the diagonal from corner 0 to corner 2, so a quad takes six vertices and
    // needs no index buffer.
    for (int k : {0, 1, 2, 0, 2, 3})
        uiVertices_.push_back({corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, color.r, color.g, color.b, color.a});
}

void GlFrameRenderer::FlushUi() {
    if (uiVertices_.empty()) return;
    ui_.Use();
    glUniform2f(ui_.Uniform("uScreen"), uiScreen_.x, uiScreen_.y);
    glUniform1i(ui_.Uniform("uTexture"), 0);
    if (uiTexture_) {
        BindTexture(*uiTexture_, 0, false);
    } else {
        glActiveTexture(GL_TEXTURE0);
        // Quads without a texture sample a white one, which lets the same program draw them.
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    }
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
    // The sizes must follow the field order of UiVertex: position, texture coordinates, colour.
    // The vertex array and buffer have to be bound first, because the attribute pointers are
    // recorded against them.
    FloatAttributes({2, 2, 4});
    Draw(GL_TRIANGLES, static_cast<GLsizei>(uiVertices_.size()), false);
    glBindVertexArray(0);
    // Empties the batch so that the next flush does not draw these quads again.
    uiVertices_.clear();
}

}  // namespace engine
