// The shell's globals: the main form and the long-lived objects it creates, named for the
// world and the actors without showing them the form class.
#pragma once

#include "platform/types.h"

#include <memory>

class TBasic;
class TDirectMusic;
class TGxDirect3D;
class TGxDirectDraw;
class TMainSystem;
struct TDisplaySettings;

// Each holder includes the header of the type it uses.
extern TBasic* Basic;
extern TDisplaySettings DisplaySettings;
extern std::unique_ptr<TGxDirectDraw> Display;
extern std::unique_ptr<TGxDirect3D> Effects3D;
extern std::unique_ptr<TDirectMusic> Music;
extern std::unique_ptr<TMainSystem> MainSystem;

// Basic's Left and Top on the screen: what the world needs of the form to present into its
// window. (0, 0) while there is no form.
POINT BasicPosition();
