// Platform-private: ending the program when its X display goes away.
#pragma once

namespace platform {

// On X11, makes a lost connection to the display (the server stopped, the session ended)
// end the program at once with status 1 and a line on standard error. Without this Xlib
// calls exit(), whose at-exit shutdown of SDL then waits on the dead connection forever.
// Does nothing on other video drivers or when Xlib is not loaded.
void EndProgramOnLostDisplay();

} // namespace platform
