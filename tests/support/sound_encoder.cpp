// The encoded fixtures: made by the codec libraries themselves, since their formats are not ours to lay out.
#include <sndfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "support/sound_writer.h"

namespace yeb::test {

namespace {

// The one file behind the callbacks of both libraries. The single cursor serves reads, writes and
// seeks, and stays between 0 and bytes.size(): seekIn clamps it, sfRead stops at the end and
// writeAt grows the file before moving on.
struct GrowingFile {
    SoundBytes bytes;
    std::int64_t position = 0;
};

// Overwrites what lies at the cursor and grows the file only past its end, so a header patched
// after seeking back keeps the data behind it: with 100 bytes and the cursor at 4, writing 4 bytes
// leaves 100 bytes and the cursor at 8.
void writeAt(GrowingFile& file, const void* data, std::size_t count) {
    const auto end = static_cast<std::size_t>(file.position) + count;
    if (file.bytes.size() < end) file.bytes.resize(end);
    std::memcpy(file.bytes.data() + file.position, data, count);
    file.position = static_cast<std::int64_t>(end);
}

// A whence other than SEEK_CUR and SEEK_END counts from the start. Targets outside the file are
// clamped, so in a file of 100 bytes SEEK_END with offset 10 gives 100, and a later write leaves
// no gap.
std::int64_t seekIn(GrowingFile& file, std::int64_t offset, int whence) {
    const auto size = static_cast<std::int64_t>(file.bytes.size());
    file.position = std::clamp<std::int64_t>((whence == SEEK_CUR   ? file.position
                                              : whence == SEEK_END ? size
                                                                   : 0) +
                                                 offset,
                                             0, size);
    return file.position;
}

sf_count_t sfLength(void* user) {
    return static_cast<sf_count_t>(static_cast<GrowingFile*>(user)->bytes.size());
}
sf_count_t sfSeek(sf_count_t offset, int whence, void* user) {
    return seekIn(*static_cast<GrowingFile*>(user), offset, whence);
}
sf_count_t sfRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<GrowingFile*>(user);
    // Cuts the read to what is left; at the end that is 0, which libsndfile takes as the end of
    // the file.
    const auto n = std::min<sf_count_t>(count, static_cast<sf_count_t>(file->bytes.size()) - file->position);
    std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}
sf_count_t sfWrite(const void* data, sf_count_t count, void* user) {
    writeAt(*static_cast<GrowingFile*>(user), data, static_cast<std::size_t>(count));
    return count;
}
sf_count_t sfTell(void* user) {
    return static_cast<GrowingFile*>(user)->position;
}

int avWrite(void* user, std::uint8_t* data, int count) {
    writeAt(*static_cast<GrowingFile*>(user), data, static_cast<std::size_t>(count));
    return count;
}
std::int64_t avSeek(void* user, std::int64_t offset, int whence) {
    auto* file = static_cast<GrowingFile*>(user);
    // AVSEEK_SIZE asks for the file's size and must leave the cursor alone. AVSEEK_FORCE is a flag
    // added to whence, so it is masked off below before seekIn compares the value.
    if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(file->bytes.size());
    return seekIn(*file, offset, whence & ~AVSEEK_FORCE);
}

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

}  // namespace

SoundBytes encodeOgg(int rate, int channels, const std::vector<std::int16_t>& frames) {
    GrowingFile file;
    // The callbacks stand in the order of SF_VIRTUAL_IO's fields: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{sfLength, sfSeek, sfRead, sfWrite, sfTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    check(sound != nullptr, "libsndfile cannot write OGG");
    // The call counts frames, not values: 88200 interleaved values in stereo are 44100 frames.
    sf_writef_short(sound, frames.data(), static_cast<sf_count_t>(frames.size() / static_cast<std::size_t>(channels)));
    // Closing writes out what the encoder still holds, so it must come before the bytes are
    // returned.
    sf_close(sound);
    return file.bytes;
}

SoundBytes encodeWma(int rate, int channels, const std::vector<std::int16_t>& frames) {
    GrowingFile file;
    AVFormatContext* format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "asf", nullptr) >= 0, "no ASF muxer");
    constexpr int IoBlock = 4096;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBlock));
    // The buffer comes from av_malloc because FFmpeg may free and replace it. The 1 opens the
    // context for writing, and avSeek lets the muxer return to its header.
    format->pb = avio_alloc_context(buffer, IoBlock, 1, &file, nullptr, avWrite, avSeek);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    check(encoder != nullptr, "no wmav2 encoder");
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->sample_rate = rate;
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&codec->ch_layout, channels);
    codec->bit_rate = 128000;
    codec->time_base = AVRational{1, rate};
    // Has to be set before avcodec_open2, so that the encoder puts its setup data in extradata for
    // the stream parameters copied below.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec, encoder, nullptr) >= 0, "wmav2 does not open");
    AVStream* stream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    check(avformat_write_header(format, nullptr) >= 0, "ASF header");

    AVPacket* packet = av_packet_alloc();
    // Receives until the encoder wants more input or, after the flush, has ended. Writing the
    // header may have changed the stream's time base, so times are rescaled: at 44100 Hz, time
    // 44100 becomes 1000 in a stream that counts milliseconds.
    const auto drain = [&] {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    AVFrame* frame = av_frame_alloc();
    const std::size_t total = frames.size() / static_cast<std::size_t>(channels);
    // The encoder sets its frame size when it opens. The last block is filled up with silence:
    // 5000 frames in blocks of 2048 make three, the third with 904 real frames and 1144 of zeros.
    const std::size_t block = static_cast<std::size_t>(codec->frame_size);
    for (std::size_t at = 0; at < total; at += block) {
        frame->nb_samples = static_cast<int>(block);
        frame->format = codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int c = 0; c < channels; ++c) {
            // AV_SAMPLE_FMT_FLTP keeps each channel in a plane of its own, so the interleaved
            // values are separated here.
            auto* plane = reinterpret_cast<float*>(frame->data[c]);
            for (std::size_t i = 0; i < block; ++i) {
                const std::size_t f = at + i;
                plane[i] = f < total
                               ? frames[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] / 32768.0f
                               : 0.0f;
            }
        }
        frame->pts = static_cast<std::int64_t>(at);
        avcodec_send_frame(codec, frame);
        // Unreferencing also resets the frame's fields, which is why the loop sets size, format
        // and layout again for each block.
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that the input is over; the drain after it collects the
    // packets held back, which must be written before the trailer.
    avcodec_send_frame(codec, nullptr);
    drain();
    av_write_trailer(format);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // avio_context_free leaves the buffer to its caller. It is freed through the context because
    // the library may have replaced the one first allocated.
    av_freep(&format->pb->buffer);
    avio_context_free(&format->pb);
    avformat_free_context(format);
    return file.bytes;
}

}  // namespace yeb::test
