// mapgen: writes the town map, or pictures of it.
#include "map_writer.h"
#include "parola.h"
#include "picture_export.h"
#include "preview.h"
#include "world/ScreenLayout.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Returns 2 for main to pass on as the exit status, apart from the 1 used for failures.
int Usage(const char* self)
{
    std::fprintf(stderr,
                 "usage: %s <map.HMp>...            write the town map to each file\n"
                 "       %s --preview <file.png>    the whole town at half size\n"
                 "       %s --view <x> <y> <file.png>  the screen the game shows at view origin (x, y)\n"
                 "       %s --view <file.png>       the first screen of the game\n",
                 self, self, self, self);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Failures such as WriteMapFile's std::runtime_error end up in the handler below, which prints
    // the message and exits with 1.
    try {
        if (argc < 2)
            return Usage(argv[0]);
        const std::string first = argv[1];
        // Options match only with their exact argument count; otherwise they fall through to the
        // '-' test further down and print the usage.
        if (first == "--preview" && argc == 3) {
            orvo_image::WritePng(argv[2], artgen::ToRgba(mapgen::RenderOverview(mapgen::BuildParola())));
            return 0;
        }
        if (first == "--view" && argc == 3) {
            orvo_image::WritePng(argv[2],
                                 artgen::ToRgba(mapgen::RenderView(mapgen::BuildParola(), kViewStartX, kViewStartY)));
            return 0;
        }
        // Five arguments carry an explicit origin, while the three-argument form above uses the
        // game's starting view.
        if (first == "--view" && argc == 5) {
            const int x = std::atoi(argv[2]);
            const int y = std::atoi(argv[3]);
            orvo_image::WritePng(argv[4], artgen::ToRgba(mapgen::RenderView(mapgen::BuildParola(), x, y)));
            return 0;
        }
        // Only the first argument is tested, so a leading '-' in later ones is taken as part of a
        // file name.
        if (first[0] == '-')
            return Usage(argv[0]);
        // Built once, so each file gets the same map. A failed write stops the loop, leaving the
        // files before it written.
        const mapgen::TTownGrid town = mapgen::BuildParola();
        for (int i = 1; i < argc; ++i)
            mapgen::WriteMapFile(argv[i], town);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mapgen: %s\n", e.what());
        return 1;
    }
}
