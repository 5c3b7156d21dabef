// The one look at the main form that the world needs, answered where the form is known.
#include "app/ShellGlobals.h"

#include "app/MainUnit.h"

POINT BasicPosition()
{
    if (!Basic)
        return {0, 0};
    return {Basic->Left(), Basic->Top()};
}
