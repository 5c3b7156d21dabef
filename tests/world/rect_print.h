// Rectangles printed as (left, top, right, bottom) in failure messages.
#pragma once

#include "platform/types.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
