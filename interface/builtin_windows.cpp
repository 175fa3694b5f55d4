/*
 * Gives the built-in windows their place, their size in cells, their colours, fixed texts and list
 * sizes for the current screen. initBuiltinWindows packs the context and two screen measures into
 * a Layout, gives a run of windows common values, then lets one function per group of screens
 * overwrite them, so the common pass has to come first. A fill call empties and rebuilds the
 * lists, while a layout call only resizes those the screens fill and so keeps their entries. The
 * windows belong to the context; nothing is kept here between calls.
 */
#include "interface/builtin_windows.h"

#include <string>

#include "interface/menu_screens/save_load_screens.h"
#include "interface/window_text.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// The measures from which window sizes are worked out, with helpers that write into the context's
// windows. On an 800 x 600 screen w is 24 (25 whole cells minus 1) and h is 18 (600 / 32 rounded
// down).
struct Layout {
    const InterfaceContext& context;
    std::int32_t w;  // viewLastCellX
    std::int32_t h;  // whole cells down

    InterfaceWindow& at(Id id) const { return context.window(id); }

    // cols and rows count cells of 32 pixels. The positions passed with placement 1 are pixels, as
    // the sums with screenWidth and screenHeight show; those passed with placement 0 are small
    // numbers that do not depend on the screen.
    void place(Id id, std::int32_t placement, float posX, float posY, std::int32_t cols, std::int32_t rows) const {
        InterfaceWindow& window = at(id);
        window.placement = placement;
        window.posX = posX;
        window.posY = posY;
        window.cols = cols;
        window.rows = rows;
    }

    void colours(InterfaceWindow& window) const {
        window.fillColour = context.data().display.interfaceColours[WindowFill];
        window.frameColour = context.data().display.interfaceColours[WindowFrame];
        window.revealSpeed = 1.0f;
    }

    void text(Id id, std::u16string_view text) const { at(id).glyphs = layoutLine(context.data(), text); }

    // The list made anew from texts; each entry's text field stays empty.
    void entries(Id id, std::initializer_list<std::u16string_view> texts) const {
        InterfaceWindow& window = at(id);
        // The old entries go whole, with their values and icons, so this suits only lists whose
        // content is fixed or fetched again on each call.
        window.items.assign(texts.size(), ListItem{});
        std::size_t i = 0;
        for (const std::u16string_view entry : texts) window.items[i++].glyphs = layoutLine(context.data(), entry);
        window.itemsUpper = static_cast<std::int32_t>(texts.size()) - 1;
    }

    // A list the screens fill keeps its entries; only its size follows the table's count.
    static void resizeList(InterfaceWindow& window, std::int32_t upper) {
        // itemsUpper is the last index, -1 for an empty list, and items holds itemsUpper + 1
        // entries. The clamp keeps that size from going negative before the cast to an unsigned
        // type.
        window.itemsUpper = upper < -1 ? -1 : upper;
        window.items.resize(static_cast<std::size_t>(window.itemsUpper + 1));
    }

    // Entries with no text whose icons show the whole picture, one per statistic or equipment area.
    static void iconEntries(InterfaceWindow& window, std::int32_t upper) {
        // Leaves itemsUpper alone, so the callers follow with resizeList. An upper of -1, from an
        // empty table, makes no entries.
        window.items.assign(static_cast<std::size_t>(upper < -1 ? 0 : upper + 1), ListItem{});
        for (ListItem& item : window.items) {
            item.iconU1 = 1.0f;
            item.iconV1 = 1.0f;
        }
    }
};

// Runs on fill calls only, so a resize does not hide a message box that is open.
void fillMessageBoxAndKeypad(const Layout& layout) {
    InterfaceWindow& box = layout.at(Id::messageBox);
    box.revealSpeed = 1.0f;
    box.maxValue = 25;  // the longest text a player may type into the box
    box.shown = 0;

    InterfaceWindow& keypad = layout.at(Id::codeKeypad);
    layout.text(Id::codeKeypad, u"Please enter the code:");
    keypad.inputKind = 2;
    layout.colours(keypad);
    layout.place(Id::codeKeypad, 0, 1.0f, 1.0f, 6, 6);
    keypad.columns = 3;
    keypad.entryWidth = 0.0f;
    // Three columns make the rows 1 2 3 / 4 5 6 / 7 8 9 / OK 0 Exit!.
    layout.entries(Id::codeKeypad, {u"    1", u"    2", u"    3", u"    4", u"    5", u"    6", u"    7", u"    8",
                                    u"    9", u"  OK", u"    0", u" Exit!"});
}

void layoutPopups(const Layout& layout) {
    for (const Id id :
         {Id::statChange, Id::accessDenied, Id::accessGranted, Id::locked, Id::foundItem, Id::nothingElse}) {
        InterfaceWindow& window = layout.at(id);
        layout.colours(window);
        window.itemsUpper = -1;
        window.items.clear();
        window.placement = 0;
        window.posX = 1.0f;
        window.posY = 1.0f;
        window.rows = 1;
    }
    // The found-item, nothing-else and stat-change windows get their width when the world shows them.
    InterfaceWindow& statChange = layout.at(Id::statChange);
    // These values replace the ones the loop has just set, so they must stay below it.
    statChange.posY = 0.1f;
    statChange.rows = 4;
    statChange.textRows = 4;
    layout.at(Id::accessDenied).cols = 5;
    layout.at(Id::accessGranted).cols = 4;
    layout.at(Id::locked).cols = 3;
    layout.text(Id::accessDenied, u"Access denied!");
    layout.text(Id::accessGranted, u"Access granted.");
    layout.text(Id::locked, u"It is locked.");
    layout.text(Id::nothingElse, u"There is nothing else.");
}

void layoutMenuWindows(const Layout& layout, bool fill) {
    const std::int32_t w = layout.w, h = layout.h;
    const View& view = layout.context.view;

    InterfaceWindow& menu = layout.at(Id::mainMenu);
    layout.place(Id::mainMenu, 0, 2.0f, 0.0f, 5, 8);
    menu.entryWidth = 3.0f;
    menu.defaultItem = 0;
    menu.noText = -1;
    // Rebuilt on layout calls too, which loses nothing because the texts are constant.
    layout.entries(Id::mainMenu,
                   {u"Items", u"Magic", u"Equipment", u"Status", u"Restart", u"Save Game", u"Load Game", u"Quit Game"});

    InterfaceWindow& party = layout.at(Id::partyList);
    layout.place(Id::partyList, 0, 0.0f, 0.0f, 13, 14);
    party.entryWidth = 11.0f;
    party.entryExtraHeight = 2.5f;
    party.noText = -1;
    party.listNotText = -1;

    InterfaceWindow& itemList = layout.at(Id::itemList);
    layout.place(Id::itemList, 0, 1.0f, 2.0f, w, h - 3);
    itemList.columns = 2;
    // One entry row fewer than the window has: with h 18 the window is 15 rows high and a page
    // holds 14.
    itemList.rowsPerPage = itemList.rows - 1;
    itemList.entryWidth = static_cast<float>(w / 2 - 2);
    itemList.noText = itemList.hasIcons = itemList.hasSecondColumn = -1;

    // Needs party.cols, so the party list is placed first: with w 24 and its 13 columns this
    // window gets 10.
    layout.place(Id::itemInUse, 0, 2.0f, 0.0f, w - party.cols - 1, 2);
    layout.place(Id::itemText, 0, 1.0f, 0.0f, w, 1);

    // 32 * h is the height of the whole cells, so the subtraction leaves the strip of 0 to 31
    // pixels that fills no cell. At 600 pixels this gives 600 - 576 + 64 = 88. Both lower windows
    // use it, which keeps their tops level.
    const float lowerTop = static_cast<float>(view.screenHeight - 32 * h + 64);
    InterfaceWindow& status = layout.at(Id::status);
    layout.place(Id::status, 1, 0.0f, lowerTop, w / 2, 5);
    status.entryWidth = static_cast<float>(status.cols - 2);

    InterfaceWindow& statLines = layout.at(Id::statLines);
    // Set field by field instead of through place, so the window's rows stay as they are.
    statLines.cols = w / 2 - 1;
    statLines.placement = 1;
    // Ends one cell short of the right edge: at 800 pixels and 11 columns, 800 - 352 - 32 = 416.
    statLines.posX = static_cast<float>(view.screenWidth - 32 * statLines.cols - 32);
    statLines.posY = lowerTop;
    statLines.entryWidth = static_cast<float>(statLines.cols - 2);
    statLines.hasIcons = statLines.noCursor = -1;
    // The cast to a signed type comes before the minus 1, so an empty table gives -1 and not a
    // huge unsigned number.
    const auto statUpper = static_cast<std::int32_t>(layout.context.data().statDefinitions.size()) - 1;
    if (fill) Layout::iconEntries(statLines, statUpper);
    Layout::resizeList(statLines, statUpper);

    InterfaceWindow& slots = layout.at(Id::equipSlots);
    const auto areaUpper = static_cast<std::int32_t>(layout.context.data().equipmentAreas.size()) - 1;
    layout.place(Id::equipSlots, 0, 2.0f, 2.0f, w / 2 - 1, areaUpper + 1);
    slots.entryWidth = static_cast<float>(slots.cols - 2);
    slots.noText = slots.hasIcons = -1;
    if (fill) Layout::iconEntries(slots, areaUpper);
    Layout::resizeList(slots, areaUpper);

    InterfaceWindow& choice = layout.at(Id::equipChoice);
    layout.place(Id::equipChoice, 0, 0.0f, 2.0f, w / 2, h - 3);
    choice.rowsPerPage = choice.rows - 1;
    choice.entryWidth = static_cast<float>(choice.cols - 2);
    choice.noText = choice.hasIcons = choice.hasSecondColumn = -1;
}

void layoutSaveWindows(const Layout& layout) {
    // Asked for on each call, layout calls included, so the slot lists below are rebuilt with the
    // names of that moment.
    const std::array<std::u16string, SlotCount> names = slotNames(layout.context.gameFolder);
    for (const auto& [id, title] : {std::pair{Id::saveSlots, u"Save Game"}, std::pair{Id::loadSlots, u"Load Game"}}) {
        InterfaceWindow& window = layout.at(id);
        layout.place(id, 0, 1.0f, 1.0f, 6, 5);
        window.entryWidth = 4.0f;
        window.defaultItem = 0;
        layout.text(id, title);
        layout.entries(id, {names[0], names[1], names[2], names[3]});
    }
    InterfaceWindow& slotName = layout.at(Id::slotName);
    layout.place(Id::slotName, 0, 1.0f, 1.0f, 6, 2);
    slotName.inputKind = 1;
    slotName.maxValue = 10;

    layout.place(Id::saved, 0, 1.0f, 1.0f, GameSavedCols, 1);
    layout.text(Id::saved, GameSavedText);
    layout.place(Id::saveFailed, 0, 1.0f, 1.0f, 14, 1);  // placed as the failed load
    layout.text(Id::saveFailed, u"Game could not be saved.");
    layout.place(Id::loaded, 0, 1.0f, 1.0f, 7, 1);
    layout.text(Id::loaded, u"Game loaded successfully.");
    layout.place(Id::loadFailed, 0, 1.0f, 1.0f, 14, 1);
    layout.text(Id::loadFailed, u"Game file does not exsist or couldn't be read properly.");

    InterfaceWindow& quit = layout.at(Id::quitConfirm);
    layout.place(Id::quitConfirm, 0, 1.0f, 1.0f, 9, 3);
    quit.entryWidth = 0.0f;
    quit.defaultItem = 1;  // No
    // The question follows restartAsked as it is during this call; a later change of the flag does
    // not reach these glyphs by itself.
    layout.text(Id::quitConfirm, leavingQuestion(layout.context.windows));
    layout.entries(Id::quitConfirm, {u"Yes", u"No"});
}

void layoutShopWindows(const Layout& layout, bool fill) {
    const std::int32_t w = layout.w, h = layout.h;
    for (const Id id : {Id::shopMenu, Id::shopMenuAgain}) {
        InterfaceWindow& window = layout.at(id);
        layout.place(id, 0, 1.0f, 2.0f, w, 4);
        window.entryWidth = 5.0f;
        window.defaultItem = 0;
        // Only a fill blanks the three entries; on a layout call their contents stay.
        if (fill) window.items.assign(3, ListItem{});
        Layout::resizeList(window, 2);
    }
    // The windows from buyPanel up to number 36 share one layout. A window given a number inside
    // that range is placed here as well.
    for (std::int32_t n = windowNumber(Id::buyPanel); n <= 36; ++n) layout.place(Id{n}, 0, 1.0f, 2.0f, w, 4);
    layout.place(Id::shopItemText, 0, 1.0f, 0.0f, w, 1);
    for (const Id id : {Id::buyList, Id::sellList}) {
        InterfaceWindow& window = layout.at(id);
        // With w 24 and h 18 this is 12 columns by 10 rows, starting 64 pixels down at the left
        // edge.
        layout.place(id, 1, 0.0f, 64.0f, w / 2, h - 8);
        window.rowsPerPage = window.rows - 1;
        window.entryWidth = static_cast<float>(window.cols - 2);
        window.noText = window.hasIcons = window.hasSecondColumn = -1;
    }
    for (const Id id : {Id::buyQuantity, Id::sellQuantity}) {
        InterfaceWindow& window = layout.at(id);
        layout.place(id, 0, 2.0f, 1.0f, w / 2 - 1, 3);
        window.inputKind = 2;
        window.minValue = 1;
    }
    InterfaceWindow& inn = layout.at(Id::inn);
    layout.place(Id::inn, 0, 1.0f, 2.0f, w, 3);
    inn.entryWidth = 5.0f;
    inn.defaultItem = 0;
    // The first entry's value carries the price that Inn.Show stored, so a resize while the inn is
    // open must not replace the entries.
    if (fill) inn.items.assign(2, ListItem{});
    Layout::resizeList(inn, 1);
    layout.place(Id::innStayed, 0, 1.0f, 2.0f, w, 4);
    layout.place(Id::innPoor, 0, 1.0f, 2.0f, w, 4);
    layout.place(Id::moneyBox, 0, 2.0f, 2.0f, 5, 1);
}

}  // namespace

std::u16string_view leavingQuestion(const InterfaceWindows& windows) {
    // Both texts are literals, so the returned view stays valid after the call.
    return windows.restartAsked != 0 ? u"Are you sure you wish to restart?" : u"Are you sure you wish to quit?";
}

void initBuiltinWindows(const InterfaceContext& context, bool fillContents) {
    // The view has to be worked out before this call: viewLastCellX starts at 0, and entry widths
    // such as w / 2 - 2 would then be negative.
    const Layout layout{context, context.view.viewLastCellX, context.view.screenHeight / 32};
    if (fillContents) fillMessageBoxAndKeypad(layout);
    layoutPopups(layout);
    // Walks the windows by number, so it covers whatever lies between mainMenu and moneyBox. It
    // must run before the three functions below, since it puts each position back to 1, 1 and on a
    // fill empties the lists they build.
    for (std::int32_t n = windowNumber(Id::mainMenu); n <= windowNumber(Id::moneyBox); ++n) {
        InterfaceWindow& window = context.window(n);
        layout.colours(window);
        window.posX = 1.0f;
        window.posY = 1.0f;
        if (fillContents) {
            window.itemsUpper = -1;
            window.items.clear();
        }
    }
    layoutMenuWindows(layout, fillContents);
    layoutSaveWindows(layout);
    layoutShopWindows(layout, fillContents);
    // Comes last, when the windows already have their new sizes.
    relayoutShownLines(context.data(), context.view, context.windows);
}

}  // namespace yeb
