// The start gate: a shut flag and a condition that the performance's stop request also wakes.
#include "platform/dmusic/start_gate.h"

#include <chrono>
#include <utility>

namespace platform::dmusic {

void StartGate::Open()
{
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

bool StartGate::Pass(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    return changed_.wait(lock, std::move(stop), [this] { return open_; });
}

bool StartGate::WaitUntilReached(double seconds)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return reached_; });
}

} // namespace platform::dmusic
