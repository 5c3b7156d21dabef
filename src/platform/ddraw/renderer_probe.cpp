// The renderer probe: a short-lived copy of the program makes SDL's renderer and says which
// GL draws it.
#include "platform/ddraw/software_gl.h"

#include "platform/ddraw/display_info.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform::ddraw {
namespace {

// Set in the probe's environment; the copy answers and ends before the program proper runs.
constexpr const char* kProbeVariable = "ORVO_RENDERER_PROBE";

using GetStringFn = const GLubyte*(APIENTRY*)(GLenum name);

// In the probe: the renderer SDL makes first on a hidden window (an accelerated one when
// there is one, as the presenter asks for), and the GL that draws it. Writes
// "<renderer name>\n<GL_RENDERER>\n", empty lines for what there is not.
[[noreturn]] void AnswerProbe()
{
    // Loading a GL driver costs half a second of processor time (LLVM starting up): the probe
    // takes only what the program starting beside it leaves idle.
    sched_param idle{};
    sched_setscheduler(0, SCHED_IDLE, &idle);
    std::string answer = "\n\n";
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        SDL_RendererInfo info{};
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name) {
            answer = std::string(info.name) + "\n";
            const GLubyte* gl = nullptr;
            if (IsGlRenderer(info.name) && SDL_GL_GetCurrentContext())
                if (auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString")))
                    gl = getString(GL_RENDERER);
            answer += (gl ? reinterpret_cast<const char*>(gl) : "") + std::string("\n");
        }
    }
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fflush(stdout);
    // No clean-up: the GL driver's exit handlers are slow and this process has no state.
    _exit(0);
}

// Runs before main in every program made with this file; only the probe acts on it.
const bool kProbeChecked = [] {
    if (std::getenv(kProbeVariable))
        AnswerProbe();
    return true;
}();

class Probe {
  public:
    ~Probe() { Reset(); }

    RendererKind Ask()
    {
        if (!started_)
            Start();
        if (kind_ == RendererKind::Pending)
            Read();
        return kind_;
    }

    // Lets the probe go: a running one is stopped and reaped.
    void Reset()
    {
        if (fd_ >= 0)
            close(fd_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fd_ = -1;
        pid_ = -1;
        started_ = false;
        kind_ = RendererKind::Pending;
        answer_.clear();
    }

    const std::string& Answer() const { return answer_; }

    bool headlessAllowed = false;

  private:
    void Start()
    {
        started_ = true;
        kind_ = RendererKind::Other;
        if (IsHeadless() && !headlessAllowed)
            return;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(std::string(kProbeVariable) + "=1");
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // What a GL driver says while being tried is nothing the user needs to read.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char exe[] = "/proc/self/exe";
        char* argv[] = {exe, nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return;
        }
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        fd_ = fds[0];
        pid_ = pid;
        kind_ = RendererKind::Pending;
    }

    // Takes what the probe has written; at its end decides.
    void Read()
    {
        char buffer[256];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                answer_.append(buffer, std::size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            break; // the end, or a failure that is as good as one
        }
        close(fd_);
        fd_ = -1;
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        const std::size_t split = answer_.find('\n');
        const std::string name = answer_.substr(0, split);
        std::string gl = split == std::string::npos ? std::string() : answer_.substr(split + 1);
        if (!gl.empty() && gl.back() == '\n')
            gl.pop_back();
        kind_ = IsSoftwareGl(name, gl) ? RendererKind::SoftwareGl : RendererKind::Other;
    }

    bool started_ = false;
    RendererKind kind_ = RendererKind::Pending;
    int fd_ = -1;
    pid_t pid_ = -1;
    std::string answer_;
};

Probe& TheProbe()
{
    static Probe probe;
    return probe;
}

} // namespace

RendererKind AcceleratedRendererKind()
{
    return TheProbe().Ask();
}

} // namespace platform::ddraw

namespace platform::testing {

void RestartRendererProbe()
{
    auto& probe = platform::ddraw::TheProbe();
    probe.Reset();
    probe.headlessAllowed = true;
}

std::string RendererProbeAnswer()
{
    return platform::ddraw::TheProbe().Answer();
}

} // namespace platform::testing
