// Running the program in this process as its command line would, on a fresh start: for
// replays and recordings, whose frames and end-state lines the tests compare.
#pragma once

#include "app/ProgramRun.h"
#include "support/headless_shell.h"

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRunResult {
    TRunOutcome Outcome;
    // Texts of the message boxes the run showed.
    std::vector<std::string> Boxes;
};

inline ProgramRunResult RunProgramLike(const TProgramOptions& options)
{
    ProgramRunResult result;
    StartLikeAFreshProcess(true);
    platform::testing::SetMessageBoxHandler([&](const std::string& text, const std::string&, UINT) {
        result.Boxes.push_back(text);
        return IDOK;
    });
    result.Outcome = RunGame(options);
    EndHeadlessProgram();
    return result;
}

// `--replay recording --headless --shots shots --every every`, into an emptied folder.
inline TProgramOptions ReplayOptions(const std::filesystem::path& recording, const std::filesystem::path& shots,
                                     int every)
{
    std::filesystem::remove_all(shots);
    TProgramOptions options;
    options.ReplayPath = recording.string();
    options.Headless = true;
    options.ShotsFolder = shots.string();
    options.ShotEvery = every;
    return options;
}

// `--replay recording --headless`, as a player hands a recording over.
inline ProgramRunResult ReplayHeadless(const std::filesystem::path& recording)
{
    TProgramOptions options;
    options.ReplayPath = recording.string();
    options.Headless = true;
    return RunProgramLike(options);
}

// The PNG files in `folder`, by name.
inline std::vector<std::string> PngNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".png" && entry.path().stem().extension() != ".diff")
                names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
