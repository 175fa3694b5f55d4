#include "app/frontend/program_host.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "base/error.h"
#include "base/text.h"

extern char** environ;

namespace yeb {

ProgramHost::ProgramHost(audio::AudioSystem& audio, Voice& voice, MenuGame& game)
    : audio_(audio), voice_(voice), game_(game) {}

int ProgramHost::startVideo() {
    return yeb::startVideo(graphics_);
}

int ProgramHost::openInputSystem() {
    // Controllers are SDL's; the keyboard and mouse come with its video subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return err::NotAvailable;
    controllers_ = true;
    return 0;
}

void ProgramHost::buildActionMap() {
    // The game's action map is built with its devices each time a game starts; the menu keeps none.
}

int ProgramHost::openGraphicsSystem() {
    return yeb::openGraphicsSystem(graphics_);
}

void ProgramHost::closeGraphicsSystem() {
    yeb::closeGraphicsSystem(graphics_);
}

void ProgramHost::releaseInputDevices() {
    // A game releases its own devices when it ends; the menu holds none.
}

void ProgramHost::closeInputSystem() {
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllers_ = false;
}

void ProgramHost::stopVideo() {
    yeb::stopVideo(graphics_);
}

std::vector<std::string> ProgramHost::adapters() {
    std::vector<std::string> names;
    if (!graphics_.system) return names;
    try {
        enumAdapters(graphics_);
    } catch (const Error&) {
        return names;
    }
    for (const AdapterIdentifier& each : graphics_.adapters) names.push_back(each.description);
    return names;
}

std::vector<DisplayMode> ProgramHost::displayModes(int adapter) {
    if (!graphics_.system) return {};
    try {
        graphics_.displayModes.clear();
        enumDisplayModes(graphics_, adapter);
    } catch (const Error&) {
        return {};
    }
    return graphics_.displayModes;
}

bool ProgramHost::deviceTypeAvailable(int adapter, int deviceType) {
    if (!graphics_.system) return false;
    try {
        graphics_.system->deviceCaps(adapter, static_cast<DeviceType>(deviceType));
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::pair<int, int> ProgramHost::desktopSize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) return {bounds.w, bounds.h};
    // No desktop to ask: the largest listed mode, else a generous bound.
    int width = 0, height = 0;
    for (const DisplayMode& each : graphics_.displayModes) {
        width = std::max(width, static_cast<int>(each.width));
        height = std::max(height, static_cast<int>(each.height));
    }
    return width > 0 ? std::pair{width, height} : std::pair{4096, 4096};
}

void ProgramHost::tellWithoutSound() {
    std::fprintf(stderr, "RunTimeYeb: no sound device (%s); the game plays without sound\n",
                 audio_.openFailure().c_str());
}

std::u16string ProgramHost::voiceDescription(std::int32_t index) {
    return fromUtf8(voice_.voiceDescription(index));
}

void ProgramHost::selectVoice(std::int32_t index) {
    try {
        voice_.selectVoice(index);
    } catch (const Error&) {
        // The menu checked the index against the list; a list that changed since keeps the voice it had.
    }
}

void ProgramHost::speak(std::u16string_view text, std::int32_t flags) {
    voice_.speak(toUtf8(text), flags);
}

void ProgramHost::openWebAddress(const std::string& address) {
    // An argument vector, never a shell; the browser outlives nothing of ours, and a waiter reaps it.
    const char* arguments[] = {"xdg-open", address.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0) {
        std::fprintf(stderr, "RunTimeYeb: cannot open %s\n", address.c_str());
        return;
    }
    // The waiter holds nothing but the child's id.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

}  // namespace yeb
