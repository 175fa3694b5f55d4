#pragma once
// The script namespaces of the windows and the screen: MsgBox fills, shows and hides the message box and
// reads back what the player typed or chose; Screen moves the camera and fades the screen.
#include "interface/interface_context.h"
#include "script/members/script_engine.h"

namespace yeb {

// The context must outlive the engine's use of the namespaces.
void registerMsgBoxNamespace(ScriptEngine& engine, const InterfaceContext& context);
void registerScreenNamespace(ScriptEngine& engine, View& view);

}  // namespace yeb
