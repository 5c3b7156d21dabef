// Found first on the engine's include path: only src/platform may talk to the X server.
#error "the engine does not include Xlib; only src/platform does"
