/*
 * Wraps a libopenmpt module as a source, rendered straight to floats at the chosen rate.
 * openModule turns away empty input and rates outside 8000 to 192000 before parsing, then sets up
 * repeating, so read needs no loop handling of its own.
 */
#include "platform/audio/module_source.h"

#include <libopenmpt/libopenmpt.h>

namespace yeb::audio {

namespace {

class ModuleSource final : public AudioSource {
  public:
    ModuleSource(openmpt_module* module, int rate, bool mono) : module_(module), rate_(rate), mono_(mono) {}
    // The source is the module's sole owner, which is why copying is deleted: a copy would destroy
    // it twice.
    ~ModuleSource() override { openmpt_module_destroy(module_); }
    ModuleSource(const ModuleSource&) = delete;
    ModuleSource& operator=(const ModuleSource&) = delete;

    int rate() const override { return rate_; }
    int channels() const override { return mono_ ? 1 : 2; }
    std::size_t read(float* out, std::size_t frames) override {
        // Both calls count frames, not values, and return 0 once the module has ended.
        return mono_ ? openmpt_module_read_float_mono(module_, rate_, frames, out)
                     : openmpt_module_read_interleaved_float_stereo(module_, rate_, frames, out);
    }
    bool rewind() override {
        openmpt_module_set_position_seconds(module_, 0.0);
        return true;
    }

  private:
    openmpt_module* module_;
    int rate_;
    bool mono_;
};

}  // namespace

std::unique_ptr<AudioSource> openModule(std::span<const std::uint8_t> bytes, int rate, bool mono, bool loop) {
    if (bytes.empty() || rate < 8000 || rate > 192000) return nullptr;
    int error = 0;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    if (!module) return nullptr;
    openmpt_module_ctl_set_integer(module, "dither", 0);
    // -1 repeats without end, 0 plays the module once.
    openmpt_module_set_repeat_count(module, loop ? -1 : 0);
    return std::make_unique<ModuleSource>(module, rate, mono);
}

}  // namespace yeb::audio
