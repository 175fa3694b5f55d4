#pragma once
// A session without a player, for tests and replays: a stepped clock, input played from a script, and the game
// kept as text. Its digest is the settings, the state as the last game run's frames ended and every message box
// shown; its trace a hash of the state at the head of every pass. Play ends after a given number of passes. The
// state's text, as long as the game's longest texts, is made only for what asks for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/platforms/headless_input.h"
#include "app/platforms/input_script.h"
#include "app/platforms/session_platform.h"

namespace yeb {

struct HeadlessOptions {
    InputScript input{};                             // none: the player never touches anything
    std::int64_t frames = -1;                        // loop passes before the game is asked to quit; -1 never
    std::uint32_t step = SteppedClock::DefaultStep;  // the clock's step per pass, unless the input sets another
    bool digest = true;                              // keep the digest; a run that writes none turns it off
    bool trace = false;                              // keep a hash of the state at the head of every pass
    // The passes at whose head the state's text and the frame drawn last are kept, for a test to check a run at
    // its milestones without replaying it to each.
    std::vector<std::int64_t> snapshotPasses{};
};

class HeadlessPlatform final : public SessionPlatform, private PassObserver {
  public:
    // Boxes go on to next, and are kept for the digest: a replay that shows another box differs.
    HeadlessPlatform(MessageBoxes& next, HeadlessOptions options);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Clock& clock() override { return clock_; }
    MessageBoxes& boxes() override { return boxes_; }
    PassObserver& open(Window& window, PlayedGame& game) override;
    void framesEnded(const PlayedGame& game) override;
    void playEnded(const PlayedGame& game) override;

    // Empty until play ended, and without HeadlessOptions::digest.
    const std::string& digest() const { return digest_; }
    // "<pass> <hash>" per pass when tracing.
    const std::vector<std::string>& trace() const { return trace_; }
    // One per snapshot pass the run reached, in pass order.
    const std::vector<SessionSnapshot>& snapshots() const { return snapshots_; }

  private:
    class KeptBoxes final : public MessageBoxes {
      public:
        explicit KeptBoxes(MessageBoxes& next) : next_(next) {}
        MessageAnswer show(const MessageBoxRequest& request) override;
        std::string lines;

      private:
        MessageBoxes& next_;
    };

    void beforePass(std::uint32_t pass) override;

    HeadlessOptions options_;
    KeptBoxes boxes_;
    SteppedClock clock_;
    PlayedGame* game_ = nullptr;
    std::unique_ptr<HeadlessInput> input_;
    std::string stateText_;
    std::string digest_;
    std::vector<std::string> trace_;
    std::vector<SessionSnapshot> snapshots_;
};

}  // namespace yeb
