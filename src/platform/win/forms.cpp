// Forms over SDL windows: bounds with a fixed frame, border style, show, close and events.
#include "platform/win/forms.h"

#include "platform/win/native_window.h"
#include "platform/win/sdl_session.h"
#include "platform/win/window_object.h"
#include "platform/win/window_placement.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

TForm::TForm()
{
    if (!platform::EnsureVideo())
        throw Exception(std::string("Cannot start the video system: ") + SDL_GetError());
    SDL_Window* sdl = SDL_CreateWindow("", bounds_.left, bounds_.top, std::max(1L, long(bounds_.Width())),
                                       std::max(1L, long(bounds_.Height())), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!sdl)
        throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
    auto* window = new WindowObject;
    window->sdl = sdl;
    window->form = this;
    handle_ = window;
    platform::RegisterWindow(window);
    ApplyBounds();
}

// OnDestroy is delivered by the application before the form is deleted: by the time this
// destructor runs, a subclass that bound the handler is gone.
TForm::~TForm()
{
    platform::UnregisterWindow(handle_);
    SDL_DestroyWindow(handle_->sdl);
    delete handle_;
}

void TForm::SetCaption(const std::string& caption)
{
    caption_ = caption;
    SDL_SetWindowTitle(handle_->sdl, caption_.c_str());
}

int TForm::Left() const
{
    return bounds_.left;
}
int TForm::Top() const
{
    return bounds_.top;
}
int TForm::Width() const
{
    return bounds_.Width();
}
int TForm::Height() const
{
    return bounds_.Height();
}

int TForm::ClientWidth() const
{
    return std::max(0, Width() - (Framed() ? kBorderWidth : 0));
}

int TForm::ClientHeight() const
{
    return std::max(0, Height() - (Framed() ? kBorderHeight : 0));
}

POINT TForm::ClientOrigin() const
{
    if (Framed())
        return {bounds_.left + kBorderLeft, bounds_.top + kBorderTop};
    return {bounds_.left, bounds_.top};
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    bounds_ = {left, top, left + width, top + height};
    ApplyBounds();
}

// What the window covers on screen: the bounds, grown where the window manager's real
// decoration reaches further than the fixed frame sizes say (SDL knows it once the window
// manager has told, on X11 after the window was first shown).
RECT TForm::ScreenExtent() const
{
    RECT extent = bounds_;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (Framed() && SDL_GetWindowBordersSize(handle_->sdl, &top, &left, &bottom, &right) == 0) {
        const POINT origin = ClientOrigin();
        extent.left = std::min<LONG>(extent.left, origin.x - left);
        extent.top = std::min<LONG>(extent.top, origin.y - top);
        extent.right = std::max<LONG>(extent.right, origin.x + ClientWidth() + right);
        extent.bottom = std::max<LONG>(extent.bottom, origin.y + ClientHeight() + bottom);
    }
    return extent;
}

// Moves the bounds so that the whole window lies in its display's usable area; true when
// they moved.
bool TForm::KeepOnScreen()
{
    const RECT extent = ScreenExtent();
    const std::optional<RECT> usable = platform::UsableDisplayArea(handle_, extent);
    if (!usable)
        return false;
    const RECT kept = platform::KeepInside(extent, *usable);
    const LONG dx = kept.left - extent.left;
    const LONG dy = kept.top - extent.top;
    if (dx == 0 && dy == 0)
        return false;
    bounds_ = {bounds_.left + dx, bounds_.top + dy, bounds_.right + dx, bounds_.bottom + dy};
    return true;
}

void TForm::ApplyBounds()
{
    // While the window covers the screen its frame is not shown; the bounds are kept and
    // put back when it returns to a frame.
    if (handle_->exclusive)
        return;
    // The frame size is known only once the border is set: fit the window after that.
    SDL_SetWindowBordered(handle_->sdl, Framed() ? SDL_TRUE : SDL_FALSE);
    KeepOnScreen();
    awaitingPlacement_ = true;
    POINT origin = ClientOrigin();
    SDL_SetWindowResizable(handle_->sdl, borderStyle_ == TBorderStyle::Sizeable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(handle_->sdl, std::max(1, ClientWidth()), std::max(1, ClientHeight()));
    SDL_SetWindowPosition(handle_->sdl, origin.x, origin.y);
}

void TForm::WindowMoved(int clientX, int clientY)
{
    if (handle_->exclusive)
        return;
    int dx = Framed() ? kBorderLeft : 0;
    int dy = Framed() ? kBorderTop : 0;
    int w = Width();
    int h = Height();
    bounds_ = {clientX - dx, clientY - dy, clientX - dx + w, clientY - dy + h};
    // The window manager's placement of our bounds is kept on screen too; later moves are
    // the user's and stay where they are put.
    if (!awaitingPlacement_)
        return;
    awaitingPlacement_ = false;
    if (KeepOnScreen()) {
        const POINT origin = ClientOrigin();
        SDL_SetWindowPosition(handle_->sdl, origin.x, origin.y);
    }
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    ApplyBounds();
}

void TForm::Show()
{
    if (visible_)
        return;
    visible_ = true;
    SDL_ShowWindow(handle_->sdl);
    SDL_RaiseWindow(handle_->sdl);
    if (OnShow)
        OnShow(this);
}

void TForm::Close()
{
    TCloseAction action = TCloseAction::Hide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::None)
        return;
    if (visible_) {
        visible_ = false;
        SDL_HideWindow(handle_->sdl);
    }
    if (Application.MainForm() == this)
        Application.Terminate();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::DoKeyDown(WORD key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TForm::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}
