#pragma once
// The view's metrics from the screen size, and the camera's place over the map it shows.
#include "app/shell/shell_services.h"
#include "game/game_state.h"
#include "game/view.h"

namespace yeb {

// Recomputes the view in tiles and cells, and for the map the camera shows its limits and the camera itself,
// starting that map's music when asked; then the screen rectangle and the built-in windows. A failing music
// start still leaves the screen rectangle and the windows updated before its error goes on.
void recalcView(GameState& state, View& view, ShellServices& services, bool fillWindowContents, bool playMapMusic);

// Places the camera on what it follows, moved along a running pan, kept inside the map unless it is free.
void updateCameraTarget(GameState& state, View& view);

}  // namespace yeb
