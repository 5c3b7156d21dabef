// The watch over the data files while the game runs (--watch): a map, an archive, a sheet or
// the ice ball saved by the maker is read again between two frames.
#pragma once

#include "platform/rtl/file_watch.h"

#include <string>
#include <vector>

class TDataWatch {
  public:
    // Takes the files as they are now, just loaded by the world and the display: the watch
    // reports only what changes after it.
    TDataWatch();

    // Between frames: a look at the files when one is due by `nowMilliseconds` (every
    // TFileWatch::kPollMilliseconds), and a reload of each that has changed and held still.
    // Answers whether anything was read again.
    bool Tick(double nowMilliseconds);
    // The same look at once, whatever the time.
    bool CheckNow();

  private:
    enum class TKind { Map, Archive, Picture, Effect };
    struct TWatched {
        TKind Kind;
        // The file's name as its reader asks for it; a picture's name on the display.
        std::string Name;
    };
    static std::vector<TWatched> WatchedFiles();
    static std::vector<platform::TFileWatch::TLocate> Locators(const std::vector<TWatched>& files);

    // Reloads whatever the watch found changed; true when any of them was taken.
    bool ReloadChanged(const std::vector<std::size_t>& changed);
    bool Reload(const TWatched& file);

    std::vector<TWatched> files_;
    platform::TFileWatch watch_;
};
