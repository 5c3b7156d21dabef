// Writes the eight sheets and the background into a folder.
#include "artgen.h"

#include "background.h"
#include "picture_export.h"
#include "preview.h"
#include "sheets.h"

namespace artgen {

// Builds pictures in memory, encodes them as bitmaps and hands them to the atomic file writer.
// Sheets count from 1 but their names from 0, and name 8 belongs to the background, which stays
// 24-bit like the preview.
void WriteAssets(const std::string& directory)
{
    for (int sheet = 1; sheet <= kSheetCount; ++sheet)
        orvo_image::WriteFileAtomically(directory + "/" + kAssetFiles[sheet - 1],
                                        orvo_image::EncodeBmp(ToIndexed(BuildSheet(sheet), Palette())));
    orvo_image::WriteFileAtomically(directory + "/" + kAssetFiles[8],
                                    orvo_image::EncodeBmp24(ToRgba(BuildBackground())));
}

void WritePreview(const std::string& file)
{
    orvo_image::WriteFileAtomically(file, orvo_image::EncodeBmp24(ToRgba(BuildPreview())));
}

} // namespace artgen
