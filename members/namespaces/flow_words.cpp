// The words that steer the running script or give a value without touching the world.
#include "base/error.h"
#include "base/variant_ops.h"
#include "members/namespaces/namespaces.h"
#include "members/table_names.h"
#include "script/value_words.h"

namespace yeb {
namespace {

Variant text(const char16_t* word) {
    return Variant::fromString(word);
}

constexpr NumericInput WaitInputs[] = {
    {u"", 1, Quantity::Time},
};
constexpr NumericInput PauseInputs[] = {
    {u"", 0, Quantity::Time},
};

// Music.Play and Music.Stop; a name that is no sound raises when raiseError is set, else changes nothing.
void chooseScriptMusic(const MemberCall& call, ScriptServices& services, const GameData& data, bool raiseError) {
    const std::u16string_view word = call.part(1);
    if (word == u"Play") {
        const std::int32_t sound = findSound(data, call.argument(0).text(), raiseError);
        if (sound >= 0) services.playMusic(sound);
    } else if (word == u"Stop") {
        services.playMusic(-1);
    }
}

}  // namespace

void registerFlowWords(ScriptEngine& engine) {
    MemberLibrary& members = engine.members();
    ScriptServices& services = engine.context().services;
    const GameData& data = engine.context().data;

    members.addNamespace(u"Wait", [](MemberCall& call) {
        call.finish(waitResult({.mode = call.argument(0).passOn(),
                                .waitMs = call.argument(1).number(Quantity::Time),
                                .inputBits = call.argument(2).passOn()}));
    });
    members.addNamespace(u"Pause", [](MemberCall& call) {
        call.finish(waitResult({.waitMs = call.argument(0).number(Quantity::Time)}));
    });
    members.declareInputs(u"Wait", WaitInputs);
    members.declareInputs(u"Pause", PauseInputs);
    members.addNamespace(u"Return", [](MemberCall& call) {
        call.finish(keywordResult({text(u"RETURN"), call.argument(0).passOn()}));
    });
    members.addNamespace(u"Exit", [](MemberCall& call) { call.finish(keywordResult({text(u"EXIT")})); });
    members.addNamespace(u"Quit", [&services](MemberCall& call) {
        services.requestQuit();
        call.finish(keywordResult({text(u"EXIT")}));
    });
    members.addNamespace(u"Structure", [](MemberCall& call) {
        if (call.assign || call.part(1) != u"IfSwitch") return;
        const bool chosen = call.argument(0).flag();
        call.pending = chosen ? call.argument(1).passOn() : call.argument(2).passOn();
    });
    members.addNamespace(u"Text", [](MemberCall& call) {
        if (call.assign || call.part(1) != u"Combine") return;
        call.pending = concat(call.argument(0).passOn(), call.argument(1).passOn());
    });
    // With sound off nothing is heard and nothing raises, not even a name that is no sound; the music a script
    // chooses still becomes the game's, since a save keeps it for a game played with sound on.
    members.addNamespace(u"Music", [&services, &data](MemberCall& call) {
        if (services.soundEnabled()) {
            chooseScriptMusic(call, services, data, true);
            return;
        }
        try {
            chooseScriptMusic(call, services, data, false);
        } catch (const Error&) {
            // A call that would raise with sound on changes nothing with it off.
        }
    });
    members.addNamespace(u"Sound", [&services, &data](MemberCall& call) {
        if (!services.soundEnabled() || call.part(1) != u"Play") return;
        const std::int32_t sound = findSound(data, call.argument(0).text(), true);
        services.playSample(sound);
    });
}

}  // namespace yeb
