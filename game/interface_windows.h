#pragma once
// The in-game windows: one fixed table of records, numbered as the screens that focus them. The world opens
// the found-item, nothing-else and stat-change windows; the interface lays out, updates and draws them all.
// The table lives beside the running game: not saved, not replaced by a load, erased when a game run ends.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/variant.h"
#include "game/map_records.h"
#include "game/type_common.h"

namespace yeb {

// What glyphs laid out only as far as the screen shows them were laid out from, and the screen's size then:
// they are laid out again from it when the screen's size changes (interface/window_text.h). Glyphs laid out
// whole keep no text.
struct ScreenBoundText {
    std::optional<std::u16string> text;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
};

// A window's glyph codes and the places of their line breaks, found once whenever the codes are set: the reveal
// finds a line by its number, and counts the lines up to a glyph, without walking the text every frame.
class WindowGlyphs {
  public:
    WindowGlyphs() = default;
    WindowGlyphs(GlyphCodes codes) { *this = std::move(codes); }  // set as the codes are
    WindowGlyphs& operator=(GlyphCodes codes) {
        codes_ = std::move(codes);
        lineBreaks_.clear();
        for (std::size_t i = 0; i < codes_.size(); ++i) {
            if (codes_[i] == LineBreakCode) lineBreaks_.push_back(static_cast<std::int32_t>(i));
        }
        return *this;
    }
    operator const GlyphCodes&() const { return codes_; }
    const GlyphCodes& codes() const { return codes_; }
    // The indices of the line breaks, in order.
    const std::vector<std::int32_t>& lineBreaks() const { return lineBreaks_; }
    std::size_t size() const { return codes_.size(); }
    bool empty() const { return codes_.empty(); }
    std::uint8_t operator[](std::size_t i) const { return codes_[i]; }
    GlyphCodes::const_iterator begin() const { return codes_.begin(); }
    GlyphCodes::const_iterator end() const { return codes_.end(); }
    friend bool operator==(const WindowGlyphs& a, const GlyphCodes& b) { return a.codes_ == b; }

  private:
    GlyphCodes codes_;
    std::vector<std::int32_t> lineBreaks_;
};

struct ListItem {
    std::u16string text;  // kept for the message box's choices
    GlyphCodes glyphs;
    ScreenBoundText glyphsFrom;
    GlyphCodes secondGlyphs;  // right-aligned second column: quantity, price
    TextureRef icon;          // none: no icon
    float iconU0 = 0.0f;
    float iconV0 = 0.0f;
    float iconU1 = 0.0f;
    float iconV1 = 0.0f;
    std::int32_t value = 0;  // what the entry stands for: a choice, a shop action, an item, a price
    std::int16_t disabled = 0;
};

struct InterfaceWindow {
    std::int32_t fillColour = 0;   // ARGB of the skin's background cells
    std::int32_t frameColour = 0;  // ARGB of the skin's border cells
    std::int32_t placement = 0;    // 0 aligned by factors, 1 pixel position
    float posX = 0.0f;
    float posY = 0.0f;
    std::int32_t presetWidth = 0;  // message box only: a width a script chose, 0 the default
    std::int32_t textRows = 0;     // text lines shown from firstLine; 0 or less every line
    std::int32_t cols = 0;         // frame width: (cols + 1) * 32 pixels
    std::int32_t rows = 0;         // frame height: (rows + 1) * 32 pixels
    float revealSpeed = 0.0f;      // one glyph every revealSpeed * textInterval ms
    std::int32_t revealClock = 0;  // ms of reveal so far; Unlimited shows the whole text
    std::int16_t seen = 0;         // 16-bit Booleans, -1 set
    std::int16_t shown = 0;
    std::int16_t noText = 0;
    std::int16_t textComplete = 0;      // written by the drawing
    std::int16_t waitingForAction = 0;  // written by the drawing
    std::int16_t noCursor = 0;
    WindowGlyphs glyphs;
    ScreenBoundText glyphsFrom;
    std::u16string text;
    std::int32_t lineCount = 0;  // only the stat-change message stores it
    std::int32_t firstLine = 0;
    float scrollPx = 0.0f;       // follows firstLine * 32
    std::int32_t inputKind = 0;  // 0 none, 1 typed text, 2 a number
    std::u16string inputText;
    std::int16_t inputOffered = 0;  // -1: inputText is offered, selected; the first key that edits replaces it
    GlyphCodes inputGlyphs;
    std::int32_t minValue = 0;
    std::int32_t maxValue = 0;  // a text input's longest length
    std::int16_t hasIcons = 0;
    std::int16_t hasSecondColumn = 0;
    std::int16_t listNotText = 0;
    std::int32_t rowsPerPage = 0;  // 0 shows every row
    std::int32_t columns = 0;      // list columns; 0 counts as 1
    std::int32_t itemsUpper = -1;  // -1 no entry
    std::vector<ListItem> items;
    std::int32_t defaultItem = 0;
    std::int32_t selectedItem = 0;
    float cursorCol = 0.0f;
    float cursorRow = 0.0f;
    float scrollRow = 0.0f;
    float entryWidth = 0.0f;  // cells
    float entryExtraHeight = 0.0f;
};

// Window numbers, which are also the numbers of the screens that focus them.
enum class InterfaceWindowId : std::int32_t {
    messageBox = 0,
    foundItem = 1,
    nothingElse = 2,
    codeKeypad = 3,
    accessDenied = 4,
    accessGranted = 5,
    locked = 6,
    statChange = 7,
    mainMenu = 8,
    partyList = 9,
    itemList = 10,
    itemInUse = 11,
    status = 12,
    statLines = 13,
    equipSlots = 14,
    equipChoice = 15,
    saveSlots = 16,
    slotName = 17,
    saved = 18,
    saveFailed = 19,
    loadSlots = 20,
    loaded = 21,
    loadFailed = 22,
    quitConfirm = 23,
    itemText = 24,
    shopMenu = 25,
    shopMenuAgain = 26,
    buyList = 27,
    sellList = 28,
    shopItemText = 29,
    buyQuantity = 30,
    sellQuantity = 31,
    buyPanel = 32,
    boughtPanel = 33,
    sellPanel = 34,
    soldPanel = 35,
    inn = 37,
    innStayed = 38,
    innPoor = 39,
    moneyBox = 40,
};

inline constexpr std::int32_t InterfaceWindowCount = 47;

// The number of a window, which currentScreen holds while the window has the focus.
constexpr std::int32_t windowNumber(InterfaceWindowId id) {
    return static_cast<std::int32_t>(id);
}

// The stat-change message still to show, page by page: the lines of every level step since the window opened,
// written only as far as a bound (world/stat_change_text.h), and how many steps there were, which a cut message
// tells.
struct StatChangeText {
    std::u16string lines;
    std::int32_t levels = 0;  // level steps since the window opened, written or not
    bool cut = false;         // the lines reached their bound: no later step is written

    void clear() { *this = {}; }
};

struct InterfaceWindows {
    std::array<InterfaceWindow, InterfaceWindowCount> windows{};
    StatChangeText statChangeText;
    // -1 while a save or load screen opened by a script is up: leaving it returns to the game, not the menu.
    std::int16_t screenOpenedByScript = 0;
    Currency unitPrice;  // the shop's price of one unit of the chosen item, its factor applied
    // Set by a purchase or sale, by a stay at the inn; cleared when the shop or the inn opens. What the
    // scripts ask after the visit, whatever the messages' reveal did.
    std::int16_t shopDealMade = 0;
    std::int16_t innStayMade = 0;
    // -1 while the quit question asks about a restart: Yes then begins the game again rather than ending it.
    std::int16_t restartAsked = 0;

    InterfaceWindow& operator[](InterfaceWindowId id) { return windows.at(static_cast<std::size_t>(id)); }
    const InterfaceWindow& operator[](InterfaceWindowId id) const { return windows.at(static_cast<std::size_t>(id)); }
};

}  // namespace yeb
