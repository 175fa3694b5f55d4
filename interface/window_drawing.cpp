#include "interface/window_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/stored_flag.h"
#include "interface/interface_palette.h"
#include "interface/message_box.h"
#include "interface/portrait.h"
#include "interface/window_reveal.h"
#include "render/text/glyph_layout.h"

namespace yeb {
namespace {

constexpr std::int32_t Row = 32;
constexpr std::int32_t Margin = 16;            // between a window's frame and its text
constexpr std::int32_t SpeakerTextLeft = 144;  // the text's left edge beside a portrait on the left
constexpr std::int32_t EntryIndent = 8;        // an entry's text within its frame
constexpr std::int32_t IconTextIndent = 40;    // an entry's text after its icon
constexpr std::int32_t IconIndent = 4;
constexpr float EntryFramePiece = 16.0f;  // entry frames and the cursor are drawn in half cells
constexpr std::int32_t TypedText = 1;     // an input line of typed text (the other kind takes a number)
constexpr std::int32_t KeypadBoxMiddle = 4;
constexpr std::int32_t NumberBoxMiddle = 2;

// Where the skin's pieces lie: the window fill and every frame are three by three pieces, the fill's from the
// skin's top left, the frame's beside them; the input box is a row of three below the frame's (left end, middle,
// right end).
constexpr float FillPieces = 0.0f;
constexpr float FramePieces = 3 * SkinCell;
constexpr float InputBoxRow = 3 * SkinCell;
constexpr float InputBoxLeft = 3 * SkinCell;

std::int32_t rounded(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// A window's sizes and places reach 2^30 and their products and sums far more, so its geometry is kept in
// doubles and made whole pixels only where the painter takes them, held as a text's pen is (heldPen): nothing
// that starts a billion pixels off the screen reaches it.

// Whether the span from a to b (either first) comes within one screen's length of the screen's span from 0 to
// length. The margin is wide: only a text that ran a whole screen past its entry could show from further out.
bool nearScreen(double a, double b, std::int32_t length) {
    return std::max(a, b) > -length && std::min(a, b) < 2.0 * length;
}

// The pieces of 1..last, piece i reaching from start + i x cell to start + (i + 1) x cell (cell > 0), that may
// come near the screen (a piece more at either end); none when first > last. Loops over these stay as short as
// the screen whatever the frame's size.
struct PieceSpan {
    std::int32_t first;
    std::int32_t last;
};
PieceSpan piecesNearScreen(double start, float cell, std::int32_t last, std::int32_t length) {
    const double from = std::floor((-static_cast<double>(length) - start) / cell) - 1;
    const double to = std::ceil((2.0 * length - start) / cell) + 1;
    // The last piece stops one short of the 32-bit end, so that a loop up to it can step past it.
    const double first = std::max(1.0, from);
    const double end = std::min({static_cast<double>(last), to, 2147483646.0});
    if (first > end) return {1, 0};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(end)};
}

struct WindowPass {
    const InterfaceContext& context;
    WindowPainter& painter;
    InterfacePalette palette;
    InterfaceWindow& w;
    std::int32_t number;
    double x;
    double y;
    double left;          // text left edge
    std::int32_t offset;  // centres the font's lines in 32-pixel rows
};

// The box first, then the typed text over it: the box's middle is opaque. The box is as wide as the window, so
// its middle pieces far off the screen are left out.
void drawInputLine(WindowPass& pass, double& below) {
    InterfaceWindow& w = pass.w;
    const View& view = pass.context.view;
    if (w.noCursor == 0) {
        const std::int32_t middle = w.inputKind == TypedText                                     ? w.cols - 2
                                    : pass.number == windowNumber(InterfaceWindowId::codeKeypad) ? KeypadBoxMiddle
                                                                                                 : NumberBoxMiddle;
        pass.painter.setSkin();
        const auto top = static_cast<float>(below);
        const auto piece = [&](std::int32_t at, float u) {
            const double px = pass.left + static_cast<double>(Row) * at;
            if (!nearScreen(px, px + Row, view.screenWidth) || !nearScreen(below, below + Row, view.screenHeight))
                return;
            pass.painter.quad(static_cast<float>(px), top, Row, Row, u, InputBoxRow, u + SkinCell,
                              InputBoxRow + SkinCell, OpaqueWhite);
        };
        piece(0, InputBoxLeft);
        const PieceSpan middles = piecesNearScreen(pass.left, Row, middle, view.screenWidth);
        for (std::int32_t j = middles.first; j <= middles.last; ++j) piece(j, InputBoxLeft + SkinCell);
        piece(middle + 1, InputBoxLeft + 2 * SkinCell);
    }
    if (!w.inputText.empty()) {
        // An offered text shows in the selected entry's colours until a key replaces it.
        const TextColours colours = w.inputOffered != 0 ? pass.palette.text(SelectedEntryTop, SelectedEntryBottom)
                                                        : pass.palette.text(TextTop, TextTop);
        const std::int64_t width = static_cast<std::int64_t>(w.cols) * Row - 2 * EntryIndent;
        pass.painter.textTail(w.inputGlyphs, heldPen(pass.left + EntryIndent), heldPen(below + pass.offset), colours,
                              static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)));
    }
    below += Row;
}

EntryColours entryColours(const WindowPass& pass, const ListItem& item, std::int32_t index) {
    const InterfaceWindow& w = pass.w;
    // Without a cursor the icons keep their own colours.
    if (w.noCursor != 0) return {pass.palette.text(TextTop, TextBottom), OpaqueWhite};
    if (item.disabled != 0) return pass.palette.entry(EntryLook::Disabled);
    const bool atRest = w.cursorCol == static_cast<float>(w.selectedItem % w.columns) &&
                        w.cursorRow == static_cast<float>(w.selectedItem / w.columns);
    return pass.palette.entry(index == w.selectedItem && atRest ? EntryLook::Selected : EntryLook::Plain);
}

void drawEntryContent(WindowPass& pass, const ListItem& item, std::int32_t index, std::int32_t column,
                      std::int32_t rowTop, float pitchX) {
    const InterfaceWindow& w = pass.w;
    const auto [colours, tint] = entryColours(pass, item, index);
    const bool icon = w.hasIcons != 0 && item.icon != nullptr;
    const std::int32_t textX = heldPen(pass.left + column +
                                       (icon              ? IconTextIndent
                                        : w.noCursor != 0 ? 0
                                                          : EntryIndent));
    if (!item.glyphs.empty()) {
        pass.painter.text(TextRun{&item.glyphs, 0, static_cast<std::int32_t>(item.glyphs.size()) - 1, textX,
                                  rowTop + pass.offset, colours, 0, 0});
    }
    if (icon) {
        pass.painter.smoothIcons(true);
        pass.painter.sprite(item.icon, static_cast<float>(pass.left + column + IconIndent), static_cast<float>(rowTop),
                            Row, Row, item.iconU0, item.iconV0, item.iconU1, item.iconV1, tint, 0);
        pass.painter.smoothIcons(false);
    }
    if (w.hasSecondColumn != 0) {
        pass.painter.textRight(item.secondGlyphs, heldPen(pass.left + column + pitchX - EntryIndent),
                               rowTop + pass.offset, colours);
    }
}

void drawList(WindowPass& pass, double top) {
    InterfaceWindow& w = pass.w;
    if (w.columns == 0) w.columns = 1;
    const float pitchY = (w.entryExtraHeight + 1.0f) * Row;
    const float pitchX = (w.entryWidth + 2.0f) * Row;
    const float s = w.scrollRow;
    const double whole = std::floor(s);
    std::int32_t rowTop = heldPen((whole - s - 1.0) * pitchY + top);
    const float frameAcross = w.entryWidth * 2.0f + 3.0f;
    const float frameDown = w.entryExtraHeight * 2.0f + 1.0f;
    const auto upper = std::min<std::int64_t>(w.itemsUpper, static_cast<std::int64_t>(w.items.size()) - 1);
    const View& view = pass.context.view;
    for (std::int64_t e = static_cast<std::int64_t>(w.columns) * static_cast<std::int64_t>(whole); e <= upper; ++e) {
        if (e < 0) continue;
        const std::int64_t row = e / w.columns;
        // Rows past the page never come back: a box of many answers costs a frame only what its page shows.
        if (w.rowsPerPage != 0 && row - static_cast<std::int64_t>(std::ceil(s)) > w.rowsPerPage) break;
        const std::int32_t column = heldPen(pitchX * static_cast<float>(e % w.columns));
        if (column == 0) rowTop = heldPen(pitchY + static_cast<float>(rowTop));
        const double entryLeft = pass.left + column;
        if (!nearScreen(rowTop, rowTop + pitchY, view.screenHeight) ||
            !nearScreen(entryLeft, entryLeft + pitchX, view.screenWidth)) {
            // Rows that go down never come back up.
            if (pitchY > 0 && rowTop >= 2 * view.screenHeight) break;
            continue;
        }
        const ListItem& item = w.items[static_cast<std::size_t>(e)];
        if (w.listNotText == 0) drawEntryContent(pass, item, static_cast<std::int32_t>(e), column, rowTop, pitchX);
        if (w.noCursor == 0) {
            pass.painter.setSkin();
            drawWindowFrame(pass.painter, static_cast<float>(pass.left + column), static_cast<float>(rowTop),
                            frameAcross, frameDown, EntryFramePiece, FramePieces, 0, SkinCell, pass.palette[EntryTint],
                            view);
        }
    }
    if (w.noCursor == 0 && w.itemsUpper >= 0) {
        pass.painter.setSkin();
        drawWindowFrame(pass.painter, static_cast<float>(std::nearbyint(pitchX * w.cursorCol + pass.left)),
                        static_cast<float>(std::nearbyint((w.cursorRow - s) * pitchY + top)), frameAcross, frameDown,
                        EntryFramePiece, FramePieces, 0, SkinCell, pass.palette[SelectedEntryTint], view);
    }
}

void drawWindow(const InterfaceContext& context, WindowPainter& painter, std::int32_t number) {
    InterfaceWindow& w = context.window(number);
    const View& view = context.view;
    const GameState& state = context.state();
    const InterfacePalette palette{context.data().display};
    painter.setSkin();
    const double x = windowLeft(w, view), y = windowTop(w, view);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    const auto across = static_cast<float>(w.cols), down = static_cast<float>(w.rows);
    drawWindowFrame(painter, fx, fy, across, down, Row, FillPieces, 0, SkinCell,
                    static_cast<std::uint32_t>(w.fillColour), view);
    drawWindowFrame(painter, fx, fy, across, down, Row, FramePieces, 0, SkinCell,
                    static_cast<std::uint32_t>(w.frameColour), view);

    const bool speaker = number == windowNumber(InterfaceWindowId::messageBox) && speakerShown(state);
    const double left = speaker && state.messageBoxPortraitRight == 0 ? x + SpeakerTextLeft : x + Margin;
    const std::int32_t lineHeight = context.data().fonts.empty() ? 0 : context.data().fonts.front().lineHeight;
    const std::int32_t offset = rounded(Row / 2.0 - lineHeight / 2.0);
    WindowPass pass{context, painter, palette, w, number, x, y, left, offset};

    double below = y + Margin;
    if (w.noText != 0) {
        w.textComplete = w.waitingForAction = StoredTrue;
    } else {
        const RevealStep step = advanceReveal(w, context.textInterval, view.frameElapsedMs);
        const double textY = std::nearbyint(y + Margin + offset - w.scrollPx);
        if (step.last >= 0) {
            painter.text(TextRun{&w.glyphs.codes(), 0, step.last, heldPen(left), heldPen(textY),
                                 palette.text(TextTop, TextBottom), w.firstLine, w.textRows});
        }
        below = textY + static_cast<double>(Row) * step.breaks - offset + Row;
    }
    if (w.textComplete != 0) {
        if (w.inputKind != 0) drawInputLine(pass, below);
        drawList(pass, below);
    }
    if (speaker) {
        const double px = state.messageBoxPortraitRight != 0 ? x + (w.cols - 3.0) * Row : x + Row;
        drawCharacterPortrait(context, painter, state.messageBoxSpeakerMap, state.messageBoxSpeaker, heldPen(px),
                              heldPen(y + Row), PortraitSize, PortraitSize, static_cast<std::int32_t>(OpaqueWhite));
    }
    if (number == windowNumber(InterfaceWindowId::partyList)) context.screens.drawPartyPanel(context, painter);
}

}  // namespace

void drawWindowFrame(WindowPainter& painter, float x, float y, float across, float down, float cell, float u, float v,
                     float t, std::uint32_t colour, const View& view) {
    const float right = x + across * cell, bottom = y + down * cell;
    const auto piece = [&](float px, float py, float pu, float pv) {
        if (nearScreen(px, px + cell, view.screenWidth) && nearScreen(py, py + cell, view.screenHeight))
            painter.quad(px, py, cell, cell, pu, pv, pu + t, pv + t, colour);
    };
    piece(x, y, u, v);
    piece(right, y, u + 2 * t, v);
    piece(x, bottom, u, v + 2 * t);
    piece(right, bottom, u + 2 * t, v + 2 * t);
    // A frame as many cells tall as a count holds has one piece fewer inside than 32 bits can count.
    const auto inner = [](float cells) {
        return static_cast<std::int32_t>(std::clamp(std::nearbyint(double{cells}) - 1, -2147483648.0, 2147483647.0));
    };
    const PieceSpan rows = piecesNearScreen(y, cell, inner(down), view.screenHeight);
    const PieceSpan columns = piecesNearScreen(x, cell, inner(across), view.screenWidth);
    for (std::int32_t i = rows.first; i <= rows.last; ++i) {
        piece(x, y + i * cell, u, v + t);
        piece(right, y + i * cell, u + 2 * t, v + t);
    }
    for (std::int32_t i = columns.first; i <= columns.last; ++i) {
        piece(x + i * cell, y, u + t, v);
        piece(x + i * cell, bottom, u + t, v + 2 * t);
    }
    for (std::int32_t i = columns.first; i <= columns.last; ++i) {
        for (std::int32_t j = rows.first; j <= rows.last; ++j) piece(x + i * cell, y + j * cell, u + t, v + t);
    }
}

double windowLeft(const InterfaceWindow& w, const View& view) {
    if (w.placement == 1) return std::nearbyint(w.posX);
    return std::nearbyint((view.screenWidth / 2.0 - (w.cols + 1.0) * Row / 2.0) * w.posX);
}

double windowTop(const InterfaceWindow& w, const View& view) {
    if (w.placement == 1) return std::nearbyint(w.posY);
    return std::nearbyint((view.screenHeight / 2.0 - (w.rows + 1.0) * Row / 2.0) * w.posY);
}

void drawInterfaceWindows(const InterfaceContext& context, WindowPainter& painter) {
    for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) {
        if (context.window(n).shown != 0) drawWindow(context, painter, n);
    }
}

}  // namespace yeb
