// What the DirectMusic test hooks chose, and the live-object count.
#include "platform/dmusic/test_state.h"

#include <atomic>

namespace platform::dmusic {
namespace {

std::atomic<int> liveObjects{0};

} // namespace

DirectMusicTestState& TestState()
{
    static DirectMusicTestState state;
    return state;
}

LiveObject::LiveObject()
{
    ++liveObjects;
}

LiveObject::~LiveObject()
{
    --liveObjects;
}

int LiveObjectCount()
{
    return liveObjects;
}

} // namespace platform::dmusic
