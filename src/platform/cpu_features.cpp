#include "platform/cpu_features.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> avx2Allowed{true};

bool ProcessorHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

} // namespace

bool HasAvx2()
{
    return avx2Allowed.load(std::memory_order_relaxed) && ProcessorHasAvx2();
}

void AllowAvx2(bool allowed)
{
    avx2Allowed.store(allowed, std::memory_order_relaxed);
}

} // namespace platform
