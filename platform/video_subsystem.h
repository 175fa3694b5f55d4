#pragma once
// SDL's video subsystem, which windows, displays and the graphics system need. Starts are counted: every
// successful start needs its stop.
namespace yeb {

// False when no video driver can be started.
bool startVideoSubsystem();
void stopVideoSubsystem();

}  // namespace yeb
