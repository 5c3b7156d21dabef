// Found first on the engine's include path: only src/platform may use SDL2/SDL.h.
#error "the engine does not include SDL, SDL_ttf, fontconfig or FluidSynth; only src/platform does"
