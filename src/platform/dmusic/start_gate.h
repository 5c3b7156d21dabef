// A test's hold on a performance's start: the start waits at one step until the test opens
// the gate or the performance closes down.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::dmusic {

enum class StartStep {
    BeforeSoundFont, // nothing made yet
    BeforeReady,     // synthesiser and output made; the downloaded presets not yet pinned
};

// Asked of a start to give up at its next step.
class StopRequest {
  public:
    bool Requested() const { return requested_.load(std::memory_order_acquire); }
    void Request() { requested_.store(true, std::memory_order_release); }

  private:
    std::atomic<bool> requested_{false};
};

class StartGate {
  public:
    explicit StartGate(StartStep step) : step_(step) {}

    StartStep Step() const { return step_; }
    void Open();
    // Waits while the gate is shut; false when `stop` came first.
    bool Pass(const StopRequest& stop);
    // Wakes a start waiting at the gate to look at its stop request again.
    void Interrupt();
    // Whether a start waits at the gate, or waited there, within `seconds`.
    bool WaitUntilReached(double seconds);

  private:
    const StartStep step_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool reached_ = false;
};

// The start's thread, with the one stop request it checks, stopped and joined when it goes.
// A thread and a flag of our own rather than std::jthread, which not every standard library
// has yet; the gate a start may wait at is woken by the stop.
class StartThread {
  public:
    StartThread() = default;
    ~StartThread() { StopAndJoin(); }
    StartThread(const StartThread&) = delete;
    StartThread& operator=(const StartThread&) = delete;

    // Runs body(stop) on a new thread; `gate` (may be null) is the one it may wait at.
    template <typename Body> void Run(std::shared_ptr<StartGate> gate, Body body)
    {
        StopAndJoin();
        stop_ = std::make_unique<StopRequest>();
        gate_ = std::move(gate);
        thread_ = std::thread([stop = stop_.get(), body = std::move(body)]() mutable { body(*stop); });
    }
    bool Joinable() const { return thread_.joinable(); }
    void StopAndJoin()
    {
        if (!thread_.joinable())
            return;
        stop_->Request();
        if (gate_)
            gate_->Interrupt();
        thread_.join();
    }

  private:
    std::unique_ptr<StopRequest> stop_;
    std::shared_ptr<StartGate> gate_;
    std::thread thread_;
};

} // namespace platform::dmusic
