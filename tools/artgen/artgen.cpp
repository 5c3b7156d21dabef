// Writes the eight sheets and the background into a folder.
#include "artgen.h"

#include "background.h"
#include "bmp_writer.h"
#include "preview.h"
#include "sheets.h"

namespace artgen {

void WriteAssets(const std::string& directory)
{
    for (int sheet = 1; sheet <= kSheetCount; ++sheet)
        WriteFile(directory + "/" + kAssetFiles[sheet - 1], EncodeIndexedBmp(BuildSheet(sheet), Palette()));
    WriteFile(directory + "/" + kAssetFiles[8], EncodeRgbBmp(BuildBackground()));
}

void WritePreview(const std::string& file)
{
    WriteFile(file, EncodeRgbBmp(BuildPreview()));
}

} // namespace artgen
