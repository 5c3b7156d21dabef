// The main form: creates and releases the devices and the world, pumps frames, handles
// Esc, F12 and Alt+Enter, and shows the error display.
#include "app/MainUnit.h"

#include "app/ExitStatus.h"
#include "app/FrameStats.h"
#include "app/PlaySession.h"
#include "app/ReplayFile.h"
#include "catalogue/DataFiles.h"

#include "platform/win/input.h"
#include "platform/win/system.h"

#include "platform/diagnostics.h"
#include "platform/process_stats.h"
#include "platform/rtl/data_folder.h"

TBasic* Basic = nullptr;
TDisplaySettings DisplaySettings;
std::unique_ptr<TGxDirectDraw> Display;
std::unique_ptr<TGxDirect3D> Effects3D;
std::unique_ptr<TDirectMusic> Music;
std::unique_ptr<TMainSystem> MainSystem;
int FrameLimit = 0;
bool PacedFrames = false;
int ChosenWindowScale = 0;
bool WatchDataFiles = false;

namespace {

// Why the display could not be set up, kept past the form's life so the program can say it.
std::string gDisplayError;
bool gDisplayFailed = false;
// The error display ran: the program ends because something went wrong.
bool gFatalError = false;

// The exception's own text, after the file it came from when there is one.
std::string ProblemText(const Exception& error)
{
    const auto* io = dynamic_cast<const EInOutError*>(&error);
    if (io && !io->FileName.empty())
        return io->FileName + ": " + error.Message();
    return error.Message();
}

// The tune from the data folder or beside the program, by its full path so that a line about
// it names the file that was read; without either, the one built into the program.
bool LoadTitleTune()
{
    const std::string found = platform::FindDataFile(data_files::kTitleTune);
    return found.empty() ? Music->LoadMidiResource(data_files::kTitleTune) : Music->LoadMidi(found);
}

} // namespace

TDisplaySettings DefaultDisplaySettings()
{
    TDisplaySettings s;
    s.FullScreen = true;
    s.Width = 800;
    s.Height = 600;
    s.BytesPerPixel = 2;
    s.VideoMemory = true;
    s.WaitVSync = false;
    s.SheetName = data_files::kSheets;
    s.SheetCount = data_files::kSheetCount;
    s.AuxName = data_files::kAux;
    s.AuxCount = data_files::kAuxCount;
    return s;
}

void SetDefaultDisplaySettings()
{
    DisplaySettings = DefaultDisplaySettings();
}

TBasic::TBasic()
{
    SetCaption("OrvoNew");
    Color = clBtnFace;
    // The form's own place is always replaced: the window comes up in the middle of its
    // display, as large as the display takes whole.
    SetPosition(TPosition::ScreenCenter);
    SetWindowScale(ChosenWindowScale);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
}

void TBasic::ApplyWindowGeometry()
{
    if (DisplaySettings.FullScreen) {
        SetBorderStyle(TBorderStyle::None);
    } else {
        // Sizeable: the player may make the window any size; the picture is letterboxed in it.
        SetBorderStyle(TBorderStyle::Sizeable);
        SetBounds(Left(), Top(), DisplaySettings.Width + kBorderWidth, DisplaySettings.Height + kBorderHeight);
    }
}

void TBasic::SetupDisplayOrClose()
{
    if (Display->Setup(DisplaySettings)) {
        // The display's surfaces are new: the effects draw into the new back buffer.
        if (Effects3D)
            Effects3D->Retarget(Display->BackBuffer.Get());
        // A new pixel size (16-bit full screen, 32-bit desktop window) needs the matching
        // image routine and image layout.
        if (MainSystem)
            MainSystem->DisplayChanged();
        return;
    }
    gDisplayFailed = true;
    gDisplayError = Display->ErrorText;
    Close();
}

void TBasic::FormCreate(TObject*)
{
    FrameCount = 0;
    ApplyWindowGeometry();
    Display = std::make_unique<TGxDirectDraw>(Handle(), true);
    SetupDisplayOrClose();
    // Without a back buffer (the set-up failed and the form is closing) there is nothing to
    // make a 3D device over.
    if (Display->BackBuffer)
        Effects3D = std::make_unique<TGxDirect3D>(Handle(), Display->DDObject.Get(), Display->BackBuffer.Get());
    Music = std::make_unique<TDirectMusic>();
    MusicReady = Music->Init(Handle());
    Application.OnIdle = [this](TObject* s, bool& done) { AppIdle(s, done); };
    Application.OnException = [this](TObject* s, const Exception& e) { AppException(s, e); };
    Application.OnActivate = [this](TObject*) { ActivityChanged(true); };
    Application.OnDeactivate = [this](TObject*) { ActivityChanged(false); };
    // Shots are of presented frames: a session that takes them presents every world frame.
    Pacer = TFramePacer(PlaySession && PlaySession->TakesShots() ? 1 : TFramePacer::kMostWorldFramesInARow);
}

void TBasic::ActivityChanged(bool active)
{
    WindowActive = active;
    // Time spent away is not made up for when the window comes back.
    if (active)
        Pacer.Restart();
    if (PlaySession)
        PlaySession->ActivityChanged(active);
}

void TBasic::FormShow(TObject*)
{
    MainSystem = std::make_unique<TMainSystem>();
    if (WatchDataFiles)
        Watch = std::make_unique<TDataWatch>();
    if (MusicReady && LoadTitleTune())
        Music->Play();
    ShowCursor(FALSE);
}

void TBasic::FormClose(TObject*, TCloseAction&)
{
    if (PlaySession)
        PlaySession->Closing(MainSystem.get());
    ShowCursor(TRUE);
    Watch.reset();
    MainSystem.reset();
}

void TBasic::FormDestroy(TObject*)
{
    Application.OnException = nullptr;
    Application.OnIdle = nullptr;
    Application.OnActivate = nullptr;
    Application.OnDeactivate = nullptr;
    if (Music && MusicReady)
        Music->Shutdown();
    Music.reset();
    Effects3D.reset();
    if (Display) {
        Display->ReleaseSurfaces();
        Display.reset();
    }
}

void TBasic::FormKeyDown(TObject*, WORD& key, TShiftState shift)
{
    // A replay takes its keys from the recording; Esc still ends it.
    if (PlaySession && PlaySession->Replaying()) {
        if (key == VK_ESCAPE)
            Close();
        return;
    }
    HandleKey(key, shift);
}

void TBasic::HandleKey(WORD& key, TShiftState shift)
{
    const bool known = key == VK_F12 || key == VK_ESCAPE || ((shift & ssAlt) && key == VK_RETURN);
    if (known && PlaySession)
        PlaySession->KeyHandled(key, shift);
    if (key == VK_F12 || key == VK_ESCAPE)
        Close();
    if ((shift & ssAlt) && key == VK_RETURN) {
        Display->ReleaseSurfaces();
        DisplaySettings.FullScreen = !DisplaySettings.FullScreen;
        // The window's frame and size are set while the window covers the screen, where they
        // are only kept: leaving full screen then puts the window straight where it belongs,
        // rather than frameless first and framed a moment later.
        if (!DisplaySettings.FullScreen)
            ApplyWindowGeometry();
        SetupDisplayOrClose();
        if (DisplaySettings.FullScreen)
            ApplyWindowGeometry();
    }
}

void TBasic::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Mouse buttons are polled by the character each frame.
}

void TBasic::AppIdle(TObject*, bool& done)
{
    // An exclusive full screen that has lost the focus is away from the screen, as a
    // minimised window is: no frames until it is back. A replay's frames go on, since the
    // recording itself brings the focus back.
    const bool replaying = PlaySession && PlaySession->Replaying();
    if (DisplaySettings.FullScreen && !WindowActive && !replaying) {
        done = true;
        return;
    }
    NextFrame();
    done = false;
}

void TBasic::NextFrame()
{
    // Files saved since the last look are read before the frame that shows them; the time
    // the reading took is not made up for with frames run in a burst.
    if (Watch && Watch->Tick(platform::MonotonicMilliseconds()))
        Pacer.Restart();
    int worldFrames = 1;
    if (PacedFrames) {
        const TFramePlan plan = Pacer.Plan(platform::MonotonicNanoseconds(), RefreshPeriod());
        if (plan.WakeAt > platform::MonotonicNanoseconds())
            platform::SleepUntil(plan.WakeAt);
        worldFrames = plan.WorldFrames;
    }
    for (int i = 1; i <= worldFrames && !Application.Terminated(); ++i)
        RunWorldFrame(i == worldFrames);
}

std::int64_t TBasic::RefreshPeriod() const
{
    // A display that does not say is taken for the 60 Hz the game's clock keeps.
    DWORD hertz = 0;
    const bool known = Display && Display->DDObject && Display->DDObject->GetMonitorFrequency(&hertz) == DD_OK;
    return TFramePacer::kNanosecondsPerSecond / (known && hertz > 0 ? hertz : TFramePacer::kWorldFramesPerSecond);
}

void TBasic::RunWorldFrame(bool show)
{
    ++FrameCount;
    if (PlaySession && PlaySession->Replaying()) {
        PlaySession->ReplayFrameInput(*this);
    } else {
        ReadCursor();
        HoldFrameKeys();
    }
    try {
        if (MainSystem)
            MainSystem->RunFrame(show);
        if (PlaySession)
            PlaySession->FrameDone(*this);
    } catch (...) {
        // A frame that fails ends the run, but not the process in a page or a test: the
        // keys held for it must not stay held for whatever runs next.
        platform::ReleaseHeldKeys();
        throw;
    }
    platform::ReleaseHeldKeys();
    ++FrameStats.WorldFrames;
    if (show)
        FrameStats.FramePresented(platform::MonotonicMilliseconds());
    if (FrameLimit > 0 && FrameCount >= FrameLimit)
        Close();
}

void TBasic::HoldFrameKeys()
{
    // Each key is polled once a frame and held for the frame: a tap seen by this poll is
    // down for the whole frame and up at the next.
    platform::KeyStates keys{};
    for (int key : kRecordedKeys)
        keys[std::size_t(key)] = (std::uint16_t(GetAsyncKeyState(key)) & 0x8000) != 0;
    platform::HoldKeys(keys);
    if (PlaySession)
        PlaySession->FrameInputRead(keys);
}

void TBasic::ReadCursor()
{
    // Away from the window the pointer is someone else's: the game keeps the last point it
    // had until the focus is back.
    if (!WindowActive)
        return;
    POINT p{};
    GetCursorPos(&p);
    if (!DisplaySettings.FullScreen) {
        // The shell's fixed frame sizes, not the window layer's: the view and the present
        // rectangle use the same numbers.
        p.x -= Left() + kBorderLeft;
        p.y -= Top() + kBorderTop;
    }
    CursorPos = p;
}

void TBasic::AppException(TObject*, const Exception& error)
{
    gFatalError = true;
    // The box may never be seen (no one at the screen, a full-screen mode gone wrong):
    // stderr gets the text first, with the file the box leaves out.
    platform::ReportProblem(ProblemText(error));
    MessageBeep(0);
    Application.OnIdle = nullptr;
    Application.OnException = nullptr;
    if (Display) {
        Display->ReleaseLock();
        if (Display->DDObject)
            Display->DDObject->FlipToGDISurface();
    }
    platform::MessageBoxOnScreen(Handle(), error.what(), "OrvoNew", MB_OK | MB_ICONERROR);
    Close();
}

int ProgramExitStatus()
{
    return gDisplayFailed || gFatalError ? kExitBadInput : kExitDone;
}

void ResetProgramExitStatus()
{
    gDisplayFailed = false;
    gDisplayError.clear();
    gFatalError = false;
}

int RunProgram()
{
    ResetProgramExitStatus();
    try {
        Application.Initialize();
        Basic = Application.CreateForm<TBasic>();
    } catch (const std::exception& e) {
        platform::ReportProblem(e.what());
        return kExitBadInput;
    }
    Application.Run();
    Basic = nullptr;
    // Ending without a word would leave whoever started the program guessing.
    if (gDisplayFailed)
        platform::ReportProblem(gDisplayError);
    return ProgramExitStatus();
}
