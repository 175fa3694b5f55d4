/*
 * Records and steers a run from the head of each pass. beforePass notes the state first and queues
 * the pass's input last, so a trace line or snapshot shows the game before that input acts. open
 * must come before the first pass, as it sets the game and input pointers used there. The digest
 * is put together in two stages, in framesEnded and then playEnded.
 */
#include "app/platforms/headless_platform.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"

namespace yeb {
namespace {

// 64-bit FNV-1a: each byte is mixed in before the multiplication, so equal text gives the same
// hash in every run.
std::uint64_t hashText(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

MessageAnswer HeadlessPlatform::KeptBoxes::show(const MessageBoxRequest& request) {
    lines += "box caption=\"" + toUtf8(request.caption) + "\" text=\"" + toUtf8(request.text) + "\"\n";
    return next_.show(request);
}

// The clock reads its step from options_, which must therefore stay declared before clock_.
HeadlessPlatform::HeadlessPlatform(MessageBoxes& next, HeadlessOptions options)
    : options_(std::move(options)), boxes_(next), clock_(0, options_.step) {}

HeadlessPlatform::~HeadlessPlatform() = default;

PassObserver& HeadlessPlatform::open(Window& window, PlayedGame& game) {
    game_ = &game;
    input_ = std::make_unique<HeadlessInput>(options_.input, window, clock_, options_.step);
    return *this;
}

void HeadlessPlatform::beforePass(std::uint32_t pass) {
    if (options_.trace) {
        char line[48];
        std::snprintf(line, sizeof line, "%u %016llx", pass,
                      static_cast<unsigned long long>(hashText(game_->describeState())));
        trace_.emplace_back(line);
    }
    const auto& wanted = options_.snapshotPasses;
    if (std::find(wanted.begin(), wanted.end(), static_cast<std::int64_t>(pass)) != wanted.end()) {
        SessionSnapshot& kept = snapshots_.emplace_back(game_->snapshot());
        kept.pass = pass;
    }
    // With frames = 3 the request comes at the head of pass 3, after passes 0, 1 and 2, and is
    // repeated if further passes follow.
    if (options_.frames >= 0 && pass >= options_.frames) game_->requestQuit();
    input_->pushPass(pass);
}

void HeadlessPlatform::framesEnded(const PlayedGame& game) {
    // A restart overwrites the text, so the last run's state is the one kept.
    if (options_.digest) stateText_ = game.describeState();
}

void HeadlessPlatform::playEnded(const PlayedGame& game) {
    if (options_.digest) digest_ = game.describeSettings() + stateText_ + boxes_.lines;
}

}  // namespace yeb
