// For the fuzz targets that draw: the world over two headless displays, the 16-bit one the
// game runs full screen in and a 32-bit one, made once and kept, as the game keeps them.
#pragma once

#include "actors/Mirage.h"
#include "app/MainUnit.h"
#include "platform/diagnostics.h"
#include "platform/win/forms.h"
#include "platform/win/system.h"
#include "world/OvMain.h"

#include <cstdlib>
#include <memory>
#include <utility>

class TWorldRig {
  public:
    // A small view draws only the tiles around the view anchor, and no background: what a
    // frame costs then is the walk over the cells, not 800 x 600 pixels.
    explicit TWorldRig(bool smallView = false)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Boxes and problem lines (no map, no archive in the fuzzer's folder) only have to be
        // harmless here.
        platform::testing::SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; });
        platform::testing::SetProblemHandler([](const std::string&) {});
        for (int i = 0; i < 2; ++i) {
            forms_[i] = std::make_unique<TForm>();
            TDisplaySettings settings = DefaultDisplaySettings();
            settings.BytesPerPixel = i == 0 ? 2 : 4;
            displays_[i] = std::make_unique<TGxDirectDraw>(forms_[i]->Handle(), false);
            if (!displays_[i]->Setup(settings))
                __builtin_trap();
            if (smallView)
                displays_[i]->Aux[1] = nullptr;
        }
        Use(0);
        world_ = std::make_unique<TMainSystem>();
        for (auto& actor : world_->Actors)
            actor.reset();
        if (smallView)
            world_->SetViewRect({kViewAnchorX - 96, kViewAnchorY - 72, kViewAnchorX + 96, kViewAnchorY + 72});
    }

    // Makes display `which` (0: 16-bit, 1: 32-bit) the one the world draws into.
    void Use(int which)
    {
        if (Display)
            displays_[current_] = std::move(Display);
        current_ = which;
        Display = std::move(displays_[which]);
        if (world_)
            world_->DisplayChanged();
    }

    TMainSystem& World() { return *world_; }

  private:
    std::unique_ptr<TForm> forms_[2];
    std::unique_ptr<TGxDirectDraw> displays_[2];
    std::unique_ptr<TMainSystem> world_;
    int current_ = 0;
};
