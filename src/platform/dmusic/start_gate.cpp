// The start gate: a shut flag and a condition that the performance's stop request also wakes.
#include "platform/dmusic/start_gate.h"

#include <chrono>

namespace platform::dmusic {

void StartGate::Open()
{
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

bool StartGate::Pass(const StopRequest& stop)
{
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_ || stop.Requested(); });
    return open_;
}

void StartGate::Interrupt()
{
    // Under the lock, so a start between its look at the request and its wait still hears it.
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

bool StartGate::WaitUntilReached(double seconds)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return reached_; });
}

} // namespace platform::dmusic
