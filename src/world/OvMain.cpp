// The world system's frame cycle.
#include "world/OvMain.h"

#include "app/MainUnit.h"

std::int32_t ViewX = 1600;
std::int32_t ViewY = 1400;
POINT CursorPos{};
std::int32_t FrameCount = 0;
std::int32_t PlayerSlot = 0;

TMainSystem::TMainSystem()
{
    InitWorld();
}

TMainSystem::~TMainSystem()
{
    ReleaseWorld();
}

void TMainSystem::InitWorld()
{
    SetViewRect({0, 0, 800, 600});
}

void TMainSystem::ReleaseWorld() {}

void TMainSystem::RunFrame()
{
    DrawScene(true, false);
    ShowFrame();
}

void TMainSystem::DrawScene(bool, bool show)
{
    DrawBackground();
    if (show)
        ShowFrame();
}

void TMainSystem::DrawBackground()
{
    if (!Display || !Display->BackBuffer || !Display->Aux[1])
        return;
    Display->Retry([] { return Display->BackBuffer->Blt(nullptr, Display->Aux[1].Get(), nullptr, 0, nullptr); });
}

void TMainSystem::ShowFrame()
{
    if (!Display)
        return;
    if (DisplaySettings.FullScreen) {
        Display->Present(ViewRect);
    } else {
        POINT origin{Basic->Left() + 4, Basic->Top() + 24};
        Display->Present({origin.x, origin.y, origin.x + 800, origin.y + 600});
    }
}
