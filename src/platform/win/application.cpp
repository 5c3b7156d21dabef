// The application object: message loop with idle turns, event delivery, exception handling.
#include "platform/rtl/data_folder.h"
#include "platform/win/display_presence.h"
#include "platform/win/forms.h"
#include "platform/win/input_events.h"
#include "platform/win/key_mapping.h"
#include "platform/win/native_window.h"
#include "platform/win/pointer.h"
#include "platform/win/sdl_session.h"
#include "platform/win/system.h"
#include "platform/win/window_object.h"
#include "platform/win/window_showing.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__) && !defined(ORVO_WEB_ASYNCIFY) && !defined(ORVO_WEB_NODE)
#include <emscripten.h>
#endif

#include <cstdlib>

// Constructing this global starts nothing; SDL video comes up in Initialize, or with the first
// form.
TApplication Application;

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    // Forms still alive at exit (no Run) go without their OnDestroy: the handlers may refer
    // to globals that are already gone.
    forms_.clear();
}

namespace {

// Unset and set-but-empty both come back as an empty string, which NoDisplayReason reads as not
// set.
std::string EnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

void TApplication::Initialize()
{
    platform::TDisplayEnvironment environment;
    environment.RequestedDriver = EnvironmentText("SDL_VIDEODRIVER");
    environment.XDisplay = EnvironmentText("DISPLAY");
    environment.WaylandDisplay = EnvironmentText("WAYLAND_DISPLAY");
#if defined(__EMSCRIPTEN__) && !defined(ORVO_WEB_ASYNCIFY)
    // SDL would sleep through asyncify in SDL_Delay and SDL_WaitEvent, from frames that
    // asyncify leaves as plain code: only the loop's own wait (Run) may hand the page back.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    const bool started = platform::EnsureVideo();
    const std::string error = started ? std::string() : SDL_GetError();
    if (started) {
        const char* driver = SDL_GetCurrentVideoDriver();
        environment.StartedDriver = driver ? driver : "";
    }
    // Before any window or audio device exists: without a screen the program ends at once
    // rather than run unseen.
    const std::string noDisplay = platform::NoDisplayReason(environment);
    if (!noDisplay.empty()) {
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw Exception(noDisplay);
    }
    if (!started)
        throw Exception("Cannot start the video system: " + error);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    // The form joins the list before its OnCreate runs, so MainForm() already answers inside the
    // first form's handler. If OnCreate throws, the list still owns the form.
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    raw->DoCreate();
}

std::string TApplication::ExeName() const
{
    return platform::ExecutableName();
}

std::string TApplication::ExeDir() const
{
    return platform::ExecutableFolder();
}

// Must be called from inside a catch block: the bare throw below rethrows the exception being
// handled in order to find its type, and with none active it would end the program.
void TApplication::HandleException(TObject* sender)
{
    auto report = [&](const Exception& error) {
        if (OnException) {
            // A copy: the handler may remove itself while it runs.
            auto handler = OnException;
            try {
                handler(sender, error);
                return;
            } catch (...) {
                // A failure inside the handler falls through to the default report.
            }
        }
        MessageBoxA(MainForm() ? MainForm()->Handle() : nullptr, error.what(), "OrvoNew", MB_OK | MB_ICONERROR);
    };
    try {
        throw;
    } catch (const Exception& e) {
        // Passed on as it is; the two cases below wrap what they caught, because OnException takes
        // only an Exception.
        report(e);
    } catch (const std::exception& e) {
        report(Exception(e.what()));
    } catch (...) {
        report(Exception("Unknown error"));
    }
}

namespace {

TForm* FormOf(Uint32 windowId)
{
    WindowObject* w = platform::WindowFromId(windowId);
    return w ? w->form : nullptr;
}

// A mouse event's window point in the picture's pixels: the logical screen's in full screen,
// the client pixels of a scaled or resized window.
POINT ClientPointOf(WindowObject* window, int x, int y)
{
    return platform::PicturePointAt(window, {x, y});
}

int VirtualKeyOfButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

void DeliverWindowEvent(const SDL_WindowEvent& e)
{
    WindowObject* window = platform::WindowFromId(e.windowID);
    if (!window)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (window->form)
            window->form->Close();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        platform::SystemFocusChanged(window, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        platform::KeepPointerThroughFocusLoss(window);
        platform::SystemFocusChanged(window, false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        platform::SetWindowMinimised(window, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        platform::SetWindowMinimised(window, false);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (window->form)
            window->form->WindowMoved(e.data1, e.data2);
        break;
    case SDL_WINDOWEVENT_RESIZED:
        if (window->form)
            window->form->WindowResized(e.data1, e.data2);
        break;
    default:
        break;
    }
}

} // namespace

bool TApplication::DispatchOneEvent(bool wait)
{
    SDL_Event e;
    int got = wait ? SDL_WaitEventTimeout(&e, 50) : SDL_PollEvent(&e);
    if (!got)
        return false;
    try {
        switch (e.type) {
        case SDL_QUIT:
            if (MainForm())
                MainForm()->Close();
            break;
        case SDL_WINDOWEVENT:
            DeliverWindowEvent(e.window);
            break;
        case SDL_KEYDOWN: {
            WORD key = platform::VirtualKeyOf(e.key.keysym.sym);
            platform::KeyWentDown(key);
            TForm* form = FormOf(e.key.windowID);
            if (!form)
                form = MainForm();
            if (key && form)
                form->DoKeyDown(key, platform::ShiftStateOf(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr)));
            break;
        }
        case SDL_KEYUP:
            platform::KeyWentUp(platform::VirtualKeyOf(e.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONUP:
            platform::KeyWentUp(VirtualKeyOfButton(e.button.button));
            break;
        case SDL_MOUSEBUTTONDOWN: {
            platform::KeyWentDown(VirtualKeyOfButton(e.button.button));
            TForm* form = FormOf(e.button.windowID);
            if (!form)
                break;
            TMouseButton button = e.button.button == SDL_BUTTON_RIGHT    ? TMouseButton::Right
                                  : e.button.button == SDL_BUTTON_MIDDLE ? TMouseButton::Middle
                                                                         : TMouseButton::Left;
            POINT p = ClientPointOf(form->Handle(), e.button.x, e.button.y);
            form->DoMouseDown(button, platform::ShiftStateOf(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr)),
                              p.x, p.y);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        HandleException(this);
    }
    return true;
}

// Also handles events that are queued while it runs, and does not stop for Terminate. A handler
// may call it, in which case further handlers run nested inside that one.
void TApplication::ProcessMessages()
{
    while (DispatchOneEvent(false)) {
    }
}

namespace {

// Runs one piece of the application's own work; what it throws goes to the application's
// handler, as an exception out of an event handler does, and the loop goes on.
template <typename Work> void Guarded(TApplication* application, Work&& work)
{
    try {
        work();
    } catch (...) {
        application->HandleException(application);
    }
}

} // namespace

#if defined(__EMSCRIPTEN__) && !defined(ORVO_WEB_ASYNCIFY) && !defined(ORVO_WEB_NODE)

namespace {

// The page's one thread is the browser's: between two turns of the loop the page goes back to
// it, through asyncify, which keeps the few frames from the program's entry down to here. A
// turn whose frame waited for the blank resumes at the next animation frame (the display's
// blank, none while the page is hidden); one that did not, as soon as the browser's waiting
// tasks have run, by a message to ourselves (a zero-delay timer is stretched to 4 ms once
// timers nest). The page counts the turns (Module.loopTurns: at the blank, at once) for its
// frame rate, and keeps when the first came (Module.firstTurnAt, on the page's clock); the
// presenter reads which way this turn came (Module.turnInAnimationFrame). The body is
// JavaScript, which clang-format would take for C++.
// clang-format off
EM_ASYNC_JS(void, WaitForBrowserTurn, (int atBlank), {
    if (Module.firstTurnAt === undefined)
        Module.firstTurnAt = performance.now();
    Module.loopTurns = Module.loopTurns || [0, 0];
    ++Module.loopTurns[atBlank ? 0 : 1];
    await new Promise((resolve) => {
        if (atBlank) {
            requestAnimationFrame(() => {
                Module.turnInAnimationFrame = true;
                resolve();
            });
        } else {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
                Module.turnInAnimationFrame = false;
                resolve();
            };
            channel.port2.postMessage(0);
        }
    });
});
// clang-format on

} // namespace

void TApplication::Run()
{
    TForm* main = MainForm();
    if (main && !terminated_)
        Guarded(this, [main] { main->Show(); });
    platform::TakeWaitForBlank();
    while (main && !terminated_) {
        ProcessMessages();
        bool atBlank = true;
        if (!terminated_ && platform::IsWindowShowing(main->Handle()) && OnIdle) {
            bool done = true;
            auto idle = OnIdle;
            Guarded(this, [&] { idle(this, done); });
            atBlank = platform::TakeWaitForBlank() || done;
        }
        if (!terminated_)
            WaitForBrowserTurn(atBlank ? 1 : 0);
    }
    DestroyForms();
}

#else

void TApplication::Run()
{
    TForm* main = MainForm();
    if (main && !terminated_)
        Guarded(this, [main] { main->Show(); });
    while (main && !terminated_) {
        if (DispatchOneEvent(false))
            continue;
        if (!platform::IsWindowShowing(main->Handle())) {
            // Nothing drawn now could be seen: sleep in the event queue until the window
            // comes back instead of spinning a core on frames.
            DispatchOneEvent(true);
            continue;
        }
        bool done = true;
        if (OnIdle) {
            auto idle = OnIdle;
            Guarded(this, [&] { idle(this, done); });
        }
        if (done && !terminated_)
            DispatchOneEvent(true);
    }
    DestroyForms();
}

#endif

void TApplication::DestroyForms()
{
    // Newest first, the main form last, as the window layer frees its forms.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        (*it)->DoDestroy();
    while (!forms_.empty())
        forms_.pop_back();
    // The next main form (tests make several in one process) starts a new loop.
    terminated_ = false;
}

void ShowMessage(const std::string& text)
{
    TForm* main = Application.MainForm();
    MessageBoxA(main ? main->Handle() : nullptr, text.c_str(), "OrvoNew", MB_OK);
}
