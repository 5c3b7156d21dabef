// artgen: writes the tile sheets and background picture, or a preview of a sample town.
#include "artgen.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--preview") {
            artgen::WritePreview(argv[2]);
            return 0;
        }
        if (argc != 2 || argv[1][0] == '-') {
            std::fprintf(stderr, "usage: %s <outdir> | --preview <file.bmp>\n", argv[0]);
            return 2;
        }
        artgen::WriteAssets(argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
