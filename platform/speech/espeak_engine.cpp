#include "platform/speech/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace yeb {

namespace {

// The synthesis under way: espeak-ng's callback has no user pointer of its own worth trusting across
// versions, and only the speech thread ever synthesises.
const std::function<bool(std::span<const std::int16_t>)>* currentSink = nullptr;

int receiveSpeech(short* wave, int count, espeak_EVENT*) {
    if (!currentSink || !wave || count <= 0) return 0;
    return (*currentSink)(std::span<const std::int16_t>(wave, static_cast<std::size_t>(count))) ? 0 : 1;
}

// The first language a voice names (its list is a priority byte, a text, and so on, ending with a zero byte).
std::string firstLanguage(const espeak_VOICE& voice) {
    if (!voice.languages || voice.languages[0] == 0) return {};
    return std::string(voice.languages + 1);
}

// espeak-ng is started once per process and never stopped: starting it again after stopping it hangs.
// A start that failed may be tried again; one that succeeded serves every later engine of the same data.
struct EspeakProcess {
    std::mutex lock;
    bool running = false;
    std::optional<std::filesystem::path> folder;
};

EspeakProcess& espeakProcess() {
    static EspeakProcess process;
    return process;
}

bool startEspeak(const std::optional<std::filesystem::path>& folder, std::string& why) {
    EspeakProcess& process = espeakProcess();
    std::lock_guard guard(process.lock);
    if (process.running) {
        if (process.folder == folder) return true;
        why = "espeak-ng already speaks with other voice data";
        return false;
    }
    espeak_ng_InitializePath(folder ? folder->c_str() : nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status != ENS_OK) {
        char message[512] = {};
        espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
        why = message;
        espeak_ng_ClearErrorContext(&context);
        return false;
    }
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 100, nullptr) != ENS_OK) {
        why = "espeak-ng cannot make sound";
        return false;
    }
    process.running = true;
    process.folder = folder;
    return true;
}

}  // namespace

EspeakEngine::EspeakEngine(std::optional<std::filesystem::path> dataFolder) : dataFolder_(std::move(dataFolder)) {}

EspeakEngine::~EspeakEngine() = default;

bool EspeakEngine::start(std::string& why) {
    if (!startEspeak(dataFolder_, why)) return false;
    started_ = true;
    rate_ = espeak_ng_GetSampleRate();
    espeak_SetSynthCallback(receiveSpeech);
    const std::vector<std::string> names = voices();
    if (names.empty()) {
        why = "espeak-ng has no voices";
        started_ = false;
        return false;
    }
    // A fresh voice speaks with the first voice at the usual pace, whatever the last one was set to.
    selectVoice(names.front());
    setWordsPerMinute(espeakRATE_NORMAL);
    return true;
}

std::vector<std::string> EspeakEngine::voices() {
    std::vector<std::string> names;
    const espeak_VOICE** list = started_ ? espeak_ListVoices(nullptr) : nullptr;
    if (!list) return names;
    std::string english;
    std::string american;
    for (const espeak_VOICE** voice = list; *voice; ++voice) {
        if (!(*voice)->name) continue;
        const std::string language = firstLanguage(**voice);
        if (language == "en-us" && american.empty()) american = (*voice)->name;
        if (language == "en" && english.empty()) english = (*voice)->name;
        names.emplace_back((*voice)->name);
    }
    // Voice 0 speaks English: the texts the game speaks are English.
    const std::string& first = !american.empty() ? american : english;
    if (!first.empty())
        std::rotate(names.begin(), std::find(names.begin(), names.end(), first),
                    std::find(names.begin(), names.end(), first) + 1);
    return names;
}

bool EspeakEngine::selectVoice(const std::string& name) {
    return started_ && espeak_ng_SetVoiceByName(name.c_str()) == ENS_OK;
}

void EspeakEngine::setWordsPerMinute(int wpm) {
    if (started_) espeak_ng_SetParameter(espeakRATE, wpm, 0);
}

void EspeakEngine::synthesize(const std::string& text, const std::function<bool(std::span<const std::int16_t>)>& sink) {
    if (!started_ || text.empty()) return;
    currentSink = &sink;
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_ng_Synchronize();
    currentSink = nullptr;
}

}  // namespace yeb
