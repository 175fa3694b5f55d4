/*
 * Opens sound bytes held in memory through libsndfile and hands them out as float frames or as a
 * finished 16-bit sample. Both entry points go through openReader, which wraps the bytes in a
 * MemoryFile and lets an SndReader own it together with the libsndfile handle. libsndfile pulls
 * bytes through the memory callbacks, which share the record's position. SndfileSource then reads
 * frames and folds channels when fewer are kept than the file has. The stream path keeps shared
 * ownership of the bytes, while decodeSndfileSample only borrows them and drains the same source
 * before it returns.
 */
#include "platform/audio/sndfile_source.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/audio/audio_flags.h"

namespace yeb::audio {

namespace {

// libsndfile's view of a byte array: it reads, seeks and asks the length, never writes.
struct MemoryFile {
    SharedBytes owned;  // streams keep their bytes alive; samples read borrowed bytes at once
    std::span<const std::uint8_t> bytes;
    // Stays within 0..bytes.size(), which memoryRead relies on for its clamp and its copy.
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// A target outside the array is clamped, not refused: offset 150 from the start of 100 bytes lands
// on 100. The position reached is returned, so libsndfile can see the difference.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? size : 0;
    file->position = std::clamp<sf_count_t>(base + offset, 0, size);
    return file->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    // Cuts the request to what is left: with 100 bytes and position 90, a request for 32 copies
    // 10, and the next one gets 0, which means the end.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - file->position);
    std::copy_n(file->bytes.data() + file->position, n, static_cast<std::uint8_t*>(out));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// The slots are positional: length, seek, read, write, tell. Each callback gets the MemoryFile
// pointer given to sf_open_virtual.
SF_VIRTUAL_IO memoryIo{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};

// An open libsndfile reader over memory; the file record must not move while it is open.
class SndReader {
  public:
    explicit SndReader(std::unique_ptr<MemoryFile> file) : file_(std::move(file)) {
        // libsndfile calls the callbacks while it is still opening, so file_ must already hold the
        // record.
        handle_ = sf_open_virtual(&memoryIo, SFM_READ, &info_, file_.get());
        // Closing clears handle_, so an unusable header shows up as ok() being false, just like
        // bytes that were not recognised.
        if (handle_ && (info_.channels < 1 || info_.samplerate < 1 || info_.samplerate > 384000)) close();
    }
    // The handle is closed here, before the members go, because it still points at the record in
    // file_.
    ~SndReader() { close(); }
    SndReader(const SndReader&) = delete;
    SndReader& operator=(const SndReader&) = delete;

    bool ok() const { return handle_ != nullptr; }
    const SF_INFO& info() const { return info_; }
    SNDFILE* handle() const { return handle_; }

  private:
    void close() {
        if (handle_) sf_close(handle_);
        handle_ = nullptr;
    }
    std::unique_ptr<MemoryFile> file_;
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

class SndfileSource final : public AudioSource {
  public:
    // channels_ is worked out through the member reader_, since the parameter has been moved from;
    // reader_ must therefore stay declared before channels_.
    SndfileSource(std::unique_ptr<SndReader> reader, bool mono)
        : reader_(std::move(reader)), channels_(keptChannels(reader_->info().channels, mono)) {}
    int rate() const override { return reader_->info().samplerate; }
    int channels() const override { return channels_; }
    std::size_t read(float* out, std::size_t frames) override {
        const int inChannels = reader_->info().channels;
        // With no channels to fold, libsndfile decodes straight into the caller's buffer.
        if (inChannels == channels_) {
            const sf_count_t n = sf_readf_float(reader_->handle(), out, static_cast<sf_count_t>(frames));
            return n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        std::size_t done = 0;
        while (done < frames) {
            // Folding goes through scratch_ in blocks: 2500 frames are read as 1024, 1024 and 452.
            const std::size_t want = std::min<std::size_t>(frames - done, BlockFrames);
            scratch_.resize(want * static_cast<std::size_t>(inChannels));
            const sf_count_t n = sf_readf_float(reader_->handle(), scratch_.data(), static_cast<sf_count_t>(want));
            if (n <= 0) break;
            foldChannels(scratch_.data(), inChannels, out + done * static_cast<std::size_t>(channels_), channels_,
                         static_cast<std::size_t>(n));
            done += static_cast<std::size_t>(n);
            // A short block means the sound has ended, so another read is not tried.
            if (static_cast<std::size_t>(n) < want) break;
        }
        return done;
    }
    bool rewind() override { return sf_seek(reader_->handle(), 0, SEEK_SET) == 0; }
    std::int64_t lengthFrames() const override { return reader_->info().frames; }

  private:
    static constexpr std::size_t BlockFrames = 1024;
    std::unique_ptr<SndReader> reader_;
    int channels_;
    std::vector<float> scratch_;
};

// With a null owner the caller must keep the bytes alive for as long as the reader exists.
std::unique_ptr<SndReader> openReader(SharedBytes owned, std::span<const std::uint8_t> bytes) {
    auto file = std::make_unique<MemoryFile>();
    file->owned = std::move(owned);
    file->bytes = bytes;
    auto reader = std::make_unique<SndReader>(std::move(file));
    if (!reader->ok()) return nullptr;
    return reader;
}

}  // namespace

std::unique_ptr<AudioSource> openSndfileStream(SharedBytes bytes, bool mono) {
    if (!bytes) return nullptr;
    // The view is taken before the move, which leaves bytes empty; the array itself stays where it
    // is.
    const std::span<const std::uint8_t> view(*bytes);
    auto reader = openReader(std::move(bytes), view);
    if (!reader) return nullptr;
    return std::make_unique<SndfileSource>(std::move(reader), mono);
}

std::optional<PcmSample> decodeSndfileSample(std::span<const std::uint8_t> bytes, bool mono) {
    auto reader = openReader(nullptr, bytes);
    if (!reader) return std::nullopt;
    SndfileSource source(std::move(reader), mono);
    PcmSample pcm;
    pcm.rate = source.rate();
    pcm.channels = source.channels();
    const std::size_t width = static_cast<std::size_t>(pcm.channels);
    // The header's frame count is not trusted for the allocation: the PCM grows block by block.
    constexpr std::size_t BlockFrames = 4096;
    std::vector<float> block(BlockFrames * width);
    for (;;) {
        const std::size_t n = source.read(block.data(), BlockFrames);
        const std::size_t total = pcm.frames.size() + n * width;
        // Checked before the samples are added, so a sound over the limit gives nothing instead of
        // a cut-off sample.
        if (total * sizeof(std::int16_t) > MaxPcmBytes) return std::nullopt;
        reserveWithin(pcm.frames, total, MaxPcmBytes / sizeof(std::int16_t));
        for (std::size_t i = 0; i < n * width; ++i) pcm.frames.push_back(floatToPcm(block[i]));
        // A sound of exactly 8192 frames takes three reads, 4096, 4096 and 0; only the short one
        // ends the loop.
        if (n < BlockFrames) break;
    }
    return pcm;
}

}  // namespace yeb::audio
