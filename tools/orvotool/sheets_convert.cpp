// Sheet pictures between the game's bitmaps and PNG files.
#include "sheets_convert.h"

#include "commands.h"
#include "picture_checks.h"
#include "sheets_quantise.h"
#include "sheets_tilesets.h"
#include "written_files.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>

namespace orvotool {

namespace {

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// `what` only words the message. The size must match exactly; nothing is scaled or cropped.
void CheckSize(const std::filesystem::path& path, const char* what, int width, int height)
{
    if (width != SheetWidth() || height != SheetHeight())
        throw ToolError(path.string() + ": the " + what + " is " + SizeText(width, height) +
                        " pixels; a sheet must be " + SizeText(SheetWidth(), SheetHeight()));
}

// A true-colour picture as a 24-bit bitmap: transparent pixels show as black.
std::vector<std::uint8_t> TrueColourBitmap(orvo_image::RgbaImage picture)
{
    // The picture is taken by value, so blackening the transparent pixels leaves the caller's copy
    // as it was.
    for (orvo_image::Rgba& p : picture.pixels)
        if (p.a < kOpaqueAlpha)
            p = {0, 0, 0, 255};
    return orvo_image::EncodeBmp24(picture);
}

// A picture put together for a sheet, on the sheet's own table when every colour is in it
// (so an edit in the sheet's colours changes no other pixel), else quantised.
orvo_image::IndexedImage OntoSheet(const orvo_image::RgbaImage& picture, const orvo_image::IndexedImage* table,
                                   SheetImport& report)
{
    // Transparent pixels are to end on entry 0, so the table can serve only if that entry is
    // black. The mask drops the top byte, leaving 0xRRGGBB.
    if (table && (table->palette[0] & 0xFFFFFF) == 0) {
        // The lowest entry of each colour; a near-black one the display keys out stays what it was.
        std::unordered_map<std::uint32_t, std::uint8_t> index;
        // Walking down lets a lower entry overwrite a higher one of the same colour: if entries 0
        // and 5 are both black, black maps to 0. The limit of 256 keeps each index within a byte.
        for (int i = std::min(table->colours, 256) - 1; i >= 0; --i)
            index[table->palette[std::size_t(i)] & 0xFFFFFF] = std::uint8_t(i);
        orvo_image::IndexedImage out(picture.width, picture.height);
        out.palette = table->palette;
        out.colours = table->colours;
        bool fits = true;
        // The loop stops at the first colour the table lacks, as the whole picture must then be
        // quantised.
        for (std::size_t i = 0; fits && i < picture.pixels.size(); ++i) {
            const orvo_image::Rgba& p = picture.pixels[i];
            // A transparent pixel needs no lookup and keeps the index the new image started with.
            if (p.a < kOpaqueAlpha)
                continue;
            // Packed as the masked palette entries are: red 16, green 32 and blue 48 give
            // 0x102030.
            const auto found = index.find(std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b);
            fits = found != index.end();
            if (fits)
                out.indices[i] = found->second;
        }
        if (fits) {
            report.colours = out.colours;
            return out;
        }
    }
    // Reached with no usable table or with even one colour outside it. The partly filled image is
    // dropped and a new table is made for the whole picture.
    report.quantised = true;
    orvo_image::IndexedImage out = QuantiseSheet(picture);
    report.colours = out.colours;
    return out;
}

// A picture a person made for a sheet, as the tools see it.
struct SheetSource {
    // `seen` holds the picture's colours and alpha; `indexed` holds the same picture by palette
    // entry and means something only when `hasTable` is true.
    orvo_image::RgbaImage seen;
    orvo_image::IndexedImage indexed;
    bool hasTable = false;
};

SheetSource ReadSheetPng(const std::filesystem::path& path)
{
    SheetSource source;
    source.seen = orvo_image::ReadPng(path);
    CheckSize(path, "picture", source.seen.width, source.seen.height);
    // The file is read a second time for its palette and indices, which the RGBA reading does not
    // keep. A false result is no error: the picture simply has no table.
    source.hasTable = orvo_image::ReadIndexedPng(path, source.indexed);
    return source;
}

// Chooses among three forms and notes the choice in the report: 24-bit for a picture without a
// table that is no tile sheet, the picture's own table and indices where TakenAsItIs allows, and a
// quantised table otherwise. A tile sheet thus always comes out indexed.
std::vector<std::uint8_t> BitmapFromPng(const SheetSource& source, const SheetSlot& slot, SheetImport& report)
{
    if (!source.hasTable && !slot.tileSheet) {
        report.trueColour = true;
        return TrueColourBitmap(source.seen);
    }
    if (source.hasTable && TakenAsItIs(source.indexed, source.seen)) {
        report.colours = source.indexed.colours;
        return orvo_image::EncodeBmp(source.indexed);
    }
    report.quantised = true;
    const orvo_image::IndexedImage indexed = QuantiseSheet(source.seen);
    report.colours = indexed.colours;
    return orvo_image::EncodeBmp(indexed);
}

// The sheet that is there before the tileset pictures go in: the bitmap being replaced, or
// the one built into the program; and what an earlier import made the bitmap's tiles from.
struct ReplacedSheet {
    SheetPicture picture;
    std::optional<std::vector<std::uint64_t>> madeFrom;
};

ReplacedSheet FindReplacedSheet(const SheetSlot& slot, const std::optional<std::filesystem::path>& folder)
{
    // The .BMP name is tried before .DAT, the order LoadSheets uses too, so both find the same
    // file in a folder holding both.
    if (folder)
        for (const char* extension : {".BMP", ".DAT"})
            if (const auto path = FindIgnoringCase(*folder, slot.name + extension)) {
                const std::vector<std::uint8_t> bytes = orvo_image::ReadFile(*path);
                ReplacedSheet sheet{DecodeSheetFile(bytes, path->string()), std::nullopt};
                const WrittenRecord record = WrittenRecord::Read(*folder);
                // The hashes are used only while the bitmap's bytes are still those recorded. Once
                // another program has changed it, they would describe tiles no longer there, and
                // `madeFrom` stays empty.
                if (record.IsOurs(path->filename().string(), bytes))
                    sheet.madeFrom = record.Find(path->filename().string())->Tiles;
                return sheet;
            }
    return {BuiltInSheet(slot.name), std::nullopt};
}

} // namespace

// Returns one sheet for each slot, in slot order, or throws; callers rely on that order when they
// number the tile sheets.
std::vector<SheetPicture> LoadSheets(const std::optional<std::filesystem::path>& from)
{
    std::error_code error;
    if (from && !std::filesystem::is_directory(*from, error))
        throw ToolError(from->string() + ": no such folder");
    std::vector<SheetPicture> sheets;
    for (const SheetSlot& slot : SheetSlots()) {
        if (!from) {
            sheets.push_back(BuiltInSheet(slot.name));
        } else {
            // The game's own order: the .BMP name first, then .DAT.
            std::optional<std::filesystem::path> path = FindIgnoringCase(*from, slot.name + ".BMP");
            if (!path)
                path = FindIgnoringCase(*from, slot.name + ".DAT");
            if (!path)
                throw ToolError((*from / (slot.name + ".BMP")).string() + ": missing (every sheet needs its bitmap)");
            sheets.push_back(DecodeSheetFile(orvo_image::ReadFile(*path), path->string()));
            CheckSize(*path, "bitmap", sheets.back().Width(), sheets.back().Height());
        }
        // The slot's name and kind are set whatever the source, so a file found as parola1.dat
        // still goes by the slot's spelling.
        sheets.back().name = slot.name;
        sheets.back().tileSheet = slot.tileSheet;
    }
    return sheets;
}

// Gives every sheet as RGBA. For an indexed one each pixel is opaque, the key included, so code
// that needs the key transparent must make it so afterwards.
orvo_image::RgbaImage SheetColours(const SheetPicture& sheet)
{
    if (sheet.trueColour)
        return sheet.colour;
    orvo_image::RgbaImage out(sheet.indexed.width, sheet.indexed.height);
    for (std::size_t i = 0; i < sheet.indexed.indices.size(); ++i) {
        const std::uint32_t c = sheet.indexed.palette[sheet.indexed.indices[i]];
        // Palette entries are 0xRRGGBB, and each cast keeps the low byte: 0x102030 gives 16, 32,
        // 48.
        out.pixels[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255};
    }
    return out;
}

std::vector<std::uint64_t> SheetPngTiles(const SheetPicture& sheet)
{
    if (!sheet.tileSheet)
        return {};
    // Sheets are numbered from 1 by slot, so slot 0 is sheet 1. SheetBmpFiles passes the same
    // numbers to SheetTileHashes, which hashes need to be comparable. A name in no slot gives no
    // hashes.
    for (std::size_t i = 0; i < SheetSlots().size(); ++i)
        if (SheetSlots()[i].name == sheet.name)
            return SheetTileHashes(SheetColours(sheet), int(i) + 1);
    return {};
}

std::vector<OutputFile> SheetPngFiles(const std::vector<SheetPicture>& sheets)
{
    std::vector<OutputFile> files;
    // Each sheet is copied, because marking the key changes its alpha or palette information while
    // the caller goes on using the originals.
    for (SheetPicture sheet : sheets) {
        // A tile sheet's key shows as transparent in an editor, and comes back as the key.
        if (sheet.tileSheet && sheet.trueColour) {
            for (orvo_image::Rgba& p : sheet.colour.pixels)
                if (p.r == 0 && p.g == 0 && p.b == 0)
                    p.a = 0;
        } else if (sheet.tileSheet && (sheet.indexed.palette[0] & 0xFFFFFF) == 0) {
            sheet.indexed.transparent = 0;
        }
        files.push_back({sheet.name + ".png", sheet.trueColour ? orvo_image::EncodePng(sheet.colour)
                                                               : orvo_image::EncodePng(sheet.indexed)});
    }
    return files;
}

std::vector<OutputFile> SheetBmpFiles(const std::filesystem::path& in, std::vector<SheetImport>* report,
                                      const SheetImportOptions& options)
{
    std::error_code error;
    if (!std::filesystem::is_directory(in, error))
        throw ToolError(in.string() + ": no such folder");
    const std::vector<SheetSlot> slots = SheetSlots();
    std::vector<std::optional<std::filesystem::path>> pngs;
    pngs.reserve(slots.size());
    for (const SheetSlot& slot : slots)
        pngs.push_back(FindIgnoringCase(in, slot.name + ".png"));
    // These two flags settle what the folder is: sheets' pictures, tileset pictures, or both.
    // Holding neither is an error, so that a mistyped folder does not pass as an import of
    // nothing.
    const bool anySheet = std::any_of(pngs.begin(), pngs.end(), [](const auto& p) { return p.has_value(); });
    const bool tilesets = HoldsTilesetPictures(in);
    if (!anySheet && !tilesets)
        throw ToolError(in.string() + ": holds neither the sheets' pictures (" + slots.front().name + ".png ... " +
                        slots.back().name + ".png) nor tileset pictures (as map export writes them)");
    // The record is the input folder's; it tells pictures orvotool wrote from those changed since.
    const WrittenRecord record = WrittenRecord::Read(in);
    std::vector<OutputFile> files;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SheetSlot& slot = slots[i];
        SheetImport done;
        done.name = slot.name;
        // Without any sheet's picture the folder is one of tileset pictures only; with some,
        // every sheet needs its own.
        if (anySheet && !pngs[i])
            throw ToolError((in / (slot.name + ".png")).string() + ": missing (every sheet needs its PNG)");
        SheetSource source;
        std::string sheetFile;
        std::optional<std::vector<std::uint64_t>> madeFrom;
        bool edited = false;
        if (pngs[i]) {
            source = ReadSheetPng(*pngs[i]);
            sheetFile = pngs[i]->filename().string();
            // A picture as orvotool wrote it holds the game's own pixels: nothing to warn about.
            edited = !record.IsOurs(sheetFile, orvo_image::ReadFile(*pngs[i]));
            // An edited tile sheet gets the full set of warnings, another edited sheet only the
            // count of half-transparent pixels, and an unedited picture none.
            if (edited && slot.tileSheet)
                SheetPictureWarnings(sheetFile, source.seen, options.keyDistance, done.lines);
            else if (const HalfTransparent half = CountHalfTransparent(source.seen); edited && half.MadeOpaque > 0)
                done.lines.push_back(sheetFile + ": " + std::to_string(half.MadeOpaque) +
                                     " half-transparent pixels made opaque");
        } else if (slot.tileSheet) {
            ReplacedSheet replaced = FindReplacedSheet(slot, options.replaced);
            source.seen = SheetColours(replaced.picture);
            source.hasTable = !replaced.picture.trueColour;
            source.indexed = replaced.picture.indexed;
            madeFrom = std::move(replaced.madeFrom);
        }
        if (!slot.tileSheet) {
            // With no picture of its own and no tiles to paste, such a sheet gets no file. Its
            // report entry stays with `written` false.
            if (!pngs[i]) {
                if (report)
                    report->push_back(done);
                continue;
            }
            done.written = true;
            files.push_back({slot.name + ".BMP", BitmapFromPng(source, slot, done)});
            if (report)
                report->push_back(done);
            continue;
        }
        // The work is done on a copy, so that BitmapFromPng can still convert the picture as it
        // was read if nothing changes.
        orvo_image::RgbaImage composed = source.seen;
        KeyAsTransparent(composed);
        // The key distance applies to edited pictures only; a picture as orvotool wrote it keeps
        // its own near-black colours.
        const int taken = edited ? TakeNearKeyAsKey(composed, options.keyDistance) : 0;
        if (taken > 0)
            done.lines.push_back(sheetFile + ": " + std::to_string(taken) + " pixels within " +
                                 std::to_string(options.keyDistance) + " of black taken as the colour key");
        // The tileset pictures go on after the near-black pixels are taken, so pasted tiles are
        // not altered by that step. A null `madeFrom` means that nothing is known of what the
        // replaced bitmap was made from.
        const PastedTiles pasted =
            tilesets ? PasteTilesetPictures(composed, int(i) + 1, in, record, sheetFile, options.keyDistance,
                                            madeFrom ? &*madeFrom : nullptr, done.lines)
                     : PastedTiles{};
        // Hashed after pasting, so the hashes describe the tiles as they go into the bitmap.
        // Import records them, and FindReplacedSheet hands them to the next import.
        done.madeFrom = SheetTileHashes(composed, int(i) + 1);
        done.pastedTiles = pasted.Tiles;
        // With nothing pasted or taken, a sheet with its own picture is converted directly,
        // keeping its table where possible. One without gets no file, so a folder that edits only
        // sheet 3 leaves the other bitmaps alone.
        if (pasted.Tiles == 0 && taken == 0) {
            if (pngs[i]) {
                done.written = true;
                files.push_back({slot.name + ".BMP", BitmapFromPng(source, slot, done)});
            }
        } else {
            done.written = true;
            // The composed picture must be encoded here, since BitmapFromPng would use the
            // unchanged source. A source without a table passes null, and OntoSheet then
            // quantises.
            files.push_back({slot.name + ".BMP", orvo_image::EncodeBmp(OntoSheet(
                                                     composed, source.hasTable ? &source.indexed : nullptr, done))});
        }
        if (report)
            report->push_back(done);
    }
    return files;
}

void WriteOutputFiles(const std::filesystem::path& folder, const std::vector<OutputFile>& files)
{
    std::error_code error;
    // The result of this call is not examined: the folder test after it covers both a folder
    // already there and one that could not be made.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(folder.string() + ": cannot be made as a folder");
    for (const OutputFile& file : files)
        orvo_image::WriteFileAtomically(folder / file.name, file.bytes);
}

} // namespace orvotool
