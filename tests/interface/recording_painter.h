#pragma once
// A window painter that keeps every call as a record, so the tests read what a frame drew (pieces, texts,
// icons, portrait layers) without a screen. The frame driver and the menu screens' tests share it.
#include <cstdint>
#include <string>
#include <vector>

#include "interface/window_painter.h"

namespace yeb::test {

struct PaintedQuad {
    float x = 0, y = 0, w = 0, h = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    std::uint32_t colour = 0;
    std::uint32_t specular = 0;
    const Texture* texture = nullptr;  // none: the skin
    bool smooth = false;               // drawn while icons are filtered linearly
};

struct PaintedText {
    GlyphCodes glyphs;  // the glyphs first..last of the run
    std::int32_t first = 0, last = 0, x = 0, y = 0;
    TextColours colours;
    std::int32_t firstLine = 0, lineCount = 0;
    enum Kind { Block, Tail, Right } kind = Block;
    std::int32_t maxWidth = 0;
};

class RecordingPainter final : public WindowPainter {
  public:
    std::vector<PaintedQuad> quads;  // skin quads and sprites in drawing order
    std::vector<PaintedText> texts;
    std::int32_t skinSets = 0;

    void clear() {
        quads.clear();
        texts.clear();
        skinSets = 0;
    }

    void setSkin() override { ++skinSets; }
    void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
              std::uint32_t colour) override {
        quads.push_back({x, y, w, h, u0, v0, u1, v1, colour, 0, nullptr, smooth_});
    }
    void sprite(const TextureRef& texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                std::uint32_t colour, std::uint32_t specular) override {
        quads.push_back({x, y, w, h, u0, v0, u1, v1, colour, specular, texture.get(), smooth_});
    }
    void smoothIcons(bool linear) override { smooth_ = linear; }
    void text(const TextRun& run) override {
        PaintedText t;
        t.glyphs.assign(run.glyphs->begin() + run.first, run.glyphs->begin() + run.last + 1);
        t.first = run.first;
        t.last = run.last;
        t.x = run.x;
        t.y = run.y;
        t.colours = run.colours;
        t.firstLine = run.firstLine;
        t.lineCount = run.lineCount;
        texts.push_back(t);
    }
    void textTail(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours,
                  std::int32_t maxWidth) override {
        texts.push_back({glyphs, 0, static_cast<std::int32_t>(glyphs.size()) - 1, x, y, colours, 0, 0,
                         PaintedText::Tail, maxWidth});
    }
    void textRight(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours) override {
        texts.push_back(
            {glyphs, 0, static_cast<std::int32_t>(glyphs.size()) - 1, x, y, colours, 0, 0, PaintedText::Right, 0});
    }

    // The sprites drawn with texture, in order.
    std::vector<PaintedQuad> spritesOf(const Texture* texture) const {
        std::vector<PaintedQuad> found;
        for (const PaintedQuad& q : quads) {
            if (q.texture == texture) found.push_back(q);
        }
        return found;
    }

  private:
    bool smooth_ = false;
};

}  // namespace yeb::test
