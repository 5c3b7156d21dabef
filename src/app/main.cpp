// Program entry.
#include "app/MainUnit.h"

int main()
{
    SetDefaultDisplaySettings();
    return RunProgram();
}
