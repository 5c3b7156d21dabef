// Which data files the watch looks at, where each is found, and what reads each again.
#include "app/DataWatch.h"

#include "app/ShellGlobals.h"
#include "catalogue/DataFiles.h"
#include "display/DDUtils.h"
#include "display/GxDirectDraw.h"
#include "platform/diagnostics.h"
#include "platform/rtl/data_folder.h"
#include "world/OvMain.h"

#include <cstdio>

namespace {

// A line for the maker that the save was seen, with how long after it: the picture changes
// without a word, and a map edit may change nothing that is in view.
void SayReloaded(const platform::TFileStamp& stamp, const std::string& name)
{
    if (stamp.Path.empty())
        std::printf("OrvoNew: %s: the file is gone, the built-in one is back\n", name.c_str());
    else
        std::printf("OrvoNew: %s reloaded, %.2f s after it was saved\n", stamp.Path.c_str(),
                    platform::SecondsSinceWritten(stamp));
    std::fflush(stdout);
}

} // namespace

TDataWatch::TDataWatch() : files_(WatchedFiles()), watch_(Locators(files_)) {}

std::vector<TDataWatch::TWatched> TDataWatch::WatchedFiles()
{
    std::vector<TWatched> files = {
        {TKind::Map, data_files::MapFile()},
        {TKind::Archive, data_files::ArchiveFile()},
        {TKind::Effect, data_files::kIceBall},
    };
    if (Display)
        for (const std::string& name : Display->PictureNames())
            files.push_back({TKind::Picture, name});
    return files;
}

std::vector<platform::TFileWatch::TLocate> TDataWatch::Locators(const std::vector<TWatched>& files)
{
    // Each file is looked up as its reader looks it up, so a file that appears in the data
    // folder, or leaves it for the one beside the program, is a change too.
    std::vector<platform::TFileWatch::TLocate> locators;
    for (const TWatched& file : files) {
        if (file.Kind == TKind::Picture)
            locators.push_back([name = file.Name] { return LooseBitmapFile(name); });
        else
            locators.push_back([name = file.Name] { return platform::FindDataFile(name); });
    }
    return locators;
}

bool TDataWatch::Tick(double nowMilliseconds)
{
    return ReloadChanged(watch_.PollIfDue(nowMilliseconds));
}

bool TDataWatch::CheckNow()
{
    return ReloadChanged(watch_.Poll());
}

bool TDataWatch::ReloadChanged(const std::vector<std::size_t>& changed)
{
    bool any = false;
    for (std::size_t i : changed) {
        if (!Reload(files_[i]))
            continue;
        any = true;
        SayReloaded(watch_.Known(i), files_[i].Name);
    }
    return any;
}

bool TDataWatch::Reload(const TWatched& file)
{
    switch (file.Kind) {
    case TKind::Map:
        return MainSystem && MainSystem->ReloadMap();
    case TKind::Archive:
        return MainSystem && MainSystem->ReloadArchive();
    case TKind::Effect:
        return MainSystem && MainSystem->ReloadEffect();
    case TKind::Picture: {
        if (!Display)
            return false;
        std::string problem;
        if (Display->ReloadPicture(file.Name, problem))
            return true;
        platform::ReportProblem(problem + "; the game keeps the picture it had");
        return false;
    }
    }
    return false;
}
