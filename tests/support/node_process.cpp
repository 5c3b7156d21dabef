// The process id of a test program run under node: its own, as natively. Emscripten's C
// library answers 42 for every program, so the scratch files the tests name after it would be
// shared by the programs that ctest runs side by side.
#include <emscripten.h>
#include <unistd.h>

// clang-format off
EM_JS(int, OrvoNodeProcessId, (), {
    return process.pid;
});
// clang-format on

extern "C" pid_t getpid(void)
{
    return OrvoNodeProcessId();
}
