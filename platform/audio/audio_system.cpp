/*
 * Keeps samples and channels in one table of handles and mixes the playing channels into 16-bit
 * stereo. Loaders decode or open their bytes before taking the lock, then register the result;
 * channelPlay marks a channel as playing, and renderLocked, run by SDL's callback or by render,
 * mixes it. Decode-only channels bypass that path and are pulled through channelGetData. The
 * callback and channelPlay leave requests in flags under lock_, which the keeper thread carries
 * out by closing or reopening the output. findChannel, findSample, freeChannel and renderLocked
 * expect lock_ to be held already, and since the mutex is not recursive they must not call a
 * public method that takes it.
 */
#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/fed_sources.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/module_source.h"
#include "platform/audio/sndfile_source.h"
#include "platform/audio/sound_library_errors.h"
#include "platform/audio/wma_source.h"

namespace yeb::audio {

namespace {

// The kind decides who may free a handle: musicFree takes only modules, streamFree refuses modules
// and sample channels, and renderLocked frees sample channels that have ended.
enum ChannelKind { SampleChannel, StreamChannel, ModuleChannel, MidiChannel, WmaChannel, MixerChannel, PushChannel };

constexpr int MinRate = 1000;
// How long the output keeps running with nothing playing before it closes.
constexpr std::size_t IdleOutputSeconds = 2;
constexpr int MaxRate = 192000;

// Both limits are allowed. Devices, mixers, push streams and samples made from PCM are held to
// this range.
bool rateInRange(int rate) {
    return rate >= MinRate && rate <= MaxRate;
}

}  // namespace

struct AudioSystem::SampleEntry {
    std::shared_ptr<const PcmSample> pcm;
    // Compared with the size of channels; both ways of making a sample raise it to at least 1.
    int maxPlaybacks = 1;
    std::uint32_t flags = 0;
    std::vector<std::int32_t> channels;  // its channels still alive
};

struct AudioSystem::ChannelEntry {
    int kind = StreamChannel;
    std::shared_ptr<MixChannel> channel;
    std::uint32_t flags = 0;
    std::int32_t sample = 0;           // the sample of a sample channel
    // Null for any channel that is not a mixer, so mixerStreamAddChannel also uses it to tell
    // mixers apart.
    MixdownSource* mixdown = nullptr;  // the mixer's own source, owned by channel
    // 0 when there is none; otherwise freeChannel frees this handle together with the mixer.
    std::int32_t freedWithMixer = 0;   // a source added with AutoFree
};

// The table sits behind a pointer because its entry types are complete only in this source file.
AudioSystem::AudioSystem() : handles_(std::make_unique<HandleTable<Entry>>()) {}

AudioSystem::~AudioSystem() {
    // The keeper must be joined before keeper_ is destroyed: destroying a std::thread that is
    // still joinable ends the program.
    free();
}

bool AudioSystem::init(int device, int rate, std::uint32_t flags) {
    // A refusal here leaves openFailure_ as it was, because SDL has not been asked for anything.
    if (currentDevice() != -1 || (device != -1 && device != 1) || !rateInRange(rate)) return false;
    quietenSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openFailure_ = SDL_GetError();
        return false;
    }
    // Opened before the lock is taken: SDL holds the device's own lock around every callback, and the callback
    // takes ours.
    const SDL_AudioDeviceID id = openOutput(rate);
    if (id == 0) {
        // The text is copied before the subsystem is quit, as later SDL calls may replace it.
        // Quitting balances the SDL_InitSubSystem above, which SDL counts.
        openFailure_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::unique_lock guard(lock_);
    device_ = id;
    deviceOpen_ = true;
    info_ = AudioInfo{flags, rate};
    // The callback may already have run between openOutput and this lock. With info_.rate still 0
    // its idle limit is 0 frames, so it may have set outputIdle_; without this reset the keeper
    // would close the new output at once. keeperEnds_ is also still true after an earlier free.
    silentFrames_ = 0;
    outputIdle_ = outputWanted_ = keeperEnds_ = false;
    // Started under the lock, so the keeper first sees the state set above. keeper_ holds no
    // running thread here, as free joins it before clearing deviceOpen_.
    keeper_ = std::thread([this] { keepOutput(); });
    return true;
}

SDL_AudioDeviceID AudioSystem::openOutput(int rate) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = OutputChannels;
    // Frames per callback: at 44100 Hz a block of 1024 lasts about 23 ms.
    want.samples = 1024;
    want.callback = &AudioSystem::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last argument, 0, allows no change of format, so SDL converts where the hardware differs
    // and the callback can count on 16-bit stereo at rate; have needs no check.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL opens a device paused, and no callback runs until this call.
    if (id != 0) SDL_PauseAudioDevice(id, 0);
    return id;
}

// The keeper shares with the game thread only what lock_ guards, and opens and closes the output outside it (see
// init).
void AudioSystem::keepOutput() {
    std::unique_lock guard(lock_);
    for (;;) {
        // The tests of device_ keep the thread asleep when a request has nothing to act on, such
        // as an idle mark while the output is already closed.
        keeperWake_.wait(
            guard, [&] { return keeperEnds_ || (outputIdle_ && device_ != 0) || (outputWanted_ && device_ == 0); });
        if (keeperEnds_) return;
        outputIdle_ = false;
        if (outputWanted_ && device_ == 0) {
            outputWanted_ = false;
            const int rate = info_.rate;
            guard.unlock();
            // A failed open leaves the output closed: the game plays on in silence until a later play tries again.
            const SDL_AudioDeviceID opened = openOutput(rate);
            guard.lock();
            // stopOutputKeeper may have run during the open. The new output is not in device_ yet,
            // so free could not find it and it is closed here, again outside the lock.
            if (keeperEnds_) {
                guard.unlock();
                if (opened != 0) SDL_CloseAudioDevice(opened);
                return;
            }
            device_ = opened;
            // The reopened output gets the full idle time before it can be closed again.
            silentFrames_ = 0;
            continue;
        }
        const SDL_AudioDeviceID id = device_;
        // Cleared before the lock is released, so that a channelPlay during the close sees no
        // output and sets outputWanted_.
        device_ = 0;
        // Closing waits for a callback under way, which takes the lock. A play meanwhile asks for the output
        // again, and the next turn opens it.
        guard.unlock();
        SDL_CloseAudioDevice(id);
        guard.lock();
    }
}

void AudioSystem::stopOutputKeeper() {
    {
        std::lock_guard guard(lock_);
        // Set under the lock, so the keeper cannot miss it between testing its condition and going
        // to sleep.
        keeperEnds_ = true;
    }
    keeperWake_.notify_one();
    // Joined outside the lock, which the keeper needs in order to finish. Without a keeper, as
    // after initWithoutOutput or a second free, nothing is joined.
    if (keeper_.joinable()) keeper_.join();
}

// No keeper is started, so channelPlay finds keeper_ not joinable and never asks for an output.
bool AudioSystem::initWithoutOutput(int rate, std::uint32_t flags) {
    std::lock_guard guard(lock_);
    if (deviceOpen_ || !rateInRange(rate)) return false;
    deviceOpen_ = true;
    info_ = AudioInfo{flags, rate};
    return true;
}

// Answers from deviceOpen_ rather than device_, so an output closed for idleness still counts as
// open. It takes lock_, so callers use it only before locking themselves.
int AudioSystem::currentDevice() const {
    std::lock_guard guard(lock_);
    return deviceOpen_ ? 1 : -1;
}

AudioInfo AudioSystem::info() const {
    std::lock_guard guard(lock_);
    return info_;
}

void AudioSystem::free() {
    // Only init with an output starts the keeper, and only it took SDL's audio subsystem.
    const bool hadOutput = keeper_.joinable();
    // The keeper goes first: once it has ended, nothing else can open an output or change device_
    // behind the steps below.
    stopOutputKeeper();
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard guard(lock_);
        device = device_;
        device_ = 0;
    }
    // Closing waits for the callback, which takes the lock: never close while holding it.
    if (device != 0) SDL_CloseAudioDevice(device);
    // hadOutput had to be read before the join, which leaves keeper_ no longer joinable.
    if (hadOutput) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard guard(lock_);
    deviceOpen_ = false;
    info_ = AudioInfo{};
    handles_->clear();
    fonts_.clear();
    defaultFont_.reset();
    // This also ends the memory a sampleCreate handed out if sampleCreateDone was not called for
    // it.
    pendingSample_.reset();
}

std::int32_t AudioSystem::midiFontInit(const std::filesystem::path& file, std::uint32_t) {
    // The file is examined before the lock is taken, so a slow disk does not hold up the callback.
    if (!isSoundFont(file)) return 0;
    std::lock_guard guard(lock_);
    if (!deviceOpen_) return 0;
    return fonts_.add(file);
}

bool AudioSystem::midiStreamSetFonts(std::int32_t handle, std::int32_t font, int preset, int bank) {
    std::lock_guard guard(lock_);
    const std::filesystem::path* file = fonts_.find(font);
    // Only the default slot can be set, so handle must be 0 and not the handle of a MIDI stream.
    if (!deviceOpen_ || handle != 0 || !file || preset != -1 || bank != 0) return false;
    defaultFont_ = *file;
    return true;
}

bool AudioSystem::midiFontFree(std::int32_t font) {
    std::lock_guard guard(lock_);
    const std::filesystem::path* file = fonts_.find(font);
    if (!file) return false;
    // The default is kept as a path, so the comparison has to come before erase removes the entry
    // file points to.
    if (defaultFont_ == *file) defaultFont_.reset();
    return fonts_.erase(font);
}

std::int32_t AudioSystem::sampleLoad(std::span<const std::uint8_t> bytes, int maxPlaybacks, std::uint32_t flags) {
    if (currentDevice() == -1) return 0;
    std::optional<PcmSample> pcm = decodeSndfileSample(bytes, (flags & Mono) != 0);
    // A positional sample must be one voice: one of more channels is refused, for the caller to fold.
    if (!pcm || pcm->frames.empty() || ((flags & ThreeD) && pcm->channels != 1)) return 0;
    std::lock_guard guard(lock_);
    // Asked again because decoding ran without the lock, and the first answer may no longer hold.
    if (!deviceOpen_) return 0;
    return handles_->add(
        SampleEntry{std::make_shared<const PcmSample>(std::move(*pcm)), std::max(maxPlaybacks, 1), flags, {}});
}

// Registers an opened source under a new handle. A null source gives 0, so loaders can pass on the
// result of a failed open without testing it; a source that arrives with no device open is
// destroyed.
std::int32_t AudioSystem::addChannel(int kind, std::unique_ptr<AudioSource> source, std::uint32_t flags) {
    if (!source) return 0;
    auto channel = std::make_shared<MixChannel>(std::move(source), (flags & Loop) != 0);
    std::lock_guard guard(lock_);
    if (!deviceOpen_) return 0;
    ChannelEntry entry;
    entry.kind = kind;
    entry.channel = std::move(channel);
    entry.flags = flags;
    return handles_->add(std::move(entry));
}

std::int32_t AudioSystem::streamCreateFile(std::span<const std::uint8_t> bytes, std::uint32_t flags) {
    if (currentDevice() == -1) return 0;
    return addChannel(StreamChannel, openSndfileStream(shareBytes(bytes), (flags & Mono) != 0), flags);
}

std::int32_t AudioSystem::musicLoad(std::span<const std::uint8_t> bytes, std::uint32_t flags, int rate) {
    if (currentDevice() == -1) return 0;
    // Loop is given to the module as well as to the channel, which addChannel sets up from the
    // same flags.
    return addChannel(ModuleChannel, openModule(bytes, rate, (flags & Mono) != 0, (flags & Loop) != 0), flags);
}

std::int32_t AudioSystem::midiStreamCreateFile(std::span<const std::uint8_t> bytes, std::uint32_t flags, int rate) {
    std::optional<std::filesystem::path> font;
    {
        std::lock_guard guard(lock_);
        if (!deviceOpen_) return 0;
        // Copied so that the lock can be released before the MIDI is opened; addChannel then takes
        // it again.
        font = defaultFont_;
    }
    return addChannel(MidiChannel, openMidi(bytes, font, rate, (flags & Mono) != 0, (flags & Loop) != 0), flags);
}

std::int32_t AudioSystem::wmaStreamCreateFile(std::span<const std::uint8_t> bytes, std::uint32_t flags) {
    if (currentDevice() == -1) return 0;
    return addChannel(WmaChannel, openWma(shareBytes(bytes), (flags & Mono) != 0), flags);
}

// Null both for an unknown handle and for one that names a sample. The pointer must not be kept
// across an add to the table.
AudioSystem::ChannelEntry* AudioSystem::findChannel(std::int32_t handle) {
    Entry* entry = handles_->find(handle);
    return entry ? std::get_if<ChannelEntry>(entry) : nullptr;
}

AudioSystem::SampleEntry* AudioSystem::findSample(std::int32_t handle) {
    Entry* entry = handles_->find(handle);
    return entry ? std::get_if<SampleEntry>(entry) : nullptr;
}

std::int64_t AudioSystem::channelGetLength(std::int32_t handle) {
    std::lock_guard guard(lock_);
    // frames counts single 16-bit values, not whole frames, so the channel count is already in it:
    // 100 stereo frames are 200 values or 400 bytes. The channel branch below counts real frames
    // and has to multiply by the channels.
    if (const SampleEntry* sample = findSample(handle))
        return static_cast<std::int64_t>(sample->pcm->frames.size() * sizeof(std::int16_t));
    const ChannelEntry* entry = findChannel(handle);
    if (!entry) return -1;
    const std::int64_t frames = entry->channel->source().lengthFrames();
    if (frames < 0) return -1;
    return frames * entry->channel->source().channels() * static_cast<std::int64_t>(sizeof(std::int16_t));
}

bool AudioSystem::channelGetInfo(std::int32_t handle, ChannelInfo& info) {
    std::lock_guard guard(lock_);
    if (const SampleEntry* sample = findSample(handle)) {
        info = ChannelInfo{sample->pcm->rate, sample->pcm->channels, sample->flags};
        return true;
    }
    const ChannelEntry* entry = findChannel(handle);
    if (!entry) return false;
    info = ChannelInfo{entry->channel->source().rate(), entry->channel->source().channels(), entry->flags};
    return true;
}

std::int32_t AudioSystem::mixerStreamCreate(int rate, int channels, std::uint32_t flags) {
    // DecodeOnly is required: a mixer is read through channelGetData and never mixed into the
    // output.
    if (!rateInRange(rate) || channels < 1 || channels > 2 || !(flags & DecodeOnly)) return 0;
    auto mixdown = std::make_unique<MixdownSource>(rate, channels, (flags & MixerEnd) != 0);
    // Taken before ownership moves into the channel, as afterwards the source is reachable only as
    // a plain AudioSource. It stays valid while the channel holds that source.
    MixdownSource* view = mixdown.get();
    const std::int32_t handle = addChannel(MixerChannel, std::move(mixdown), flags);
    if (handle == 0) return 0;
    std::lock_guard guard(lock_);
    findChannel(handle)->mixdown = view;
    return handle;
}

bool AudioSystem::mixerStreamAddChannel(std::int32_t mixer, std::int32_t channel, std::uint32_t flags) {
    std::lock_guard guard(lock_);
    ChannelEntry* target = findChannel(mixer);
    ChannelEntry* input = findChannel(channel);
    // A mixer takes one input, which must be decode-only and at the mixer's own rate, since a
    // differing rate is refused and not converted. Refusing an input that is itself a mixer also
    // stops a mixer from being added to itself.
    if (!target || !input || !target->mixdown || target->mixdown->hasInput() || input->mixdown ||
        !(input->flags & DecodeOnly) || input->channel->source().rate() != target->mixdown->rate())
        return false;
    target->mixdown->setInput(input->channel);
    if (flags & AutoFree) target->freedWithMixer = channel;
    return true;
}

std::int64_t AudioSystem::channelGetData(std::int32_t handle, void* buffer, std::size_t length) {
    std::lock_guard guard(lock_);
    ChannelEntry* entry = findChannel(handle);
    if (!entry || !(entry->flags & DecodeOnly) || !buffer) return -1;
    const std::size_t width = static_cast<std::size_t>(entry->channel->source().channels());
    // A length that ends inside a frame is rounded down: 10 bytes of stereo are 2 frames, so 8
    // bytes are written.
    const std::size_t frames = length / (width * sizeof(std::int16_t));
    // Reading in blocks keeps the float buffer small whatever the length: 5000 frames are read as
    // 4096 and then 904.
    constexpr std::size_t BlockFrames = 4096;
    std::vector<float> block(BlockFrames * width);
    auto* out = static_cast<std::int16_t*>(buffer);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(BlockFrames, frames - done);
        const std::size_t got = entry->channel->readRaw(block.data(), want);
        for (std::size_t i = 0; i < got * width; ++i) out[done * width + i] = floatToPcm(block[i]);
        done += got;
        // A short block is taken as the end of the source, so a source that is used up gives 0
        // bytes, not -1.
        if (got < want) break;
    }
    return static_cast<std::int64_t>(done * width * sizeof(std::int16_t));
}

std::span<std::uint8_t> AudioSystem::sampleCreate(std::size_t length, int rate, int channels, int maxPlaybacks,
                                                  std::uint32_t flags) {
    std::lock_guard guard(lock_);
    if (!deviceOpen_ || length == 0 || length > MaxPcmBytes || !rateInRange(rate) || channels < 1 || channels > 2 ||
        ((flags & ThreeD) && channels != 1))
        return {};
    auto pcm = std::make_shared<PcmSample>();
    pcm->rate = rate;
    pcm->channels = channels;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sizeof(std::int16_t);
    // Whole frames only: 7 bytes of stereo become one frame, and the returned span is 4 bytes,
    // shorter than asked. Less than one frame gives an empty span.
    pcm->frames.resize(length / frameBytes * static_cast<std::size_t>(channels));
    if (pcm->frames.empty()) return {};
    // Replaces a sample still pending, whose memory then ends. No channel can reach the new memory
    // until sampleCreateDone gives it a handle.
    pendingSample_ = PendingSample{pcm, std::max(maxPlaybacks, 1), flags};
    return {reinterpret_cast<std::uint8_t*>(pcm->frames.data()), pcm->frames.size() * sizeof(std::int16_t)};
}

std::int32_t AudioSystem::sampleCreateDone() {
    std::lock_guard guard(lock_);
    if (!pendingSample_ || !deviceOpen_) return 0;
    PendingSample pending = std::move(*pendingSample_);
    // Emptied so that a second call without a new sampleCreate gives 0.
    pendingSample_.reset();
    return handles_->add(SampleEntry{std::move(pending.pcm), pending.maxPlaybacks, pending.flags, {}});
}

bool AudioSystem::freeChannel(std::int32_t handle) {
    ChannelEntry* entry = findChannel(handle);
    if (!entry) return false;
    // Read before the erase below, which destroys the entry.
    const std::int32_t source = entry->freedWithMixer;
    // Takes the channel off its sample's list, which makes room under maxPlaybacks. Channels of
    // other kinds have sample 0, the value that stands for no handle.
    if (SampleEntry* sample = findSample(entry->sample)) std::erase(sample->channels, handle);
    handles_->erase(handle);
    // Goes no deeper than one level, as an added source is never a mixer and so has no source of
    // its own to free.
    if (source != 0) freeChannel(source);
    return true;
}

bool AudioSystem::sampleFree(std::int32_t sample) {
    std::lock_guard guard(lock_);
    SampleEntry* entry = findSample(sample);
    if (!entry) return false;
    // Copied because freeChannel removes each handle from entry->channels while the loop runs.
    const std::vector<std::int32_t> channels = entry->channels;
    for (std::int32_t channel : channels) freeChannel(channel);
    return handles_->erase(sample);
}

bool AudioSystem::musicFree(std::int32_t music) {
    std::lock_guard guard(lock_);
    const ChannelEntry* entry = findChannel(music);
    return entry && entry->kind == ModuleChannel && freeChannel(music);
}

bool AudioSystem::streamFree(std::int32_t stream) {
    std::lock_guard guard(lock_);
    const ChannelEntry* entry = findChannel(stream);
    // What remains is plain streams, MIDI, WMA, mixers and push streams.
    return entry && entry->kind != ModuleChannel && entry->kind != SampleChannel && freeChannel(stream);
}

// The second argument is ignored: at the limit the call gives 0 and does not take over a channel
// in use. A place is taken when the channel is made, not when it is first played.
std::int32_t AudioSystem::sampleGetChannel(std::int32_t sample, bool) {
    std::lock_guard guard(lock_);
    SampleEntry* entry = findSample(sample);
    if (!entry || entry->channels.size() >= static_cast<std::size_t>(entry->maxPlaybacks)) return 0;
    ChannelEntry channel;
    channel.kind = SampleChannel;
    channel.channel = std::make_shared<MixChannel>(playPcm(entry->pcm), (entry->flags & Loop) != 0);
    channel.flags = entry->flags;
    // Lets freeChannel find the sample's list again.
    channel.sample = sample;
    const std::int32_t handle = handles_->add(std::move(channel));
    // The table may have grown: find the sample again before touching it.
    if (handle != 0) findSample(sample)->channels.push_back(handle);
    return handle;
}

bool AudioSystem::channelSetAttributes(std::int32_t handle, int rate, int volume, int pan) {
    std::lock_guard guard(lock_);
    ChannelEntry* entry = findChannel(handle);
    // Rate 0 has to pass, so the lower limit is not MinRate. Decode-only channels are refused, as
    // they are never mixed into the output.
    if (!entry || (entry->flags & DecodeOnly) || rate < 0 || rate > MaxRate) return false;
    // A positional channel is never placed by the game: it plays centred.
    const float side = (entry->flags & ThreeD) ? 0.0f : static_cast<float>(std::clamp(pan, -100, 100)) / 100.0f;
    // Volume and pan out of range are clamped, not refused: volume 150 becomes 1.0 and pan -50
    // becomes -0.5.
    entry->channel->setAttributes(rate, static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f, side);
    return true;
}

bool AudioSystem::channelPlay(std::int32_t handle, bool restart) {
    std::lock_guard guard(lock_);
    ChannelEntry* entry = findChannel(handle);
    if (!entry || (entry->flags & DecodeOnly)) return false;
    entry->channel->play(restart);
    // An idle output the keeper has not closed yet stays open.
    silentFrames_ = 0;
    outputIdle_ = false;
    // The channel is already marked as playing, so a reopened output mixes it from its first
    // blocks. The call itself does not wait for the output to open.
    if (device_ == 0 && keeper_.joinable()) {
        outputWanted_ = true;
        keeperWake_.notify_one();
    }
    return true;
}

bool AudioSystem::channelStop(std::int32_t handle) {
    std::lock_guard guard(lock_);
    ChannelEntry* entry = findChannel(handle);
    if (!entry) return false;
    entry->channel->stop();
    return true;
}

bool AudioSystem::channelIsActive(std::int32_t handle) {
    std::lock_guard guard(lock_);
    const ChannelEntry* entry = findChannel(handle);
    return entry && entry->channel->state() == ChannelState::Playing;
}

std::int32_t AudioSystem::pushStreamCreate(int rate, int channels) {
    if (!rateInRange(rate) || channels < 1 || channels > 2) return 0;
    // With no flags the channel neither loops nor is decode-only, so the output mixes it once
    // channelPlay starts it.
    return addChannel(PushChannel, std::make_unique<PushSource>(rate, channels), 0);
}

bool AudioSystem::pushStreamWrite(std::int32_t handle, std::span<const std::int16_t> frames) {
    std::lock_guard guard(lock_);
    ChannelEntry* entry = findChannel(handle);
    if (!entry || entry->kind != PushChannel) return false;
    // The cast holds because only pushStreamCreate adds a channel of this kind, and it always
    // gives it a PushSource.
    static_cast<PushSource&>(entry->channel->source()).write(frames);
    return true;
}

bool AudioSystem::pushStreamClear(std::int32_t handle) {
    std::lock_guard guard(lock_);
    ChannelEntry* entry = findChannel(handle);
    if (!entry || entry->kind != PushChannel) return false;
    static_cast<PushSource&>(entry->channel->source()).clear();
    // Clearing and stopping happen under one lock, so no block is mixed between them.
    entry->channel->stop();
    return true;
}

void AudioSystem::render(std::int16_t* out, std::size_t frames) {
    std::lock_guard guard(lock_);
    renderLocked(out, frames);
}

// Needs lock_ held and room in out for frames x 2 values. With no device open it writes silence
// and returns false.
bool AudioSystem::renderLocked(std::int16_t* out, std::size_t frames) {
    // mix_ and finished_ are members so that their memory is reused from block to block instead of
    // being allocated in each callback.
    mix_.assign(frames * OutputChannels, 0.0f);
    finished_.clear();
    bool playing = false;
    if (deviceOpen_) {
        handles_->forEach([&](std::int32_t handle, Entry& entry) {
            auto* channel = std::get_if<ChannelEntry>(&entry);
            // Passes over samples, which sound only through their channels, and decode-only
            // channels, whose position only channelGetData may move.
            if (!channel || (channel->flags & DecodeOnly)) return;
            channel->channel->mixInto(mix_.data(), frames, info_.rate);
            const ChannelState state = channel->channel->state();
            // Read after mixing, so a channel that ends within this block no longer counts as
            // playing.
            playing = playing || state == ChannelState::Playing;
            // Only noted here and freed after the walk, since freeing changes the table being
            // walked. Other kinds keep their handles after ending, so they can be played again.
            if (channel->kind == SampleChannel && state == ChannelState::Ended) finished_.push_back(handle);
        });
    }
    for (std::int32_t handle : finished_) freeChannel(handle);
    for (std::size_t i = 0; i < mix_.size(); ++i) out[i] = floatToPcm(mix_[i]);
    return playing;
}

void AudioSystem::callback(void* user, Uint8* stream, int length) {
    auto* system = static_cast<AudioSystem*>(user);
    // SDL gives the length in bytes, 4 to a stereo frame: 4096 bytes are 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(length) / (OutputChannels * sizeof(std::int16_t));
    std::unique_lock guard(system->lock_);
    if (system->renderLocked(reinterpret_cast<std::int16_t*>(stream), frames)) {
        system->silentFrames_ = 0;
        return;
    }
    system->silentFrames_ += frames;
    // At 44100 Hz the limit is 88200 frames, reached in the 87th silent block of 1024. The test of
    // outputIdle_ keeps later blocks from waking the keeper again while it has yet to act.
    if (system->silentFrames_ >= IdleOutputSeconds * static_cast<std::size_t>(system->info_.rate) &&
        !system->outputIdle_) {
        system->outputIdle_ = true;
        system->keeperWake_.notify_one();
    }
}

}  // namespace yeb::audio
