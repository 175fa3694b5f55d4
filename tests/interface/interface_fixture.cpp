/*
 * Builds the tiny game in memory and plays frames on it. The constructor fills the data, one map
 * and one player before the built-in windows are set up; after that a test calls frame or press,
 * which turn buttons into player input, update the screens and record what is drawn. Input,
 * screens and drawing all work on the same state, so a test may change it between frames.
 */
#include "interface_fixture.h"

#include "interface/builtin_windows.h"
#include "interface/screens.h"
#include "interface/window_drawing.h"

namespace yeb::test {

TextureRef textureToken(std::uintptr_t n) {
    // The address is made up from the number and must not be followed; the empty deleter is there
    // because nothing was allocated.
    return TextureRef(reinterpret_cast<Texture*>(n * 64), [](Texture*) {});
}

GlyphCodes codesOf(std::string_view text) {
    GlyphCodes codes;
    // The inner cast keeps bytes above 127 from turning negative; 'A', byte 65, becomes code 33.
    for (const char c : text) codes.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) - 32));
    return codes;
}

InterfaceFixture::InterfaceFixture() {
    data.glyphTables.resize(1);
    data.glyphTables[0].glyphWidth.fill(8.0f / 256.0f);
    data.glyphTables[0].glyphHeight.fill(16.0f / 256.0f);
    data.fonts.resize(1);
    data.fonts[0].lineHeight = 16;  // rows of text sit 8 pixels into their 32-pixel row
    for (std::size_t i = 0; i < data.display.interfaceColours.size(); ++i) {
        data.display.interfaceColours[i] = static_cast<std::int32_t>(0xFF000000u + i);
    }
    data.statDefinitions.resize(3);
    data.equipmentAreas.resize(5);
    data.itemTypes.resize(2);

    Map& map = state.maps.append();
    map.cornerHeights.resize(2, 2);  // the corners of its one cell: the floor a member handed the lead stands on
    map.characters.resize(3);
    for (Character& c : map.characters) {
        c.stats.assign(3, StatValue{10, 10});
        c.equipment.resize(5);
    }
    map.characters[2].nonExistent = 1;
    Door& door = map.doors.emplace_back();
    door.accessCode = u"0427";
    door.openStyle = 1;  // swings away from a member facing south, toward anyone else

    Player& p = state.players.emplace_back();
    p.mapIndex = 0;
    p.controlledMember = 0;
    p.party.resize(3);
    for (std::size_t m = 0; m < 3; ++m) p.party[m].character = static_cast<std::int32_t>(m);
    p.inventory.push_back({0, {}, 0, 2});
    p.money.scaled = 125000;
    resize(800, 600);
    initBuiltinWindows(context, true);
}

void InterfaceFixture::resize(std::int32_t width, std::int32_t height) {
    view.screenWidth = width;
    view.screenHeight = height;
    // Index of the last column of 32-pixel cells: 800 / 32 - 1 = 24.
    view.viewLastCellX = width / 32 - 1;
}

void InterfaceFixture::frame(const Buttons& buttons) {
    Player& p = player();
    p.actionButton = buttons.action ? -1 : 0;
    // A latch is cleared only by letting go of its button, so a button held over several frames
    // stays latched once a screen has taken it.
    if (!buttons.action) p.actionLatch = 0;
    p.menuButton = buttons.menu ? -1 : 0;
    if (!buttons.menu) p.menuLatch = 0;
    p.directionBits = buttons.directions;
    if (buttons.directions == 0) p.moveLatch = 0;
    view.frameElapsedMs = buttons.ms;
    updateInterfaceScreens(context);
    // Cleared each time, so the painter holds the drawing of the latest frame only; after a press
    // that is the idle frame.
    painter.clear();
    drawInterfaceWindows(context, painter);
}

void InterfaceFixture::press(const Buttons& buttons) {
    frame(buttons);
    frame(Buttons{false, false, 0, buttons.ms});
}

std::vector<std::int32_t> InterfaceFixture::shownWindows() const {
    std::vector<std::int32_t> shown;
    for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) {
        if (windows.windows[static_cast<std::size_t>(n)].shown != 0) shown.push_back(n);
    }
    return shown;
}

}  // namespace yeb::test
