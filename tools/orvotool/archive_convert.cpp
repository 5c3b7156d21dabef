// Archive entries as files: pictures for the images, bytes for what is not a clean image,
// and a JSON manifest that keeps their order and the empty entries' marker bytes.
#include "archive_convert.h"

#include "commands.h"
#include "picture_checks.h"
#include "world/TileData.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace orvotool {

namespace {

using nlohmann::json;

// Turns an archive into a folder of files plus a manifest, and such a folder back into archive
// bytes. ArchiveFolderFiles parses the archive, gives each entry a manifest item and, unless the
// entry is a bare marker, a file of its own; it returns these files in memory and writes nothing
// to disk. ArchiveFromFolder hands the folder to ManifestReader, which walks the manifest in
// order, rebuilds the entries from the files it names and passes them to EncodeArchive. The
// manifest ties both directions together: its keys choose the kind of each entry, and its order is
// the archive's order.
std::string EntryFileName(std::size_t number, std::size_t count, const char* extension)
{
    std::string digits = std::to_string(number);
    // At least three digits, more when the count needs them, so names sort in entry order: entry 7
    // of 1200 becomes entry0007. The number must not exceed the count, or the unsigned subtraction
    // below could wrap.
    const std::size_t width = std::max<std::size_t>(3, std::to_string(count).size());
    return "entry" + std::string(width - digits.size(), '0') + digits + extension;
}

orvo_image::RgbaImage EntryPicture(const ArchiveEntry& entry)
{
    orvo_image::RgbaImage picture(entry.width, entry.height);
    // ParseArchive sizes the pixels of an image entry to width times height, so one index
    // addresses the same pixel in both pictures.
    for (std::size_t i = 0; i < entry.pixels.size(); ++i)
        picture.pixels[i] = ArchivePixelColour(entry.pixels[i]);
    return picture;
}

// Reads one manifest and the files it names, relative to the manifest's folder. The first problem
// ends the reading with a ToolError, while doubtful pictures only add a warning.
class ManifestReader {
  public:
    ManifestReader(const std::filesystem::path& folder, std::vector<std::string>* warnings)
        : folder_(folder), manifest_(folder / kArchiveManifest), warnings_(warnings)
    {
    }

    std::vector<std::uint8_t> Archive()
    {
        // With an error_code these checks return false instead of throwing, so a folder that
        // cannot be examined ends in the ToolError below too.
        std::error_code error;
        if (!std::filesystem::is_directory(folder_, error))
            throw ToolError(folder_.string() + ": no such folder");
        if (!std::filesystem::is_regular_file(manifest_, error))
            throw ToolError(manifest_.string() +
                            ": missing (it lists the archive's entries; archive export writes it)");
        const std::vector<std::uint8_t> text = orvo_image::ReadFile(manifest_);
        json root;
        try {
            root = json::parse(text.begin(), text.end());
        } catch (const json::parse_error& error) {
            // Fail never returns, so past this point root holds a parsed document.
            Fail(std::string("not a JSON manifest (") + error.what() + ")");
        }
        if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array())
            Fail("no \"entries\" list");
        ArchiveContents contents;
        // Counts from 1, as the manifest does, and goes up with each item, so every item is
        // checked against its place.
        std::size_t expected = 1;
        for (const json& item : root["entries"])
            contents.entries.push_back(Entry(item, expected++));
        if (root.contains("tail")) {
            if (!root["tail"].is_string())
                Fail("\"tail\" must name a file");
            // The tail is taken as it is, with no check of its contents; EncodeArchive puts it
            // after the last entry, wherever the key stands in the manifest.
            contents.tail = Bytes(root["tail"].get<std::string>(), "\"tail\"");
        }
        return EncodeArchive(contents);
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const { throw ToolError(manifest_.string() + ": " + what); }

    ArchiveEntry Entry(const json& item, std::size_t expected) const
    {
        const std::string where = "entry " + std::to_string(expected);
        if (!item.is_object())
            Fail(where + " is not an object");
        // The type is tested before the value is fetched, so a string, a fraction or a negative
        // number is refused here. Swapping the second and third items fails too, since place 2
        // then holds "entry": 3.
        if (!item.contains("entry") || !item["entry"].is_number_unsigned() ||
            item["entry"].get<std::uint64_t>() != expected)
            Fail("the entry in place " + std::to_string(expected) +
                 " must have \"entry\": " + std::to_string(expected) + " (entries are numbered 1, 2, 3 ... in order)");
        // Counts the keys present, whatever their values: an item with both "png" and "raw" gives
        // 2, and one with none gives 0.
        const int kinds = int(item.contains("png")) + int(item.contains("empty")) + int(item.contains("raw"));
        if (kinds != 1)
            Fail(where + " must have exactly one of \"png\", \"empty\" or \"raw\"");
        ArchiveEntry entry;
        if (item.contains("empty")) {
            const json& marker = item["empty"];
            // The image marker itself is refused because ParseArchive would read an image header
            // after it. The comparison is made before narrowing, as 256 would otherwise turn into
            // marker 0.
            if (!marker.is_number_unsigned() || marker.get<std::uint64_t>() >= kArchiveImageMarker)
                Fail(where + ": \"empty\" must be the marker byte, 0 to 254");
            entry.marker = std::uint8_t(marker.get<std::uint64_t>());
            return entry;
        }
        if (item.contains("raw")) {
            if (!item["raw"].is_string())
                Fail(where + ": \"raw\" must name a file");
            entry.kind = ArchiveEntry::Kind::Raw;
            entry.bytes = Bytes(item["raw"].get<std::string>(), where);
            // ParseArchive finds the next entry by the size in this header, so a block longer or
            // shorter than announced would shift every entry after it.
            if (!IsWholeEntry(entry.bytes))
                throw ToolError((folder_ / item["raw"].get<std::string>()).string() +
                                ": an entry header whose block size does not match the file (named by " + where +
                                " of " + manifest_.string() + ")");
            return entry;
        }
        if (!item["png"].is_string())
            Fail(where + ": \"png\" must name a file");
        const std::filesystem::path png = folder_ / item["png"].get<std::string>();
        std::error_code error;
        if (!std::filesystem::is_regular_file(png, error))
            throw ToolError(png.string() + ": missing (named by " + where + " of " + manifest_.string() + ")");
        const orvo_image::RgbaImage picture = orvo_image::ReadPng(png);
        // Multiplied in 64 bits, so large sides cannot overflow an int. A 256 x 128 picture has
        // 32768 pixels, whose 65536 bytes no longer fit the 16-bit block size.
        if (std::int64_t(picture.width) * picture.height > MaxArchivePixels())
            throw ToolError(png.string() + ": the picture is " + std::to_string(picture.width) + " x " +
                            std::to_string(picture.height) + " pixels; an archive image holds at most " +
                            std::to_string(MaxArchivePixels()) + " pixels");
        // The check has to see the picture itself, because the stored pixels keep no alpha value
        // to count.
        Check(png.filename().string(), picture);
        entry.kind = ArchiveEntry::Kind::Image;
        entry.width = picture.width;
        entry.height = picture.height;
        for (const orvo_image::Rgba& colour : picture.pixels)
            entry.pixels.push_back(ArchivePixelOf(colour));
        return entry;
    }

    // A character saved without alpha walks inside its box; a soft edge becomes a hard one.
    void Check(const std::string& name, const orvo_image::RgbaImage& picture) const
    {
        // An empty picture has no transparent pixel either, and would otherwise get the warning
        // about a missing alpha channel.
        if (!warnings_ || picture.pixels.empty())
            return;
        const HalfTransparent half = CountHalfTransparent(picture);
        if (half.MadeOpaque > 0 || half.MadeTransparent > 0)
            warnings_->push_back(name + ": " + std::to_string(half.MadeOpaque) +
                                 " half-transparent pixels made opaque and " + std::to_string(half.MadeTransparent) +
                                 " made transparent (the game draws a pixel or not, at alpha 128 and above)");
        if (!HasTransparency(picture))
            warnings_->push_back(name + ": no transparent pixel, so the whole " + std::to_string(picture.width) +
                                 " x " + std::to_string(picture.height) + " rectangle is drawn (saved without alpha?)");
    }

    // Loads a file named by a raw entry or by the tail; `where` is the phrase that tells the
    // reader of the message which part of the manifest named it.
    std::vector<std::uint8_t> Bytes(const std::string& name, const std::string& where) const
    {
        const std::filesystem::path path = folder_ / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            throw ToolError(path.string() + ": missing (named by " + where + " of " + manifest_.string() + ")");
        return orvo_image::ReadFile(path);
    }

    std::filesystem::path folder_;
    std::filesystem::path manifest_;
    // Not owned, and null when the caller wants no warnings.
    std::vector<std::string>* warnings_;
};

} // namespace

std::vector<OutputFile> ArchiveFolderFiles(std::span<const std::uint8_t> archive, const std::string& origin)
{
    const ArchiveContents contents = ParseArchive(archive);
    std::vector<OutputFile> files;
    json entries = json::array();
    const std::size_t count = contents.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ArchiveEntry& entry = contents.entries[i];
        // Numbered from 1, the same number that goes into the file name and that ManifestReader
        // expects in this place.
        json item = {{"entry", i + 1}};
        switch (entry.kind) {
        case ArchiveEntry::Kind::Empty:
            item["empty"] = entry.marker;
            break;
        case ArchiveEntry::Kind::Image:
            files.push_back({EntryFileName(i + 1, count, ".png"), orvo_image::EncodePng(EntryPicture(entry))});
            item["png"] = files.back().name.string();
            break;
        case ArchiveEntry::Kind::Raw:
            files.push_back({EntryFileName(i + 1, count, ".bin"), entry.bytes});
            item["raw"] = files.back().name.string();
            break;
        }
        entries.push_back(std::move(item));
    }
    // One entry a line, so that a person can find an entry and a diff shows what changed.
    std::string text = "{\n\"archive\": " + json(std::filesystem::path(origin).filename().string()).dump() + ",\n";
    // The key is left out when there is no tail, and ManifestReader then leaves the tail empty.
    if (!contents.tail.empty()) {
        files.push_back({"tail.bin", contents.tail});
        text += "\"tail\": \"tail.bin\",\n";
    }
    text += "\"entries\": [";
    // The comma goes before each item but the first, so an archive without entries still gives
    // valid JSON.
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + entries[i].dump();
    text += "\n]\n}\n";
    files.push_back({kArchiveManifest, std::vector<std::uint8_t>(text.begin(), text.end())});
    return files;
}

std::vector<std::uint8_t> ArchiveFromFolder(const std::filesystem::path& folder, std::vector<std::string>* warnings)
{
    // Warnings gathered before a failure stay in the caller's list when the ToolError leaves here.
    return ManifestReader(folder, warnings).Archive();
}

} // namespace orvotool
