/*
 * Plays the WMA audio of an ASF file held in memory, using FFmpeg for the container, the decoding
 * and the conversion to interleaved floats. openWma builds a WmaSource and calls open once, and
 * the source is handed out only if that succeeds. After that, read copies from pending_ and calls
 * decodeMore whenever it runs dry; decodeMore feeds packets to the decoder until a frame comes out
 * and convertFrame turns it into floats. The demuxer gets its bytes through readMemory and
 * seekMemory, which share the position in input_.
 */
#include "platform/audio/wma_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace yeb::audio {

namespace {

// The same four codecs are named in open's codec whitelist; a codec has to be in both places to be
// played.
bool isWmaCodec(AVCodecID id) {
    return id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2 || id == AV_CODEC_ID_WMAPRO ||
           id == AV_CODEC_ID_WMALOSSLESS;
}

struct MemoryInput {
    SharedBytes bytes;
    std::int64_t position = 0;
};

int readMemory(void* user, std::uint8_t* out, int size) {
    auto* input = static_cast<MemoryInput*>(user);
    const std::int64_t left = static_cast<std::int64_t>(input->bytes->size()) - input->position;
    const int n = static_cast<int>(std::min<std::int64_t>(size, left));
    // FFmpeg expects AVERROR_EOF at the end of the input, not a count of 0.
    if (n <= 0) return AVERROR_EOF;
    std::memcpy(out, input->bytes->data() + input->position, static_cast<std::size_t>(n));
    input->position += n;
    return n;
}

std::int64_t seekMemory(void* user, std::int64_t offset, int whence) {
    auto* input = static_cast<MemoryInput*>(user);
    const std::int64_t size = static_cast<std::int64_t>(input->bytes->size());
    // AVSEEK_SIZE is a question about the length, not a seek, so the position stays put.
    if (whence & AVSEEK_SIZE) return size;
    // AVSEEK_FORCE may be combined with the origin and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;
    const std::int64_t base = whence == SEEK_CUR ? input->position : whence == SEEK_END ? size : 0;
    const std::int64_t target = base + offset;
    // A target outside the bytes is refused and leaves the position as it was; the end itself is
    // allowed, so left in readMemory cannot go negative.
    if (target < 0 || target > size) return -1;
    input->position = target;
    return target;
}

class WmaSource final : public AudioSource {
  public:
    explicit WmaSource(SharedBytes bytes, bool mono) : mono_(mono) { input_.bytes = std::move(bytes); }
    ~WmaSource() override {
        // Also runs after an open that stopped half way: the members not reached are still null,
        // which these calls accept.
        swr_free(&resampler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
        // With custom I/O, closing the format leaves io_ alone. The buffer is freed through io_
        // because FFmpeg may have replaced the one allocated in open.
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    // io_ holds the address of input_, so the object must stay where it was built; deleting the
    // copies rules out moves too.
    WmaSource(const WmaSource&) = delete;
    WmaSource& operator=(const WmaSource&) = delete;

    bool open() {
        constexpr int IoBlock = 4096;
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBlock));
        if (!buffer) return false;
        io_ = avio_alloc_context(buffer, IoBlock, 0, &input_, readMemory, nullptr, seekMemory);
        if (!io_) {
            // Until the I/O context exists, nothing else owns the buffer.
            av_free(buffer);
            return false;
        }
        format_ = avformat_alloc_context();
        if (!format_) return false;
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", "asf", 0);
        av_dict_set(&options, "protocol_whitelist", "", 0);
        av_dict_set(&options, "codec_whitelist", "wmav1,wmav2,wmapro,wmalossless", 0);
        // There is no file name to open: the bytes come from pb, and the demuxer is named instead
        // of being probed for.
        const int opened = avformat_open_input(&format_, nullptr, av_find_input_format("asf"), &options);
        // FFmpeg leaves the options it did not use in the dictionary, which remains ours to free
        // whether or not opening worked.
        av_dict_free(&options);
        if (opened < 0) return false;  // avformat_open_input freed the context
        if (avformat_find_stream_info(format_, nullptr) < 0) return false;
        // Takes the first WMA audio stream and passes over video and audio in other codecs.
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            const AVCodecParameters* parameters = format_->streams[i]->codecpar;
            if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && isWmaCodec(parameters->codec_id)) {
                stream_ = static_cast<int>(i);
                break;
            }
        }
        if (stream_ < 0) return false;
        const AVCodecParameters* parameters = format_->streams[stream_]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        if (!decoder) return false;
        codec_ = avcodec_alloc_context3(decoder);
        if (!codec_ || avcodec_parameters_to_context(codec_, parameters) < 0) return false;
        if (avcodec_open2(codec_, decoder, nullptr) < 0) return false;
        const int inChannels = codec_->ch_layout.nb_channels;
        if (codec_->sample_rate < 1000 || codec_->sample_rate > 192000 || inChannels < 1) return false;
        channels_ = keptChannels(inChannels, mono_);
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, channels_);
        // The rate is the same on both sides, so only the sample format and the channel count
        // change; the output is packed float, as read needs it.
        if (swr_alloc_set_opts2(&resampler_, &outLayout, AV_SAMPLE_FMT_FLT, codec_->sample_rate, &codec_->ch_layout,
                                codec_->sample_fmt, codec_->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler_) < 0)
            return false;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        return frame_ && packet_;
    }

    int rate() const override { return codec_->sample_rate; }
    int channels() const override { return channels_; }
    std::size_t read(float* out, std::size_t frames) override {
        std::size_t done = 0;
        while (done < frames) {
            if (pendingAt_ < pending_.size()) {
                const std::size_t width = static_cast<std::size_t>(channels_);
                // Counts whole frames: with 2048 stereo frames pending and 500 asked for, 500 are
                // copied and the other 1548 wait for the next call.
                const std::size_t n = std::min(frames - done, (pending_.size() - pendingAt_) / width);
                std::copy_n(pending_.data() + pendingAt_, n * width, out + done * width);
                pendingAt_ += n * width;
                done += n;
                continue;
            }
            // A true result may still leave pending_ empty, in which case the loop simply asks
            // again.
            if (!decodeMore()) break;
        }
        return done;
    }
    bool rewind() override {
        if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
        // After draining, the decoder takes no more packets until it is flushed; the flush also
        // drops what it kept from the old position.
        avcodec_flush_buffers(codec_);
        pending_.clear();
        pendingAt_ = 0;
        finished_ = false;
        return true;
    }

  private:
    // Decodes the next frame into pending_; false at the end or on a fault, which ends the sound.
    bool decodeMore() {
        // Drops whatever is pending, so it may be called only when read has used it up.
        pending_.clear();
        pendingAt_ = 0;
        while (!finished_) {
            // The decoder is asked for a frame before it is given a packet, since one packet can
            // yield several frames; EAGAIN means it needs more input.
            const int received = avcodec_receive_frame(codec_, frame_);
            if (received == 0) return convertFrame();
            if (received != AVERROR(EAGAIN)) {
                finished_ = true;
                break;
            }
            const int got = av_read_frame(format_, packet_);
            // Any read failure counts as the end of the input. The loop then collects the frames
            // still held until the decoder reports something other than EAGAIN.
            if (got < 0) {
                avcodec_send_packet(codec_, nullptr);  // drain what the decoder still holds
                continue;
            }
            if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
            // Packets of other streams hold a reference as well, so each packet read is released
            // here.
            av_packet_unref(packet_);
        }
        return false;
    }
    bool convertFrame() {
        // This is an upper bound, used to size the buffer before the real count is known.
        const int capacity = swr_get_out_samples(resampler_, frame_->nb_samples);
        if (capacity <= 0) return true;
        pending_.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channels_));
        auto* target = reinterpret_cast<std::uint8_t*>(pending_.data());
        const int converted = swr_convert(resampler_, &target, capacity,
                                          const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples);
        av_frame_unref(frame_);
        // Trims to the frames really written: with room for 2080 stereo frames and 2048 converted,
        // 4160 floats become 4096. A failed conversion leaves none, and decoding goes on.
        pending_.resize(static_cast<std::size_t>(std::max(converted, 0)) * static_cast<std::size_t>(channels_));
        return true;
    }

    MemoryInput input_;
    bool mono_;
    int channels_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    bool finished_ = false;
    std::vector<float> pending_;
    // Counts floats, not frames, and moves by whole frames, so it stays a multiple of channels_.
    std::size_t pendingAt_ = 0;
};

}  // namespace

std::unique_ptr<AudioSource> openWma(SharedBytes bytes, bool mono) {
    if (!bytes || bytes->empty()) return nullptr;
    // This level is global to FFmpeg in the process, not limited to this source.
    av_log_set_level(AV_LOG_QUIET);
    auto source = std::make_unique<WmaSource>(std::move(bytes), mono);
    if (!source->open()) return nullptr;
    return source;
}

}  // namespace yeb::audio
