// The world's way of making a DirectDraw call under the display's result rule.
#pragma once

#include "app/MainUnit.h"

// Makes the call again until the display's CheckResult accepts its result, and answers the
// last result so that the caller can tell a refused lock from a granted one.
template <typename Call> HRESULT RepeatUnderCheckResult(Call call)
{
    HRESULT result;
    do {
        result = call();
    } while (!Display->CheckResult(result));
    return result;
}
