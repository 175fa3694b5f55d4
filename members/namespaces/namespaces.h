#pragma once
// The global namespaces that need no world object: each registers its first words with the member library.
#include <string>
#include <vector>

#include "members/script_engine.h"

namespace yeb {

void registerFlowWords(ScriptEngine& engine);          // Wait, Pause, Quit, Return, Exit, Structure, Text, Music, Sound
void registerMathNamespaces(ScriptEngine& engine);     // Math, Geography
void registerColorNamespace(ScriptEngine& engine);     // Color
void registerConsoleNamespaces(ScriptEngine& engine);  // Console, Controls, DemoYeb
void registerObjectNamespaces(ScriptEngine& engine);   // Char, CharTeam, Zone, Command, Door, Field, Interface,
                                                       // Item, Light, Object, Spawn, Turret, Vehicle, Map,
                                                       // LoadMap, AI

// Every namespace above.
void registerGeneralNamespaces(ScriptEngine& engine);

}  // namespace yeb
