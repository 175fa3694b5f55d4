/*
 * Checks that bytes are laid out as a MIDI file, then renders them through a synth and player
 * owned by one source. openMidi validates first, so a player is built only for a well-formed chunk
 * layout. The source keeps its own copy of the file, because rewinding and looping both replace
 * the player and feed it the bytes again. The synth outlives those players, which lets notes ring
 * across a loop.
 */
#include "platform/audio/midi_source.h"

#include <fluidsynth.h>

#include <mutex>

namespace yeb::audio {

namespace {

// The caller must have checked that at + width lies within the bytes. The bytes 01 E0 read with
// width 2 give 1 * 256 + 224 = 480.
std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool chunkIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// FluidSynth writes its complaints about a game's file to stderr by default; the game carries on silent.
void quietenFluidSynth() {
    // The log functions are global to the process, so setting them once covers every synth,
    // whichever thread comes first.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

struct SynthParts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
};

class MidiSource final : public AudioSource {
  public:
    MidiSource(std::vector<std::uint8_t> file, const std::optional<std::filesystem::path>& font, int rate, bool mono,
               bool loop)
        : file_(std::move(file)), rate_(rate), mono_(mono), loop_(loop) {
        parts_.settings = new_fluid_settings();
        // Timing from the samples written, not the wall clock: the same file renders the same samples.
        fluid_settings_setstr(parts_.settings, "player.timing-source", "sample");
        fluid_settings_setint(parts_.settings, "synth.lock-memory", 0);
        // The synth takes its rate from the settings when it is created, so this has to come
        // before new_fluid_synth.
        fluid_settings_setnum(parts_.settings, "synth.sample-rate", rate);
        parts_.synth = new_fluid_synth(parts_.settings);
        if (parts_.synth && font) fluid_synth_sfload(parts_.synth, font->c_str(), 1);
        startPlayer();
    }
    ~MidiSource() override {
        // Teardown runs against the order of creation: the player uses the synth, and the synth
        // uses the settings.
        if (parts_.player) delete_fluid_player(parts_.player);
        if (parts_.synth) delete_fluid_synth(parts_.synth);
        if (parts_.settings) delete_fluid_settings(parts_.settings);
    }
    MidiSource(const MidiSource&) = delete;
    MidiSource& operator=(const MidiSource&) = delete;

    bool ok() const { return parts_.player != nullptr; }
    int rate() const override { return rate_; }
    int channels() const override { return mono_ ? 1 : 2; }
    std::size_t read(float* out, std::size_t frames) override {
        // The player itself would only loop once the last notes have died away, seconds later: a loop
        // starts again at the last tick, leaving what still sounds to fade under the new start.
        if (loop_ && fluid_player_get_current_tick(parts_.player) >= fluid_player_get_total_ticks(parts_.player)) {
            // Only the player is replaced. The synth is not reset here, unlike in rewind, and that
            // is what keeps the old notes fading.
            delete_fluid_player(parts_.player);
            startPlayer();
            if (!ok()) return 0;
        }
        if (fluid_player_get_status(parts_.player) == FLUID_PLAYER_DONE) return 0;
        const int count = static_cast<int>(frames);
        if (!mono_) {
            // Left starts at offset 0 and right at offset 1, both stepping by 2, so one buffer
            // receives interleaved stereo.
            fluid_synth_write_float(parts_.synth, count, out, 0, 2, out, 1, 2);
            return frames;
        }
        stereo_.resize(frames * 2);
        fluid_synth_write_float(parts_.synth, count, stereo_.data(), 0, 2, stereo_.data(), 1, 2);
        foldChannels(stereo_.data(), 2, out, 1, frames);
        return frames;
    }
    // A fresh player from the first tick; the notes still sounding are cut.
    bool rewind() override {
        delete_fluid_player(parts_.player);
        fluid_synth_system_reset(parts_.synth);
        startPlayer();
        return ok();
    }

  private:
    void startPlayer() {
        // The member stays null until a player has accepted the file, so ok() reports a failure at
        // any step, both after construction and after a restart.
        parts_.player = nullptr;
        if (!parts_.synth) return;
        fluid_player_t* player = new_fluid_player(parts_.synth);
        if (!player) return;
        if (fluid_player_add_mem(player, file_.data(), file_.size()) != FLUID_OK) {
            delete_fluid_player(player);
            return;
        }
        fluid_player_play(player);
        parts_.player = player;
    }

    std::vector<std::uint8_t> file_;
    int rate_;
    bool mono_;
    bool loop_;
    SynthParts parts_;
    std::vector<float> stereo_;
};

}  // namespace

bool isMidiFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 14 || !chunkIs(bytes, 0, "MThd")) return false;
    const std::uint32_t headerLength = bigEndian(bytes, 4, 4);
    // The size is at least 14 here, so subtracting 8 cannot wrap. A header longer than six bytes
    // is accepted and skipped by its stated length.
    if (headerLength < 6 || headerLength > bytes.size() - 8) return false;
    const std::uint32_t format = bigEndian(bytes, 8, 2);
    const std::uint32_t tracks = bigEndian(bytes, 10, 2);
    const std::uint32_t division = bigEndian(bytes, 12, 2);
    if (format > 2 || tracks == 0 || division == 0) return false;
    std::size_t at = 8 + headerLength;
    std::uint32_t found = 0;
    while (found < tracks) {
        // at never passes the end, so these subtractions stay non-negative, and comparing length
        // with what remains avoids overflow from a huge stated length.
        if (bytes.size() - at < 8) return false;
        const std::uint32_t length = bigEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8) return false;
        // Other chunk types are stepped over without being counted. Each pass moves on by at least
        // 8 bytes, so the loop ends even on empty chunks.
        if (chunkIs(bytes, at, "MTrk")) ++found;
        at += 8 + length;
    }
    return true;
}

std::unique_ptr<AudioSource> openMidi(std::span<const std::uint8_t> bytes,
                                      const std::optional<std::filesystem::path>& font, int rate, bool mono,
                                      bool loop) {
    if (!isMidiFile(bytes) || rate < 8000 || rate > 96000) return nullptr;
    quietenFluidSynth();
    auto source =
        std::make_unique<MidiSource>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), font, rate, mono, loop);
    if (!source->ok()) return nullptr;
    return source;
}

bool isSoundFont(const std::filesystem::path& path) {
    quietenFluidSynth();
    return fluid_is_soundfont(path.c_str()) != 0;
}

}  // namespace yeb::audio
