// A test's hold on a performance's start: the start waits at one step until the test opens
// the gate or the performance closes down.
#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace platform::dmusic {

enum class StartStep {
    BeforeSoundFont, // nothing made yet
    BeforeReady,     // synthesiser and output made; the downloaded presets not yet pinned
};

class StartGate {
  public:
    explicit StartGate(StartStep step) : step_(step) {}

    StartStep Step() const { return step_; }
    void Open();
    // Waits while the gate is shut; false when `stop` came first.
    bool Pass(std::stop_token stop);
    // Whether a start waits at the gate, or waited there, within `seconds`.
    bool WaitUntilReached(double seconds);

  private:
    const StartStep step_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool open_ = false;
    bool reached_ = false;
};

} // namespace platform::dmusic
