// The application shell: the main form, the long-lived objects and the frame pump.
#pragma once

#include "app/DataWatch.h"
#include "app/FramePacer.h"
#include "app/ShellGlobals.h"
#include "display/DisplaySettings.h"
#include "display/GxDirectDraw.h"
#include "effects3d/UGxDx3D.h"
#include "music/DirectMusic.h"
#include "platform/win/forms.h"
#include "world/OvMain.h"

#include <memory>

class TBasic : public TForm {
  public:
    TBasic();

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
    // The keys the shell knows: Esc and F12 close, Alt+Enter toggles full screen. A replay
    // gives the recorded key-downs here, the keyboard's going to FormKeyDown.
    void HandleKey(WORD& key, TShiftState shift);
    void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void AppIdle(TObject* sender, bool& done);
    void AppException(TObject* sender, const Exception& error);
    // One presented frame: with PacedFrames, the wait for its time and as many world frames
    // as the game's clock has come to; otherwise one world frame at once.
    void NextFrame();
    void ReadCursor();

    // Border and size for DisplaySettings.FullScreen.
    void ApplyWindowGeometry();

    bool MusicReady = false;
    // The main window is active (focused and not minimised), as the window layer last said.
    bool WindowActive = true;
    TFramePacer Pacer;
    // The watch over the data files while the world is shown, with WatchDataFiles.
    std::unique_ptr<TDataWatch> Watch;

  private:
    // One world frame: the frame counter, the input it reads, the world's frame and, when
    // `show`, the present.
    void RunWorldFrame(bool show);
    // The display's refresh period in nanoseconds, for the game's clock.
    std::int64_t RefreshPeriod() const;
    // Polls the keys the world reads and holds them for the frame.
    void HoldFrameKeys();
    void ActivityChanged(bool active);
    // Runs Setup; on success points the 3D device and the world at the new surfaces, on
    // failure closes the form.
    void SetupDisplayOrClose();
};

// Frames to run before the form closes itself; 0 (the default) runs until the user quits.
extern int FrameLimit;
// Frames paced by the game's own clock, 60 world frames a second of real time whatever the
// display's refresh (TFramePacer); false (the default) runs frames one after another as
// fast as they come, one world frame per drawn frame.
extern bool PacedFrames;
// Read the data files again when they are saved while the game runs (--watch); false (the
// default) reads them once.
extern bool WatchDataFiles;
// The window's scale outside full screen, read when the form is made: 0 (the default) for
// the largest whole factor that fits the display, else that factor.
extern int ChosenWindowScale;

// The display settings the program starts with.
TDisplaySettings DefaultDisplaySettings();
// Module start-up: DisplaySettings := DefaultDisplaySettings().
void SetDefaultDisplaySettings();

// The program: initialise the application, create the main form, run the message loop.
// Answers the process exit status.
int RunProgram();
// kExitBadInput once the display could not be set up or the error display has run, else
// kExitDone: a launcher must be able to tell a failure from Esc.
int ProgramExitStatus();
// Forgets the failures of an earlier run (RunProgram does this first; tests between forms).
void ResetProgramExitStatus();
