// The character archive to a folder of PNG pictures with a manifest, and back.
#pragma once

#include "archive_format.h"
#include "sheets_convert.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orvotool {

// The manifest's name inside an exported folder.
inline constexpr const char* kArchiveManifest = "archive.json";

// An RGBA PNG for every image entry, a .bin file for each entry kept byte for byte, and the
// manifest listing every entry in order. `origin` names the archive in messages.
std::vector<OutputFile> ArchiveFolderFiles(std::span<const std::uint8_t> archive, const std::string& origin);

// The archive's bytes from an exported folder. Throws ToolError naming the manifest or the
// file an entry names, for anything missing, unreadable or out of the format. Pictures the
// game would show otherwise than an editor does (half-transparent pixels, no transparent
// pixel at all) are named in `warnings`.
std::vector<std::uint8_t> ArchiveFromFolder(const std::filesystem::path& folder,
                                            std::vector<std::string>* warnings = nullptr);

} // namespace orvotool
