// libFuzzer target: outside bytes through the recording reader. Whatever it accepts must
// write out and read back the same, and hold as many frames as its runs say.
#include "app/ReplayFile.h"
#include "require.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TRecording recording;
    std::string problem;
    if (!DecodeRecording({data, size}, recording, problem)) {
        Require(!problem.empty() && problem.rfind("byte ", 0) == 0);
        return 0;
    }
    Require(recording.FrameCount() >= 1 && recording.FrameCount() <= kMostRecordedFrames);
    Require(recording.Runs.size() <= recording.FrameCount());
    std::uint32_t previous = 0;
    for (const TReplayEvent& event : recording.Events) {
        Require(event.Frame >= 1 && event.Frame >= previous && event.Frame <= recording.FrameCount());
        previous = event.Frame;
    }
    // The writer uses the shortest form of every number, so only a second trip is exact.
    const std::vector<std::uint8_t> written = EncodeRecording(recording);
    TRecording again;
    Require(DecodeRecording(written, again, problem));
    Require(again == recording);
    Require(EncodeRecording(again) == written);
    return 0;
}
