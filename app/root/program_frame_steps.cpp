/*
 * Hands the frame loop's calls on to the shell, the view and the resources, all held by reference,
 * so every step works on the same game state. The full-screen size is the exception: it is copied
 * in at construction, and later changes elsewhere do not reach it.
 */
#include "app/root/program_frame_steps.h"

#include "app/shell/view_camera.h"

namespace yeb {

void ProgramFrameSteps::updateWorld() {
    yeb::updateWorld({parts_.state, parts_.view, parts_.display, parts_.shell, parts_.stages, parts_.input});
}

void ProgramFrameSteps::renderFrame() {
    parts_.shell.renderFrame();
}

void ProgramFrameSteps::recalcView(bool fillWindowContents, bool playMapMusic) {
    yeb::recalcView(parts_.state, parts_.view, parts_.shell, fillWindowContents, playMapMusic);
}

std::int32_t ProgramFrameSteps::initResources(bool reloadOnly) {
    return parts_.resources.init(reloadOnly);
}

std::pair<std::int32_t, std::int32_t> ProgramFrameSteps::fullScreenSize() {
    return {parts_.fullScreenWidth, parts_.fullScreenHeight};
}

}  // namespace yeb
