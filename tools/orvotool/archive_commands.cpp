// The `archive` commands: the character archive to and from everyday formats.
#include "archive_convert.h"
#include "commands.h"
#include "written_files.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace orvotool {

namespace {

// Reads and converts the whole archive before the writer for the output folder is made, so a
// conversion that throws stops the command before any file is added.
void Export(const std::string& archive, const std::string& out, bool force)
{
    // With an error code passed in, the check doesn't throw: a missing path, a folder and a failed
    // lookup all end in the same ToolError.
    std::error_code error;
    if (!std::filesystem::is_regular_file(archive, error))
        throw ToolError(archive + ": no such archive file");
    const std::vector<std::uint8_t> bytes = orvo_image::ReadFile(archive);
    const std::vector<OutputFile> files = ArchiveFolderFiles(bytes, archive);
    FolderWriter writer(out, force);
    for (const OutputFile& file : files)
        writer.Add(file);
    const std::vector<KeptFile> kept = writer.Commit();
    // Kept files count as not written: 10 files with 2 kept prints 8.
    std::printf("%s: %zu files written to %s\n", archive.c_str(), files.size() - kept.size(), out.c_str());
    ReportKept(kept);
}

void Import(const std::string& in, const std::string& archive, bool force)
{
    std::vector<std::string> warnings;
    const std::vector<std::uint8_t> bytes = ArchiveFromFolder(in, &warnings);
    // Warnings don't stop the import; they are printed before the archive is written.
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "orvotool: warning: %s\n", warning.c_str());
    MakeFolderFor(archive);
    // The writer works on a folder, so the path is split: "out/Byul.Dat" gives folder "out" and
    // file "Byul.Dat", while a bare "Byul.Dat" gives an empty folder path.
    const std::filesystem::path path = archive;
    FolderWriter writer(path.parent_path(), force);
    writer.Add({path.filename(), bytes});
    const std::vector<KeptFile> kept = writer.Commit();
    // Just one file was added, so any kept entry means the archive was not written and the success
    // line must not appear.
    if (kept.empty())
        std::printf("%s: %zu bytes written\n", archive.c_str(), bytes.size());
    ReportKept(kept);
}

// Positional arguments in command-line order: export takes archive then folder, import folder then
// archive.
struct Args {
    std::string first, second;
    bool force = false;
};

} // namespace

void AddArchiveCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("archive", "the character archive");
    group->require_subcommand(1);

    // The options hold references into Args and are filled during parsing, after this function has
    // returned. The lambda's copy of the shared pointer keeps them alive until the command runs.
    auto exportArgs = std::make_shared<Args>();
    CLI::App* exportCommand = group->add_subcommand(
        "export", "writes every entry of ARCHIVE as an RGBA PNG into OUTDIR, with the manifest archive.json");
    exportCommand->add_option("ARCHIVE", exportArgs->first, "the archive, such as Byul.Dat")->required();
    exportCommand->add_option("OUTDIR", exportArgs->second, "folder for the pictures and the manifest")->required();
    AddForceFlag(exportCommand, exportArgs->force);
    SetCommandWork(exportCommand, [exportArgs] { Export(exportArgs->first, exportArgs->second, exportArgs->force); });

    auto importArgs = std::make_shared<Args>();
    CLI::App* importCommand =
        group->add_subcommand("import", "makes the archive OUT from the manifest and pictures in INDIR");
    importCommand->add_option("INDIR", importArgs->first, "folder holding archive.json and the pictures it names")
        ->required();
    importCommand->add_option("OUT", importArgs->second, "the archive to write, such as Byul.Dat")->required();
    AddForceFlag(importCommand, importArgs->force);
    SetCommandWork(importCommand, [importArgs] { Import(importArgs->first, importArgs->second, importArgs->force); });
}

} // namespace orvotool
