// One frame of the windows at 800 x 600, headless, with the message box wholly revealed: a box of 3,145,728
// characters (a script's "ab " doubled twenty times) against a box of one short sentence, alternately in one
// process, each side its frame ended and read back as the program ends a frame. The long box runs thousands of
// lines below the screen; the frame should cost what the screen shows of it.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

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

namespace yeb {
namespace {

std::u16string doubled(std::u16string text, int times) {
    for (int i = 0; i < times; ++i) text += text;
    return text;
}

struct Scene : WindowScene {
    InterfaceWindow shortBox;
    InterfaceWindow longBox;

    Scene() {
        initBuiltinWindows(context, true);
        shortBox = boxOf(u"The gate keeper looks at you for a long while. Which way will you go?");
        longBox = boxOf(doubled(u"ab ", 20));
    }

    // Window 0 as MsgBox.Show leaves it, its text wholly revealed.
    InterfaceWindow boxOf(const std::u16string& text) {
        InterfaceWindow& box = windows[InterfaceWindowId::messageBox];
        box.posX = 1.0f;
        box.posY = 0.1f;
        box.textRows = -4;
        showMessageBox(context, text, {}, false, u"");
        box.revealClock = Unlimited;
        return std::move(box);
    }

    // A frame with box in window 0; the box keeps its reveal for the next.
    void frame(InterfaceWindow& box) {
        std::swap(windows[InterfaceWindowId::messageBox], box);
        GraphicsDevice& d = *graphics.device;
        {
            const SceneScope scene(d);
            updateInterfaceScreens(context);
            DevicePainter painter(graphics, data);
            drawInterfaceWindows(context, painter);
            d.endScene();
        }
        // The rasteriser has drawn the frame before the other side starts.
        d.readBackBuffer();
        std::swap(windows[InterfaceWindowId::messageBox], box);
    }

    std::uint64_t primitivesOf(InterfaceWindow& box) {
        const std::uint64_t before = graphics.device->primitiveCalls();
        frame(box);
        return graphics.device->primitiveCalls() - before;
    }
};

void messageBoxFrame(benchmark::State& state) {
    Scene s;
    const std::uint64_t longPrimitives = s.primitivesOf(s.longBox);
    const std::uint64_t shortPrimitives = s.primitivesOf(s.shortBox);
    bench::timeAgainstBaseline(
        state, "long_box", [&] { s.frame(s.longBox); }, "short_box", [&] { s.frame(s.shortBox); }, "us");
    bench::proveWork(state, {{"long_primitives", static_cast<double>(longPrimitives)},
                             {"short_primitives", static_cast<double>(shortPrimitives)}});
}

BENCHMARK(messageBoxFrame)->Name("MessageBoxOfThreeMillionCharacters")->MinTime(bench::minTime(2.0));

}  // namespace
}  // namespace yeb
