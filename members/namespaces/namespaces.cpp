/*
 * Gathers the registrations of all general namespaces; a new group needs its call here.
 */
#include "members/namespaces/namespaces.h"

namespace yeb {

void registerGeneralNamespaces(ScriptEngine& engine) {
    registerFlowWords(engine);
    registerMathNamespaces(engine);
    registerColorNamespace(engine);
    registerConsoleNamespaces(engine);
    registerObjectNamespaces(engine);
}

}  // namespace yeb
