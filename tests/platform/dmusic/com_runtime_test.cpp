// COM start-up per thread and object creation by class and interface id.
#include "platform/dmusic/dmusic_test_support.h"

#include <thread>

namespace dmusic_test {
namespace {

// Each case runs on a thread of its own, where COM has not been started.
template <typename Body> void OnFreshThread(Body body)
{
    std::thread thread(body);
    // Joining at once makes the call synchronous, so a body may refer to the caller's locals and
    // its checks are done before the test ends.
    thread.join();
}

TEST(ComStartUp, CountsPerThread)
{
    OnFreshThread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        // S_FALSE is still a success and counts, so two CoUninitialize calls are needed below to
        // get back to zero.
        EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
        EXPECT_EQ(hooks::ComDepth(), 2);
        OnFreshThread([] { EXPECT_EQ(CoInitialize(nullptr), S_OK) << "another thread starts on its own"; });
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(hooks::ComDepth(), 0);
        CoUninitialize(); // one too many does no harm
        // S_OK and not S_FALSE shows that the surplus call left the count at zero.
        EXPECT_EQ(CoInitialize(nullptr), S_OK) << "started again after it was ended";
        CoUninitialize();
        int reserved = 0;
        // The reserved argument must be null. A refused start isn't counted, so no CoUninitialize
        // follows it.
        EXPECT_EQ(CoInitialize(&reserved), E_INVALIDARG);
        EXPECT_EQ(hooks::ComDepth(), 0);
    });
}

TEST(ComStartUp, CreatesObjectsOnlyWhenStarted)
{
    OnFreshThread([] {
        // Pointing the variable at itself gives it a non-null value, so the check below can tell
        // that the failed call cleared it.
        void* object = &object;
        EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader, &object),
                  CO_E_NOTINITIALIZED);
        EXPECT_EQ(object, nullptr);
    });
}

class ComCreation : public CapturedMusicTest {
  protected:
    // Starts COM on the test's own thread before the body runs; without it each creation would
    // answer CO_E_NOTINITIALIZED.
    ComCreation() { EXPECT_EQ(CoInitialize(nullptr), S_OK); }
};

TEST_F(ComCreation, MakesThePerformanceAndTheLoaderByClassAndInterface)
{
    struct Case {
        const char* name;
        const CLSID& classId;
        const IID& interfaceId;
        DWORD context;
        bool withOuter;
        HRESULT expected;
    };
    // Each refused row differs from the accepted loader row in one respect. The unregistered class
    // is an interface id used as a class id: a well-formed id that names no class.
    const Case cases[] = {
        {"performance", CLSID_DirectMusicPerformance, IID_IDirectMusicPerformance, CLSCTX_INPROC, false, S_OK},
        {"loader", CLSID_DirectMusicLoader, IID_IDirectMusicLoader, CLSCTX_INPROC, false, S_OK},
        {"in-process server alone", CLSID_DirectMusicLoader, IID_IDirectMusicLoader, CLSCTX_INPROC_SERVER, false, S_OK},
        {"loader asked for the performance interface", CLSID_DirectMusicLoader, IID_IDirectMusicPerformance,
         CLSCTX_INPROC, false, E_NOINTERFACE},
        {"a class nobody registered", IID_IDirectMusicLoader, IID_IDirectMusicLoader, CLSCTX_INPROC, false,
         REGDB_E_CLASSNOTREG},
        {"no in-process server asked for", CLSID_DirectMusicLoader, IID_IDirectMusicLoader, CLSCTX_INPROC_HANDLER,
         false, REGDB_E_CLASSNOTREG},
        {"aggregation", CLSID_DirectMusicLoader, IID_IDirectMusicLoader, CLSCTX_INPROC, true, CLASS_E_NOAGGREGATION},
    };
    // Made before the loop takes its counts, so this extra loader is in both the before and after
    // figures and doesn't disturb them.
    ComPtr<IDirectMusicLoader> outer;
    {
        void* made = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader, &made),
                  S_OK);
        outer = ComPtr<IDirectMusicLoader>::Adopt(static_cast<IDirectMusicLoader*>(made));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int liveBefore = hooks::LiveObjectCount();
        void* object = &object;
        HRESULT result =
            CoCreateInstance(c.classId, c.withOuter ? outer.Get() : nullptr, c.context, c.interfaceId, &object);
        EXPECT_EQ(result, c.expected);
        if (result != S_OK) {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(hooks::LiveObjectCount(), liveBefore) << "a refused object was left alive";
            continue;
        }
        auto made = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object));
        EXPECT_EQ(hooks::LiveObjectCount(), liveBefore + 1);
        void* again = nullptr;
        EXPECT_EQ(made->QueryInterface(c.interfaceId, &again), S_OK)
            << "the object answers the interface it was made for";
        // QueryInterface added a second reference. The unnamed ComPtr releases it at the end of
        // this statement, so clearing made next drops the last one and the object must go.
        ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(again));
        made = nullptr;
        EXPECT_EQ(hooks::LiveObjectCount(), liveBefore) << "the one reference handed out owned the object";
    }
}

} // namespace
} // namespace dmusic_test
