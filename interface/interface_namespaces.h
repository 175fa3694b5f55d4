#pragma once
// The script namespaces of the windows and the screen: MsgBox fills, shows and hides the message box and
// reads back what the player typed or chose; Screen moves the camera and fades the screen; Main reads and
// sets the local player's game-wide values and opens the save and load screens; Inn and Shop open the inn
// and the shop and tell whether the party stayed or dealt there.
#include "interface/interface_context.h"
#include "members/script_engine.h"

namespace yeb {

// The context must outlive the engine's use of the namespaces.
void registerMsgBoxNamespace(ScriptEngine& engine, const InterfaceContext& context);
void registerScreenNamespace(ScriptEngine& engine, View& view);
void registerMainNamespace(ScriptEngine& engine, const InterfaceContext& context);
void registerInnNamespace(ScriptEngine& engine, const InterfaceContext& context);
void registerShopNamespace(ScriptEngine& engine, const InterfaceContext& context);

}  // namespace yeb
