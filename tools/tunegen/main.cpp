// The tune tool: writes the title tune as a standard MIDI file to the path given.
#include "title_tune.h"

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tunegen OUT.mid\n");
        return 2;
    }
    try {
        const tunegen::Bytes tune = tunegen::BuildTitleTune();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(tune.data()), std::streamsize(tune.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "tunegen: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tunegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
