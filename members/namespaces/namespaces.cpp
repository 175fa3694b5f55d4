#include "members/namespaces/namespaces.h"

namespace yeb {

ScriptValue keywordResult(std::vector<Variant> elements) {
    return {ScriptValueKind::keywordResult, Variant::fromArray(VarType::Variant, std::move(elements)), Variant()};
}

void registerGeneralNamespaces(ScriptEngine& engine) {
    registerFlowWords(engine);
    registerMathNamespaces(engine);
    registerColorNamespace(engine);
    registerConsoleNamespaces(engine);
    registerObjectNamespaces(engine);
}

}  // namespace yeb
