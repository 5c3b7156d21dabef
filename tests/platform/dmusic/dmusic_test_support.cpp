// Making performances, loaders and segments for the music tests, and measuring their output.
#include "platform/dmusic/dmusic_test_support.h"

#include <algorithm>
#include <cmath>

namespace dmusic_test {

// Builds the objects that music tests play and measures the sound they produce. Objects come from
// CoCreateInstance, so COM must already be started on the calling thread. A test usually takes a
// ready performance, loads MIDI bytes into a segment that is downloaded to it, renders some
// seconds and judges the samples by peak or RMS. Failures are recorded with EXPECT and don't stop
// the helper, so a caller may get a null pointer back.
ComPtr<IDirectMusicPerformance> DirectMusicTest::MakePerformance()
{
    void* made = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance, &made),
        S_OK);
    return ComPtr<IDirectMusicPerformance>::Adopt(static_cast<IDirectMusicPerformance*>(made));
}

ComPtr<IDirectMusicPerformance> DirectMusicTest::ReadyPerformance()
{
    ComPtr<IDirectMusicPerformance> performance = MakePerformance();
    if (!performance)
        return nullptr;
    // The order matters: a port can only be added to an initialised performance, and the wait
    // needs both.
    EXPECT_EQ(performance->Init(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(performance->AddPort(nullptr), S_OK);
    EXPECT_EQ(hooks::WaitForStart(performance.Get(), kStartSeconds), hooks::StartState::Ready);
    return performance;
}

ComPtr<IDirectMusicLoader> DirectMusicTest::MakeLoader()
{
    void* made = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader, &made), S_OK);
    return ComPtr<IDirectMusicLoader>::Adopt(static_cast<IDirectMusicLoader*>(made));
}

DMUS_OBJECTDESC MemoryDescription(const midi_bytes::Bytes& bytes)
{
    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(description);
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
    description.guidClass = CLSID_DirectMusicSegment;
    // Only the address is stored, so bytes must outlive every use of the description.
    description.pbMemData = bytes.data();
    description.llMemLength = std::int64_t(bytes.size());
    return description;
}

ComPtr<IDirectMusicSegment> DirectMusicTest::LoadFromMemory(IDirectMusicLoader* loader, const midi_bytes::Bytes& bytes)
{
    DMUS_OBJECTDESC description = MemoryDescription(bytes);
    void* object = nullptr;
    EXPECT_EQ(loader->GetObject(&description, IID_IDirectMusicSegment, &object), S_OK);
    return ComPtr<IDirectMusicSegment>::Adopt(static_cast<IDirectMusicSegment*>(object));
}

ComPtr<IDirectMusicSegment> DirectMusicTest::PlayableSegment(IDirectMusicPerformance* performance,
                                                             const midi_bytes::Bytes& bytes)
{
    // The loader is a temporary, released when this statement ends, so the segment has to manage
    // without it.
    ComPtr<IDirectMusicSegment> segment = LoadFromMemory(MakeLoader().Get(), bytes);
    if (segment) {
        EXPECT_EQ(segment->SetParam(GUID_Download, 0xFFFFFFFF, 0, 0, performance), S_OK);
    }
    return segment;
}

std::vector<float> RenderSeconds(IDirectMusicPerformance* performance, double seconds)
{
    // The conversion cuts any fraction of a sample.
    return hooks::RenderCaptured(performance, int(seconds * hooks::SampleRate()));
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

double Rms(const std::vector<float>& samples)
{
    // Avoids dividing zero by zero. Otherwise 0.6 and -0.8 give squares adding to 1, a mean of 0.5
    // and a result near 0.707.
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

} // namespace dmusic_test
