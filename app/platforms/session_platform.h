#pragma once
// The place a game session plays on, chosen by the caller before the session is built: the desktop (the
// system's clock, the player at the window) or headless (a stepped clock, scripted input, the game's state kept
// as text). The session asks it for its clock and message boxes, and tells it when the window opens, when a
// game run's frames end and when play ends; it never asks which platform it has.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/shell/pass_observer.h"
#include "base/message_box.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/window.h"

namespace yeb {

// The game at the head of a pass: the state's text (as the digest writes it), the frame on the screen and the
// drawing's cost so far.
struct SessionSnapshot {
    std::int64_t pass = 0;
    std::string state;
    Image screen;
    std::uint64_t drawCalls = 0;  // OpenGL draw calls the device has made so far
};

// What a platform may read of the game the session plays, and what it may ask of it. The program
// implements it once (app/root/program_played_game.h).
class PlayedGame {
  public:
    // The game's state as text: the game, the interface windows and the random source.
    virtual std::string describeState() const = 0;
    // The settings the game runs with, as text.
    virtual std::string describeSettings() const = 0;
    // The state, and the frame drawn last with the device's draw calls so far (no picture without a device). The
    // pass is the caller's to set.
    virtual SessionSnapshot snapshot() const = 0;
    // Ends the frames after the current pass, as the close box does.
    virtual void requestQuit() = 0;
    // For a test that saves where it likes: writes the game to file as the save screen does, raising as it does.
    virtual void save(const std::filesystem::path& file) = 0;
    // The part of the state a saved game keeps, as text: a game loaded from a save describes as it did there.
    virtual std::string describeStoredState() const = 0;

  protected:
    ~PlayedGame() = default;
};

// One platform serves one session.
class SessionPlatform {
  public:
    virtual Clock& clock() = 0;
    // Where the game's message boxes go.
    virtual MessageBoxes& boxes() = 0;
    // The game window is open and the game built: the platform may play input into the one and watch the other.
    // The observer it gives is told of every pass of the window's loop.
    virtual PassObserver& open(Window& window, PlayedGame& game) = 0;
    // A game run's frames ended (a restart runs frames again).
    virtual void framesEnded(const PlayedGame& game) = 0;
    // Play ended and the graphics system is closed.
    virtual void playEnded(const PlayedGame& game) = 0;

  protected:
    ~SessionPlatform() = default;
};

}  // namespace yeb
