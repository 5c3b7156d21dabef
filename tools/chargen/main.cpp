// The character tool: writes the archive "Byul.Dat" (to each path given) or a preview sheet.
#include "contact_sheet.h"
#include "image_sets.h"
#include "picture_export.h"

#include <cstdio>
#include <exception>
#include <string>

// Picks the mode from the first argument: "--preview" renders a contact sheet to one file,
// anything else is taken as an archive path. The exit code is 2 for wrong usage, 1 for an
// exception and 0 for success.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: chargen ARCHIVE [COPY...]\n       chargen --preview SHEET.png|SHEET.bmp\n");
        return 2;
    }
    try {
        if (std::string(argv[1]) == "--preview") {
            if (argc != 3) {
                std::fprintf(stderr, "chargen: --preview takes one file name\n");
                return 2;
            }
            chargen::WritePicture(argv[2], chargen::BuildContactSheet(chargen::BuildArchiveEntries()));
            return 0;
        }
        // Built once before the first write, so a failure while rendering leaves the target files
        // untouched.
        const std::vector<std::uint8_t> archive = chargen::BuildArchive();
        for (int i = 1; i < argc; ++i)
            orvo_image::WriteFileAtomically(argv[i], archive);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chargen: %s\n", e.what());
        return 1;
    }
    return 0;
}
