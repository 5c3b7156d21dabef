// Platform-private side of the DirectMusic test hooks: what tests chose, and the count of
// live DirectMusic objects.
#pragma once

#include "platform/dmusic/start_gate.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::dmusic {

struct DirectMusicTestState {
    std::optional<std::string> soundFont; // empty optional: the normal lookup
    bool captureOutput = false;           // render on request instead of through SDL audio
    bool audioOutputUnavailable = false;  // as on a machine without sound
    std::shared_ptr<StartGate> startGate; // performances started from now on wait at it
};
DirectMusicTestState& TestState();

// Every performance, loader, segment, segment state and DirectMusic object holds one, so
// tests can see that references were all given back.
class LiveObject {
  public:
    LiveObject();
    ~LiveObject();
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
};
int LiveObjectCount();

// Successful CoInitialize calls not yet undone on the calling thread.
int ComDepth();

} // namespace platform::dmusic
