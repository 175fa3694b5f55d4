// One frame of the windows at 800 x 600, headless: the window update and the window drawing of five scenes
// (the message box with four choices and a portrait, the main menu, a 60-entry two-column list with icons and a
// second column, the main menu over a party of four in the status panel, the shop's 60-entry buy list with its
// panels and the money) against replaying the very calls that frame made straight through the drawing
// primitives. Each side ends its own frame, as the program does, and both must call the drawing primitives as
// often. Also counts the heap allocations of a frame after the first.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <variant>

#include "bench/interface/window_scene.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "game/map_objects.h"
#include "interface/builtin_windows.h"
#include "interface/device_painter.h"
#include "interface/message_box.h"
#include "interface/screens.h"
#include "interface/window_drawing.h"
#include "render/primitives/quads.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Kept out of line: the compiler would otherwise pair the inlined free with a new it sees elsewhere.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace yeb {
namespace {

// Draws through the device and keeps every call for the replay.
class KeepingPainter final : public WindowPainter {
  public:
    struct Quad {
        float x, y, w, h, u0, v0, u1, v1;
        std::uint32_t colour;
    };
    struct Sprite {
        TextureRef texture;
        float x, y, w, h, u0, v0, u1, v1;
        std::uint32_t colour, specular;
    };
    struct Skin {};
    struct Filter {
        bool linear;
    };
    struct Text {
        TextRun run;
        int kind;  // 0 block, 1 tail, 2 right
        std::int32_t maxWidth;
        GlyphCodes glyphs;  // a copy: the party panel formats every text into one buffer
    };
    using Call = std::variant<Quad, Sprite, Skin, Filter, Text>;

    KeepingPainter(DevicePainter& device, std::vector<Call>& calls) : device_(device), calls_(calls) {}
    void setSkin() override {
        device_.setSkin();
        calls_.emplace_back(Skin{});
    }
    void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
              std::uint32_t colour) override {
        device_.quad(x, y, w, h, u0, v0, u1, v1, colour);
        calls_.emplace_back(Quad{x, y, w, h, u0, v0, u1, v1, colour});
    }
    void sprite(const TextureRef& texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                std::uint32_t colour, std::uint32_t specular) override {
        device_.sprite(texture, x, y, w, h, u0, v0, u1, v1, colour, specular);
        calls_.emplace_back(Sprite{texture, x, y, w, h, u0, v0, u1, v1, colour, specular});
    }
    void smoothIcons(bool linear) override {
        device_.smoothIcons(linear);
        calls_.emplace_back(Filter{linear});
    }
    void text(const TextRun& run) override {
        device_.text(run);
        calls_.emplace_back(Text{run, 0, 0, *run.glyphs});
    }
    void textTail(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours,
                  std::int32_t maxWidth) override {
        device_.textTail(glyphs, x, y, colours, maxWidth);
        calls_.emplace_back(Text{TextRun{&glyphs, 0, 0, x, y, colours, 0, 0}, 1, maxWidth, glyphs});
    }
    void textRight(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours) override {
        device_.textRight(glyphs, x, y, colours);
        calls_.emplace_back(Text{TextRun{&glyphs, 0, 0, x, y, colours, 0, 0}, 2, 0, glyphs});
    }

  private:
    DevicePainter& device_;
    std::vector<Call>& calls_;
};

struct Scene : WindowScene {
    std::vector<KeepingPainter::Call> calls;

    Scene() {
        data.statDefinitions.resize(3);
        data.equipmentAreas.resize(5);
        for (std::size_t kind = 0; kind < PieceKindCount; ++kind) {
            data.characterPieces[kind].resize(1);
            data.characterPieces[kind][0].portrait.texture = graphics.device->createTexture(picture);
        }

        Map& map = state.maps.append();
        map.characters.resize(1);
        map.characters[0].pieces.fill(0);
        map.characters[0].equipment.resize(5);
        Player& player = state.players[0];
        player.mapIndex = 0;
        player.party.resize(1);
        player.party[0].character = 0;
        player.inventory.resize(1);
        initBuiltinWindows(context, true);
    }

    void hideAll() {
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        state.currentScreen = 0;
    }

    void messageBox() {
        hideAll();
        state.messageBoxSpeakerMap = 0;
        state.messageBoxSpeaker = 0;
        InterfaceWindow& box = windows[InterfaceWindowId::messageBox];
        box.posX = 1.0f;
        box.posY = 0.1f;
        box.textRows = -4;
        showMessageBox(context, u"The gate keeper looks at you for a long while. Which way will you go?",
                       {u"North", u"East", u"South", u"West"}, false, u"");
        box.revealClock = Unlimited;
    }

    void mainMenu() {
        hideAll();
        Player& player = state.players[0];
        player.menuButton = -1;
        updateInterfaceScreens(context);
        player.menuButton = 0;
        player.menuLatch = 0;
    }

    // Four members in the panel beside the menu, each with a portrait, six texts and their statistics.
    void partyPanel() {
        const char16_t* names[] = {u"Ann", u"Bartholomew", u"Cy", u"Dorothea"};
        for (std::size_t i = 0; i < data.statDefinitions.size(); ++i) data.statDefinitions[i].name = u"Stat";
        Map& map = state.maps[0];
        map.characters.resize(4, map.characters[0]);
        Player& player = state.players[0];
        player.party.resize(4);
        for (std::size_t m = 0; m < 4; ++m) {
            map.characters[m].stats.assign(3, StatValue{120, static_cast<std::int32_t>(40 * m)});
            player.party[m].character = static_cast<std::int32_t>(m);
            player.party[m].name = names[m];
            player.party[m].level = 12;
            player.party[m].experience = 1234;
            player.party[m].experienceBase = 100;
            player.party[m].experienceStep = 250;
        }
        mainMenu();
    }

    void itemList() {
        hideAll();
        InterfaceWindow& list = windows[InterfaceWindowId::itemList];
        list.shown = -1;
        list.items.assign(60, ListItem{});
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            list.items[i].glyphs = GlyphCodes(12, static_cast<std::uint8_t>('a' - 32));
            list.items[i].secondGlyphs = GlyphCodes(3, static_cast<std::uint8_t>('1' - 32));
            list.items[i].icon = data.characterPieces[0][0].portrait.texture;
            list.items[i].iconU1 = list.items[i].iconV1 = 1.0f;
        }
        list.itemsUpper = 59;
        list.selectedItem = 41;  // far down the list: the page scrolls
    }

    // The buy list after a purchase, as the shop screens keep it frame after frame.
    void buyList() {
        hideAll();
        constexpr std::size_t Goods = 60;
        data.itemTypes.resize(Goods);
        data.textures.largeItemTextures.assign(Goods / 4, data.characterPieces[0][0].portrait.texture);
        state.players[0].money = Currency{12345678};
        InterfaceWindow& list = windows[InterfaceWindowId::buyList];
        list.items.assign(Goods, ListItem{});
        for (std::size_t i = 0; i < Goods; ++i) {
            data.itemTypes[i].name = u"Item number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            data.itemTypes[i].description = u"Something worth having, at a fair price.";
            data.itemTypes[i].price = Currency{static_cast<std::int64_t>(i) * 12500};
            ListItem& entry = list.items[i];
            entry.value = static_cast<std::int32_t>(i);
            entry.glyphs = GlyphCodes(13, static_cast<std::uint8_t>('a' - 32));
            entry.secondGlyphs = GlyphCodes(7, static_cast<std::uint8_t>('1' - 32));
            entry.icon = data.textures.largeItemTextures[i / 4];
            entry.iconU0 = static_cast<float>(i % 2) * 0.5f;
            entry.iconV0 = static_cast<float>(i % 4 / 2) * 0.5f;
            entry.iconU1 = entry.iconU0 + 0.5f;
            entry.iconV1 = entry.iconV0 + 0.5f;
        }
        list.itemsUpper = static_cast<std::int32_t>(Goods) - 1;
        list.selectedItem = 41;
        list.seen = 0;
        for (const InterfaceWindowId id : {InterfaceWindowId::buyList, InterfaceWindowId::shopItemText,
                                           InterfaceWindowId::boughtPanel, InterfaceWindowId::moneyBox}) {
            showWindow(windows[id]);
            windows[id].revealClock = Unlimited;
        }
        windows[InterfaceWindowId::boughtPanel].glyphs = GlyphCodes(30, static_cast<std::uint8_t>('t' - 32));
        windows[InterfaceWindowId::moneyBox].glyphs = GlyphCodes(10, static_cast<std::uint8_t>('9' - 32));
        state.currentScreen = windowNumber(InterfaceWindowId::buyList);
    }

    // Draws in a scene and ends it, as the program ends a frame: what the frame gathered is handed to the device.
    template <typename Draw>
    void inScene(Draw&& draw) {
        GraphicsDevice& d = *graphics.device;
        const SceneScope scene(d);
        draw();
        d.endScene();
    }

    // Waits until the device has drawn what it was handed. Each side waits for its own frame: on one core the
    // rasteriser otherwise runs within whichever side hands over work next, and a side pays for the other's.
    void finish() { graphics.device->readBackBuffer(); }

    void frame() {
        inScene([&] {
            updateInterfaceScreens(context);
            DevicePainter painter(graphics, data);
            drawInterfaceWindows(context, painter);
        });
    }

    // The same frame once more, keeping its calls for the replay.
    void keepFrame() {
        calls.clear();
        inScene([&] {
            updateInterfaceScreens(context);
            DevicePainter device(graphics, data);
            KeepingPainter painter(device, calls);
            drawInterfaceWindows(context, painter);
        });
    }

    void replay() {
        inScene([&] { replayCalls(); });
    }

    void replayCalls() {
        const GlyphTable& font = data.glyphTables[0];
        for (const KeepingPainter::Call& call : calls) {
            if (const auto* q = std::get_if<KeepingPainter::Quad>(&call)) {
                drawQuad(graphics, q->x, q->y, q->w, q->h, q->u0, q->v0, q->u1, q->v1, q->colour, 0);
            } else if (const auto* s = std::get_if<KeepingPainter::Sprite>(&call)) {
                drawSprite(graphics, s->texture, s->x, s->y, s->w, s->h, s->u0, s->v0, s->u1, s->v1, s->colour,
                           s->specular);
            } else if (std::holds_alternative<KeepingPainter::Skin>(call)) {
                graphics.device->setTexture(0, data.textures.systemTextures[0]);
            } else if (const auto* f = std::get_if<KeepingPainter::Filter>(&call)) {
                graphics.device->setTextureStageState(0, TextureStageState::MinFilter,
                                                      f->linear ? tss::FilterLinear : tss::FilterPoint);
            } else if (const auto* t = std::get_if<KeepingPainter::Text>(&call)) {
                if (t->kind == 0) {
                    TextBlockRange range{t->run.first, t->run.last};
                    drawTextBlock(graphics, font, t->glyphs, range, t->run.x, t->run.y, t->run.colours,
                                  TextBlockLines{32, t->run.firstLine, t->run.lineCount});
                } else if (t->kind == 1) {
                    drawGlyphsTail(graphics, font, t->glyphs, t->run.x, t->run.y, t->run.colours, t->maxWidth);
                } else {
                    drawGlyphsRight(graphics, font, t->glyphs, t->run.x, t->run.y, t->run.colours, 32);
                }
            }
        }
    }
};

Scene& scene() {
    static Scene instance;
    return instance;
}

// The drawing primitives a side calls in one frame.
template <typename Side>
std::uint64_t primitivesOf(Scene& s, Side&& side) {
    const std::uint64_t before = s.graphics.device->primitiveCalls();
    side();
    return s.graphics.device->primitiveCalls() - before;
}

template <void (Scene::*Setup)()>
void interfaceFrame(benchmark::State& state) {
    Scene& s = scene();
    (s.*Setup)();
    // The cursor and the scroll glide 0.16 rows a frame: from 41 rows away they come to rest within 300 frames,
    // so that every timed frame is the one kept.
    for (int i = 0; i < 300; ++i) updateInterfaceScreens(s.context);
    for (int i = 0; i < 30; ++i) s.frame();
    s.keepFrame();
    const long before = allocations.load();
    const std::uint64_t primitives = primitivesOf(s, [&] { s.frame(); });
    const long perFrame = allocations.load() - before;
    if (primitivesOf(s, [&] { s.replay(); }) != primitives) {
        state.SkipWithError("the replay drew another number of primitives than the frame");
        return;
    }
    bench::timeAgainstBaseline(
        state, "interface",
        [&] {
            s.frame();
            s.finish();
        },
        "replay",
        [&] {
            s.replay();
            s.finish();
        },
        "us");
    state.counters["allocations_per_frame"] = static_cast<double>(perFrame);
    bench::proveWork(state,
                     {{"calls", static_cast<double>(s.calls.size())}, {"primitives", static_cast<double>(primitives)}});
}

BENCHMARK(interfaceFrame<&Scene::messageBox>)->Name("MessageBoxWithChoicesAndPortrait")->MinTime(bench::minTime(2.0));
BENCHMARK(interfaceFrame<&Scene::mainMenu>)->Name("MainMenu")->MinTime(bench::minTime(2.0));
BENCHMARK(interfaceFrame<&Scene::itemList>)->Name("ItemListSixtyEntries")->MinTime(bench::minTime(2.0));
BENCHMARK(interfaceFrame<&Scene::partyPanel>)->Name("MainMenuWithFourMemberPanel")->MinTime(bench::minTime(2.0));
BENCHMARK(interfaceFrame<&Scene::buyList>)->Name("ShopBuyListSixtyEntries")->MinTime(bench::minTime(2.0));

}  // namespace
}  // namespace yeb
