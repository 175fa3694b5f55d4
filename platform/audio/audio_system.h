#pragma once
// The audio device and everything that plays on it, one operation per call the game makes: open and close
// the device, load sounds from memory by kind, make samples, get channels, set their attributes, play and
// stop them. Every call without an open device, and every call on a handle that names nothing, fails
// quietly (0, false or -1) and changes nothing: a game without sound plays on in silence.
//
// The calls the game makes are virtual, so a test can stand a recorder in the system's place.
//
// Handles are made on the game thread; the mixer runs in SDL's audio callback. Both take one lock, held only
// for a call or one mixed block, so nothing the game reads depends on how far the audio has played.
//
// While nothing has played for two seconds the output is closed, so that an idle program (a start menu left
// open) does not wake a mixing thread dozens of times a second; the next play opens it again. A thread of the
// system's own does both, never the game thread (opening can take a while) nor the callback (closing waits for
// it). The game sees the device open throughout.
//
// SDL holds the device's own lock around each callback, which then takes ours; SDL takes that lock as it opens,
// starts and closes the output. So the output is opened and closed only outside our lock, never the other way
// round.
#include <SDL_audio.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/audio/audio_flags.h"
#include "platform/audio/handle_table.h"
#include "platform/audio/mix_channel.h"
#include "platform/audio/pcm_sample.h"

namespace yeb::audio {

struct AudioInfo {
    std::uint32_t initFlags = 0;  // the flags the device was opened with (DeviceThreeD for positional sound)
    int rate = 0;
};

struct ChannelInfo {
    int rate = 0;
    int channels = 0;
    std::uint32_t flags = 0;
};

class AudioSystem {
  public:
    AudioSystem();
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens SDL's default output (device -1 or 1) at rate, 16-bit stereo. False when a device is already
    // open or SDL opens none. The sound library's own complaints never reach stderr.
    bool init(int device, int rate, std::uint32_t flags);
    // Why SDL opened no output at the last init that asked it for one; empty before any such failure.
    const std::string& openFailure() const { return openFailure_; }
    // The same mixer with no output: only render() pulls sound from it (tests, benchmarks).
    bool initWithoutOutput(int rate, std::uint32_t flags);
    // 1 while a device is open, else -1.
    int currentDevice() const;
    virtual AudioInfo info() const;
    // Closes the device and frees every handle.
    void free();

    // Sound fonts for MIDI: a font is a file FluidSynth accepts; the default one (handle 0 in
    // midiStreamSetFonts) is given to every MIDI stream made afterwards. preset -1 and bank 0 only.
    std::int32_t midiFontInit(const std::filesystem::path& file, std::uint32_t flags);
    bool midiStreamSetFonts(std::int32_t handle, std::int32_t font, int preset, int bank);
    bool midiFontFree(std::int32_t font);

    // Sounds from memory. Samples, modules and MIDI copy what they need at once; streams and WMA keep a
    // shared copy of the bytes for as long as they live.
    virtual std::int32_t sampleLoad(std::span<const std::uint8_t> bytes, int maxPlaybacks, std::uint32_t flags);
    virtual std::int32_t streamCreateFile(std::span<const std::uint8_t> bytes, std::uint32_t flags);
    virtual std::int32_t musicLoad(std::span<const std::uint8_t> bytes, std::uint32_t flags, int rate);
    virtual std::int32_t midiStreamCreateFile(std::span<const std::uint8_t> bytes, std::uint32_t flags, int rate);
    virtual std::int32_t wmaStreamCreateFile(std::span<const std::uint8_t> bytes, std::uint32_t flags);

    // Length in bytes of 16-bit PCM at the channel's own rate and channels; -1 when not known.
    virtual std::int64_t channelGetLength(std::int32_t handle);
    virtual bool channelGetInfo(std::int32_t handle, ChannelInfo& info);

    // A decode-only mixer of one source at the mixer's rate, folding the source to its channel count.
    virtual std::int32_t mixerStreamCreate(int rate, int channels, std::uint32_t flags);
    virtual bool mixerStreamAddChannel(std::int32_t mixer, std::int32_t channel, std::uint32_t flags);
    // Reads up to length bytes of 16-bit PCM from a decode-only channel; the count read, or -1.
    virtual std::int64_t channelGetData(std::int32_t handle, void* buffer, std::size_t length);

    // A sample made from PCM the caller writes into the returned memory, then finished by sampleCreateDone.
    virtual std::span<std::uint8_t> sampleCreate(std::size_t length, int rate, int channels, int maxPlaybacks,
                                                 std::uint32_t flags);
    virtual std::int32_t sampleCreateDone();

    virtual bool sampleFree(std::int32_t sample);
    virtual bool musicFree(std::int32_t music);
    virtual bool streamFree(std::int32_t stream);

    // A new channel of the sample while fewer than its maxPlaybacks (at least 1) play; else 0. A sample
    // channel frees itself when it has played to its end.
    std::int32_t sampleGetChannel(std::int32_t sample, bool onlyNew);
    // rate 0 keeps the channel's rate; volume 0..100; pan -100..100.
    virtual bool channelSetAttributes(std::int32_t handle, int rate, int volume, int pan);
    virtual bool channelPlay(std::int32_t handle, bool restart);
    virtual bool channelStop(std::int32_t handle);
    bool channelIsActive(std::int32_t handle);

    // A channel fed with 16-bit PCM as it is made (speech): it plays what it holds and goes quiet when empty.
    std::int32_t pushStreamCreate(int rate, int channels);
    bool pushStreamWrite(std::int32_t handle, std::span<const std::int16_t> frames);
    bool pushStreamClear(std::int32_t handle);

    // Mixes frames stereo frames at the device rate: the audio callback's work, callable without output.
    void render(std::int16_t* out, std::size_t frames);

  private:
    struct SampleEntry;
    struct ChannelEntry;
    using Entry = std::variant<SampleEntry, ChannelEntry>;

    bool open() const { return deviceOpen_; }
    std::int32_t addChannel(int kind, std::unique_ptr<AudioSource> source, std::uint32_t flags);
    ChannelEntry* findChannel(std::int32_t handle);
    SampleEntry* findSample(std::int32_t handle);
    bool freeChannel(std::int32_t handle);
    // Mixes frames into out; true when a channel is still playing.
    bool renderLocked(std::int16_t* out, std::size_t frames);
    static void callback(void* user, Uint8* stream, int length);
    // SDL's default output at rate, playing; 0 when SDL opens none (SDL_GetError says why). Never called under lock_.
    SDL_AudioDeviceID openOutput(int rate);
    // The output keeper's thread: closes the output the callback found idle, opens it again when a play asks.
    void keepOutput();
    void stopOutputKeeper();

    mutable std::mutex lock_;
    bool deviceOpen_ = false;
    SDL_AudioDeviceID device_ = 0;  // 0 while the output is closed, idle or never opened
    // The output keeper's requests and its thread; all but the thread under lock_.
    std::size_t silentFrames_ = 0;  // mixed by the callback since a channel last played
    bool outputIdle_ = false;
    bool outputWanted_ = false;
    bool keeperEnds_ = false;
    std::condition_variable keeperWake_;
    std::thread keeper_;
    AudioInfo info_;
    std::string openFailure_;  // only init writes it, on the game thread; the keeper never does
    std::unique_ptr<HandleTable<Entry>> handles_;
    HandleTable<std::filesystem::path> fonts_;
    std::optional<std::filesystem::path> defaultFont_;
    struct PendingSample {
        std::shared_ptr<PcmSample> pcm;
        int maxPlaybacks = 0;
        std::uint32_t flags = 0;
    };
    std::optional<PendingSample> pendingSample_;
    std::vector<float> mix_;
    std::vector<std::int32_t> finished_;
};

}  // namespace yeb::audio
