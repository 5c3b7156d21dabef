// Forms over SDL windows: bounds with a fixed frame, a scaled window placed on its display,
// border style, show, close and events.
#include "platform/win/forms.h"

#include "platform/win/native_window.h"
#include "platform/win/sdl_session.h"
#include "platform/win/window_object.h"
#include "platform/win/window_placement.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

TForm::TForm()
{
    if (!platform::EnsureVideo())
        throw Exception(std::string("Cannot start the video system: ") + SDL_GetError());
    SDL_Window* sdl = SDL_CreateWindow("", bounds_.left, bounds_.top, std::max(1L, long(bounds_.Width())),
                                       std::max(1L, long(bounds_.Height())),
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    // A program that moves a window it shows in a frame has placed it itself.
    if (visible_ && Framed() && !handle_->exclusive)
        placed_ = true;
    bounds_ = {left, top, left + width, top + height};
    ApplyBounds();
}

void TForm::FrameReturned()
{
    ApplyBounds();
}

namespace {

// The frame assumed before the window system has shown its own: the fixed sizes the bounds
// are counted with.
constexpr platform::FrameEdges kAssumedEdges{TForm::kBorderLeft, TForm::kBorderTop,
                                             TForm::kBorderWidth - TForm::kBorderLeft,
                                             TForm::kBorderHeight - TForm::kBorderTop};
// How long after bounds are asked for (or the window first shown) the window system's moves
// are taken as its placement of them; and how often a placement is asked for again.
constexpr std::uint64_t kPlacementMs = 3000;
constexpr int kMostCorrections = 3;

float PixelsPerPoint(SDL_Window* window)
{
    int points = 0, pixels = 0, h = 0;
    SDL_GetWindowSize(window, &points, &h);
    SDL_GetWindowSizeInPixels(window, &pixels, &h);
    return points > 0 && pixels > 0 ? float(pixels) / float(points) : 1.0f;
}

} // namespace

platform::FrameEdges TForm::SdlEdges() const
{
    return platform::WindowFrameEdges(handle_);
}

// The frame around the client area as far as anyone can tell: the window system's once it
// has shown one, none without a window manager, the fixed sizes until then.
platform::FrameEdges TForm::Edges()
{
    if (!Framed())
        return {};
    const platform::FrameEdges sdl = SdlEdges();
    if (!(sdl == platform::FrameEdges{})) {
        knownEdges_ = sdl;
        edgesKnown_ = true;
    }
    if (edgesKnown_)
        return knownEdges_;
    return platform::WindowManagerRuns(handle_->sdl) ? kAssumedEdges : platform::FrameEdges{};
}

// What the window covers on screen: the client area as shown, with the frame around it.
RECT TForm::ScreenExtent()
{
    const platform::FrameEdges edges = Edges();
    const POINT origin = ClientOrigin();
    const SIZE client = shownClient_.cx > 0 ? shownClient_ : SIZE{ClientWidth(), ClientHeight()};
    return {origin.x - edges.left, origin.y - edges.top, origin.x + client.cx + edges.right,
            origin.y + client.cy + edges.bottom};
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

// The window's size on screen and its place: scaled to its display, centred while the
// position says so, else kept on screen.
void TForm::Layout()
{
    const platform::FrameEdges edges = Edges();
    layoutEdges_ = edges;
    const SIZE logical{ClientWidth(), ClientHeight()};
    const std::optional<RECT> usable = platform::UsableDisplayArea(handle_, ScreenExtent());
    if (!playerSized_ || !(logical == shownFor_)) {
        // Without a display to fit, an asked scale still holds; the largest that fits is 1.
        const int scale = usable ? windowScale_ : std::max(windowScale_, 1);
        shownClient_ =
            platform::ClientSizeOnDisplay(logical, usable.value_or(RECT{}), edges, scale, PixelsPerPoint(handle_->sdl));
        shownFor_ = logical;
        playerSized_ = false;
    }
    if (!usable)
        return;
    if (position_ == TPosition::ScreenCenter && !placed_) {
        const RECT extent = ScreenExtent();
        const RECT centred = platform::CentredIn(extent, *usable);
        const LONG dx = centred.left - extent.left;
        const LONG dy = centred.top - extent.top;
        bounds_ = {bounds_.left + dx, bounds_.top + dy, bounds_.right + dx, bounds_.bottom + dy};
    } else {
        KeepOnScreen();
    }
}

// Asks SDL for the client area at ClientOrigin with the size Layout chose; with `size` false
// only the place.
void TForm::AskForPlace(bool size)
{
    // SDL asks for the frame's corner at the point less the frame it knows of; where it
    // knows none yet but we do (the frame is back after full screen) the point is moved by
    // the frame, so that the client area lands where it should the first time.
    const platform::FrameEdges sdl = SdlEdges();
    const platform::FrameEdges frame = Framed() && edgesKnown_ ? knownEdges_ : sdl;
    const POINT origin = ClientOrigin();
    askedAt_ = {origin.x - frame.left + sdl.left, origin.y - frame.top + sdl.top};
    askedWithEdges_ = sdl;
    if (size)
        SDL_SetWindowSize(handle_->sdl, shownClient_.cx, shownClient_.cy);
    SDL_SetWindowPosition(handle_->sdl, askedAt_.x, askedAt_.y);
    // The window system's answer is awaited unless the window is sure to land where asked:
    // SDL knows the real frame (or there is none to know), and then it reports no move at
    // all, since the window is where it asked for it.
    const bool sure = !platform::WindowManagerRuns(handle_->sdl) || (Framed() && edgesKnown_ && sdl == knownEdges_);
    placing_ = !sure;
    placingSince_ = SDL_GetTicks64();
    if (sure)
        placed_ = placed_ || (Framed() && visible_);
}

bool TForm::Placing() const
{
    return placing_ && SDL_GetTicks64() - placingSince_ < kPlacementMs;
}

void TForm::ApplyBounds()
{
    // While the window covers the screen its frame is not shown; the bounds are kept and
    // put back when it returns to a frame.
    if (handle_->exclusive)
        return;
    // The frame size is known only once the border is set: fit the window after that.
    SDL_SetWindowBordered(handle_->sdl, Framed() ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(handle_->sdl, borderStyle_ == TBorderStyle::Sizeable ? SDL_TRUE : SDL_FALSE);
    corrections_ = 0;
    Layout();
    AskForPlace(true);
}

void TForm::AdoptClientOrigin(int clientX, int clientY)
{
    const int dx = Framed() ? kBorderLeft : 0;
    const int dy = Framed() ? kBorderTop : 0;
    const int w = Width();
    const int h = Height();
    bounds_ = {clientX - dx, clientY - dy, clientX - dx + w, clientY - dy + h};
}

void TForm::WindowMoved(int clientX, int clientY)
{
    if (handle_->exclusive)
        return;
    const POINT reported{clientX, clientY};
    if (!Placing()) {
        // The player moved the window: that is where it stays.
        placing_ = false;
        AdoptClientOrigin(clientX, clientY);
        return;
    }
    if (reported == ClientOrigin()) {
        placing_ = false;
        placed_ = placed_ || (Framed() && visible_);
        return;
    }
    if (corrections_ < kMostCorrections) {
        // The window system has shown its frame since the layout: lay out again with it
        // (a frame of other sizes than assumed moves the centre, and may change what fits).
        if (!(Edges() == layoutEdges_)) {
            ++corrections_;
            Layout();
            AskForPlace(true);
            return;
        }
        // The window went where SDL asked for it, but SDL asked with a frame it did not
        // know yet: ask again, now that it does.
        const platform::FrameEdges frame = Framed() ? Edges() : platform::FrameEdges{};
        const POINT landed{askedAt_.x - askedWithEdges_.left + frame.left,
                           askedAt_.y - askedWithEdges_.top + frame.top};
        if (reported == landed) {
            ++corrections_;
            AskForPlace(true);
            return;
        }
    }
    // The window manager put the window where it chose: it stays there, but on screen.
    placing_ = false;
    placed_ = placed_ || (Framed() && visible_);
    AdoptClientOrigin(clientX, clientY);
    if (KeepOnScreen()) {
        AskForPlace(false);
        // Where the window manager chose, it may choose again: the move is not followed up.
        placing_ = false;
    }
}

void TForm::WindowResized(int clientWidth, int clientHeight)
{
    // Sizes that come while the window is being placed are the window system's way there.
    if (handle_->exclusive || Placing())
        return;
    const SIZE size{std::max(clientWidth, 1), std::max(clientHeight, 1)};
    if (size == shownClient_)
        return;
    shownClient_ = size;
    playerSized_ = true;
}

void TForm::SetWindowScale(int scale)
{
    windowScale_ = std::max(scale, 0);
    playerSized_ = false;
    ApplyBounds();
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
    // A hidden window is placed when it is first shown: its placement starts now, or it is
    // already where it was sure to land.
    if (placing_)
        placingSince_ = SDL_GetTicks64();
    else if (Framed() && !handle_->exclusive)
        placed_ = true;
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
