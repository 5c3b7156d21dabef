// The fuzz targets' one check: a broken promise stops the run where libFuzzer sees it as a
// crash, with the input that broke it.
#pragma once

inline void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}
