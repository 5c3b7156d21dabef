// The window layer: the application object and forms with their events.
#pragma once

#include "platform/gdi/canvas.h"
#include "platform/types.h"
#include "platform/win/keys.h"
#include "platform/win/sysutils.h"
#include "platform/win/window_placement.h"

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
  public:
    virtual ~TObject() = default;
};

enum class TBorderStyle { None, Single, Sizeable };
enum class TCloseAction { None, Hide, Free, Minimize };
// Designed: the window goes where Left and Top say. ScreenCenter: it is centred on its
// display, frame included, until it has first been shown placed in a frame; after that it
// stays where it was put (by the player, or by the program moving it).
enum class TPosition { Designed, ScreenCenter };

constexpr TColor clBtnFace = RGB(240, 240, 240);

// A top-level window. Its bounds are the outer frame: with a border the client area starts
// kBorderLeft pixels right of and kBorderTop pixels below Left/Top, and the frame adds
// kBorderWidth x kBorderHeight to the client size. Without a border the two coincide.
// The bounds count client pixels of the picture the form shows, as a program sized them;
// only the client origin is a real place on the screen. On screen the client area is
// WindowScale times the client size (or the size the player resized it to), with the
// window system's own frame around it, and the picture is letterboxed into it; the
// pointer reads in client pixels all the same.
// Outside exclusive full screen the form keeps its whole window inside the usable area of
// its display: new bounds, a new border and the window manager's first placement after
// either are moved just enough to fit.
class TForm : public TObject {
  public:
    static constexpr int kBorderLeft = 4;
    static constexpr int kBorderTop = 24;
    static constexpr int kBorderWidth = 8;
    static constexpr int kBorderHeight = 28;

    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return handle_; }

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TColor Color = clBtnFace;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    // The client area's top-left in screen coordinates.
    POINT ClientOrigin() const;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    // Read when the bounds are next applied (SetBounds, SetBorderStyle).
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // Window pixels per client pixel outside full screen: a whole number (1 by default), or
    // 0 for the largest whole number whose window, frame included, fits the usable area of
    // its display (less than 1 where not even that fits). A new scale forgets the size the
    // player gave the window.
    int WindowScale() const { return windowScale_; }
    void SetWindowScale(int scale);

    bool Visible() const { return visible_; }
    void Show();
    // Runs OnClose; unless the handler answers None the form hides, and closing the main
    // form ends the application's message loop.
    void Close();

    // Events, bound by the form's owner.
    std::function<void(TObject* sender)> OnCreate;
    std::function<void(TObject* sender)> OnShow;
    std::function<void(TObject* sender, TCloseAction& action)> OnClose;
    std::function<void(TObject* sender)> OnDestroy;
    std::function<void(TObject* sender, WORD& key, TShiftState shift)> OnKeyDown;
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;

    // Called by the application: event delivery.
    void DoCreate();
    void DoDestroy();
    void DoKeyDown(WORD key, TShiftState shift);
    void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // The window system moved the window: its client area is now at (x, y).
    void WindowMoved(int clientX, int clientY);
    // The window system resized the client area (the player, mostly) to width x height
    // window points.
    void WindowResized(int clientWidth, int clientHeight);
    // The window left exclusive full screen: its bounds and border are shown again.
    void FrameReturned();

  private:
    bool Framed() const { return borderStyle_ != TBorderStyle::None; }
    void ApplyBounds();
    void Layout();
    void AskForPlace(bool size);
    platform::FrameEdges Edges();
    platform::FrameEdges SdlEdges() const;
    RECT ScreenExtent();
    bool KeepOnScreen();
    bool Placing() const;
    void AdoptClientOrigin(int clientX, int clientY);

    RECT bounds_{349, 209, 349 + 243, 209 + 211};
    HWND handle_ = nullptr;
    std::string caption_;
    TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
    TPosition position_ = TPosition::Designed;
    int windowScale_ = 1;
    bool visible_ = false;
    bool destroyed_ = false;

    // The client area's size on screen in window points, the client size it was chosen
    // for, and whether the player chose it by resizing the window (kept across full screen).
    SIZE shownClient_{};
    SIZE shownFor_{};
    bool playerSized_ = false;

    // The window system's frame, once it has shown one (SDL forgets it in full screen).
    platform::FrameEdges knownEdges_{};
    bool edgesKnown_ = false;

    // Bounds were just applied and the window is on its way there: moves the window system
    // reports now are its placement of them, not the player dragging the window. SDL asks
    // for the outer corner at the client point less the frame it knows of, and after full
    // screen it knows none: the window manager then puts the client area a frame lower than
    // asked, which is corrected once it has told its frame.
    bool placing_ = false;
    std::uint64_t placingSince_ = 0;
    int corrections_ = 0;
    POINT askedAt_{};
    platform::FrameEdges askedWithEdges_{};
    platform::FrameEdges layoutEdges_{};
    // A framed placement has finished: ScreenCenter no longer applies.
    bool placed_ = false;
};

class TApplication : public TObject {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Makes the form; the first form made is the main form. OnCreate runs once the form
    // object exists (after T's constructor has bound its handlers).
    template <typename T> T* CreateForm()
    {
        auto form = std::make_unique<T>();
        T* raw = form.get();
        AdoptForm(std::move(form));
        return raw;
    }

    // Shows the main form and handles events until it closes (or Terminate). Whenever the
    // event queue is empty OnIdle runs; while it leaves Done false it runs again at once.
    // Afterwards every form is destroyed (OnDestroy, then the window).
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Handles the events that are waiting, then returns.
    void ProcessMessages();

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // The handler for exceptions that escape an event handler or the idle handler; without
    // one the exception's message is shown in a message box.
    void HandleException(TObject* sender);

    std::function<void(TObject* sender, bool& done)> OnIdle;
    std::function<void(TObject* sender, const Exception& error)> OnException;
    // The main form's window became active (focused and not minimised), or stopped being so.
    std::function<void(TObject* sender)> OnActivate;
    std::function<void(TObject* sender)> OnDeactivate;

    // The executable's full file name and its folder (with a trailing slash).
    std::string ExeName() const;
    std::string ExeDir() const;

    // Closes and destroys every form (Run does this on its way out).
    void DestroyForms();

  private:
    void AdoptForm(std::unique_ptr<TForm> form);
    bool DispatchOneEvent(bool wait);

    std::vector<std::unique_ptr<TForm>> forms_;
    bool terminated_ = false;
};

extern TApplication Application;

// A modal message with one OK button, captioned with the application's title.
void ShowMessage(const std::string& text);
