/*
 * Runs the programs the integration tests need and reads back what they leave. Every child starts
 * through Spawn, which forks and execs an absolute path with an environment built by
 * EnvironmentWith. XServer starts Xvfb and reads its display number from a pipe. GameProcess
 * starts the game on that display in its own folder, and Running, WaitUntil and Kill reap it at
 * most once through Reap. RunCommand runs xdotool and import with a timeout, and WaitForWindow,
 * SendKey, PressUntilExit, Shoot and WaitForPicture build on it to find the window, press keys and
 * read pixels.
 */
#include "integration/game_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "integration/held_keys.h"

// Read by EnvironmentWith to copy this process's environment into the children's.
extern char** environ;

namespace itest {
namespace fs = std::filesystem;

namespace {

// This process's environment with `set` replacing or adding entries; SDL picks its video driver
// itself (X11 here).
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& set) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        // An entry without '=' makes find return npos, so the whole entry becomes the key.
        const std::string key = entry.substr(0, entry.find('='));
        // Inherited values of the keys in `set` are dropped here and added once below. With
        // DISPLAY=:0 inherited and {"DISPLAY", ":5"} given, the child sees only DISPLAY=:5.
        if (set.count(key) || key == "SDL_VIDEODRIVER" || key == "XAUTHORITY") continue;
        env.push_back(entry);
    }
    for (const auto& [key, value] : set) env.push_back(key + "=" + value);
    return env;
}

// The pointers point into `strings`, so they stay valid only while that vector lives unchanged.
// The trailing nullptr ends the list as execve requires.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// Starts the program at the absolute path argv[0] with standard input from /dev/null and
// standard output and error on `outFd` and `errFd` (-1: /dev/null).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const char* cwd, int outFd,
            int errFd) {
    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    std::vector<char*> args = CStrings(argv);
    std::vector<char*> envp = CStrings(env);
    const pid_t pid = fork();
    // The parent gets the child's pid, or -1 when fork fails.
    if (pid != 0) return pid;
    // The child exits with 127 both here and when execve fails, so the parent sees a failed start
    // as that exit code.
    if (cwd && chdir(cwd) != 0) _exit(127);
    // When /dev/null cannot be opened, null is -1: the dup2 calls given it fail and leave the
    // inherited descriptor in place.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) dup2(null, 0);
    // outFd and errFd may be one descriptor, as GameProcess passes. dup2 clears close-on-exec on
    // the copy, so it survives execve while the O_CLOEXEC originals close.
    dup2(outFd >= 0 ? outFd : null, 1);
    dup2(errFd >= 0 ? errFd : null, 2);
    // execve does no PATH search, so argv[0] must already be a full path (FindProgram gives one).
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

// The program's full path from PATH, or "".
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH only these two folders are searched.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        // The first executable match in PATH order wins.
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Reaps `pid`, killing it when it has not ended by `deadline`.
void EndProcess(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    // WNOHANG gives 0 while the child runs; the loop also ends on an error such as a child already
    // reaped.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Retried on EINTR so the killed child is reaped rather than left as a zombie.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

// Names the first missing tool. An empty result means both were found, and GameTest::SetUp skips
// the test otherwise.
std::string ToolsUnavailableReason() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (FindProgram(tool).empty()) {
            return std::string(tool) +
                   " is not installed: the tests that run the game need it (scripts/setup installs it)";
        }
    }
    return "";
}

// ---- Scratch ----------------------------------------------------------------------------------

Scratch::Scratch() {
    std::string pattern = (fs::temp_directory_path() / "korvelin_it_XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so the pattern then holds the folder's
    // name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    root_ = pattern;
    runtime_ = root_ / "run";
    fs::create_directory(runtime_);
    // Owner-only access, as expected of the folder the game gets as XDG_RUNTIME_DIR.
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
}

Scratch::~Scratch() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    fs::remove_all(root_, ec);
}

fs::path Scratch::NewGameFolder(const std::string& name) {
    const fs::path source = KORVELIN_GAME_DIR;
    const fs::path exeName = fs::path(KORVELIN_EXE).filename();
    const fs::path folder = root_ / name;
    fs::create_directory(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const fs::path entryName = entry.path().filename();
        // The executable is skipped because the game runs from KORVELIN_EXE. Skipping log.txt and
        // config.yml means each run starts with neither.
        if (entryName == exeName || entryName == "log.txt" || entryName == "config.yml") continue;
        fs::copy(entry.path(), folder / entryName, fs::copy_options::recursive);
    }
    return folder;
}

// ---- XServer ----------------------------------------------------------------------------------

XServer::XServer(const fs::path& logFile) {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed";
        return;
    }
    int ready[2];
    // Close-on-exec keeps the pipe out of other children. Xvfb gets the write end as its standard
    // output through dup2.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "no pipe";
        return;
    }
    // When this open fails, log is -1 and Spawn sends the server's errors to /dev/null.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // -displayfd: the server picks a free display number and writes it (to its standard output
    // here) once it accepts connections. -noreset: it stays as it is between clients.
    pid_ = Spawn({xvfb, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                 EnvironmentWith({}), nullptr, ready[1], log);
    // Only the server then holds the write end, so the read below sees end of file once the server
    // ends.
    close(ready[1]);
    if (log >= 0) close(log);
    if (pid_ < 0) {
        close(ready[0]);
        error_ = "cannot start Xvfb";
        return;
    }
    readyFd_ = ready[0];

    std::string number;
    const Clock::time_point deadline = Clock::now() + PROCESS_TIMEOUT;
    while (Clock::now() < deadline) {
        pollfd p{readyFd_, POLLIN, 0};
        // A poll timeout or interruption just loops until the deadline.
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        const ssize_t n = read(readyFd_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the server ended
        // The number ends at the newline. "1\n" gives display ":1".
        if (c == '\n') {
            if (!number.empty()) display_ = ":" + number;
            break;
        }
        number += c;
    }
    // The server may still run after a timeout; Stop, called by the destructor, ends it.
    if (display_.empty()) error_ = "Xvfb did not become ready; its messages are in " + logFile.string();
}

void XServer::Stop() {
    // Gives the server five seconds after SIGTERM before SIGKILL. Setting pid_ to -1 makes a
    // second call do nothing.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        EndProcess(pid_, Clock::now() + std::chrono::seconds(5));
        pid_ = -1;
    }
}

XServer::~XServer() {
    Stop();
    // Kept open while the server runs: it must never meet a closed pipe on its output.
    if (readyFd_ >= 0) close(readyFd_);
}

// ---- GameProcess ------------------------------------------------------------------------------

GameProcess::GameProcess(const fs::path& gameFolder, const fs::path& runtimeDir, const std::string& display,
                         const std::vector<std::string>& args, const fs::path& outputFile)
    : display_(display), outputFile_(outputFile), logFile_(gameFolder / "log.txt") {
    // argv[0] is passed to execve unsearched, so KORVELIN_EXE must be a full path.
    std::vector<std::string> argv = {KORVELIN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::vector<std::string> env = EnvironmentWith({
        {"DISPLAY", display},
        {"KORVELIN_NO_MESSAGEBOX", "1"},
        {"ALSOFT_DRIVERS", "null"},
        {"XDG_RUNTIME_DIR", runtimeDir.string()},
    });
    // One file takes both standard output and error. If it cannot be opened, both go to /dev/null.
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // WaitExit's deadline counts from here, not from when it is called.
    started_ = Clock::now();
    // The game runs with its folder as working directory, where logFile_ expects log.txt.
    pid_ = Spawn(argv, env, gameFolder.c_str(), out, out);
    if (out >= 0) close(out);
}

GameProcess::~GameProcess() { Kill(); }

void GameProcess::Reap(int status) {
    ended_ = true;
    if (WIFEXITED(status)) {
        exitCode_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        termSignal_ = WTERMSIG(status);
    }
}

bool GameProcess::Running() {
    // A pid of 0 or less means the start failed. Once reaped, the pid is never waited for again.
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
    return !ended_;
}

bool GameProcess::WaitUntil(Clock::time_point deadline) {
    while (Running()) {
        if (Clock::now() >= deadline) return false;
        SleepMs(10);
    }
    // True only for a copy that started and ended before the deadline.
    return pid_ > 0;
}

bool GameProcess::WaitExit() {
    if (WaitUntil(started_ + PROCESS_TIMEOUT)) return true;
    Kill();
    return false;
}

void GameProcess::Signal(int signal) {
    // Checking Running first keeps the signal from reaching a pid already reaped and possibly
    // reused.
    if (Running()) kill(pid_, signal);
}

void GameProcess::Kill() {
    if (!Running()) return;
    kill(pid_, SIGKILL);
    int status = 0;
    pid_t r;
    do {
        // Retried on EINTR so the kill always ends in a reap.
        r = waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) Reap(status);
}

std::string GameProcess::Output() const { return ReadFile(outputFile_); }

std::string GameProcess::Describe() const {
    std::ostringstream text;
    if (!ended_)
        text << "still running";
    else if (termSignal_)
        text << "ended by signal " << termSignal_;
    else
        text << "exit code " << exitCode_;
    text << "\n--- its output:\n" << Output();
    // The log says why a copy ended on its own (a fatal message ends it with code 0, as the game
    // always did); its last lines are enough for that.
    const std::vector<std::string> log = ReadLines(logFile_);
    text << "\n--- the end of its log.txt:\n";
    for (std::size_t i = log.size() > 30 ? log.size() - 30 : 0; i < log.size(); ++i) text << log[i] << "\n";
    return text.str();
}

// ---- Commands ---------------------------------------------------------------------------------

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& display,
                         std::chrono::milliseconds timeout) {
    CommandResult result;
    std::vector<std::string> args = argv;
    // The tool name is resolved through PATH, and a missing tool returns the result as
    // default-built.
    args[0] = FindProgram(argv[0]);
    if (args[0].empty()) return result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    // The tool's error output goes to /dev/null; only standard output is captured.
    const pid_t pid = Spawn(args, EnvironmentWith({{"DISPLAY", display}}), nullptr, fds[1], -1);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    bool eof = false, exited = false;
    int status = 0;
    // Reading while the child runs keeps it from blocking on a full pipe. Waiting for both end of
    // file and exit makes sure no output is lost.
    while (!(eof && exited)) {
        if (Clock::now() >= deadline) {
            close(fds[0]);
            // The deadline has already passed, so EndProcess kills the child at once.
            if (!exited) EndProcess(pid, deadline);
            return result;
        }
        if (!eof) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buffer[4096];
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n > 0)
                    result.output.append(buffer, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR)
                    eof = true;
            }
        } else {
            SleepMs(5);
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
    }
    close(fds[0]);
    result.finished = true;
    // A child ended by a signal gets exit code -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string WaitForWindow(GameProcess& process, const std::string& title) {
    const Clock::time_point deadline = Clock::now() + PROCESS_TIMEOUT;
    const std::string pid = std::to_string(process.Pid());
    while (process.Running() && Clock::now() < deadline) {
        // Only this process's windows: a test may run several copies at once.
        const CommandResult found =
            RunCommand({"xdotool", "search", "--all", "--onlyvisible", "--pid", pid, "--name", "^" + title + "$"},
                       process.Display(), COMMAND_TIMEOUT);
        if (found.finished && found.exitCode == 0) {
            std::istringstream lines(found.output);
            std::string id;
            // When several windows match, the first listed id is used.
            if (std::getline(lines, id) && !id.empty()) return id;
        }
        SleepMs(50);
    }
    return "";
}

namespace {

// Releases the key in the server (a real key release, to whichever window has the focus) when the
// server holds any key.
void ReleaseIfHeld(const std::string& display, const std::string& key) {
    // Checked only when some key is held, so a clean press runs just one command.
    if (!HeldKeys(display).empty()) RunCommand({"xdotool", "keyup", key}, display, COMMAND_TIMEOUT);
}

} // namespace

CommandResult SendKey(GameProcess& process, const std::string& windowId, const std::string& key) {
    const CommandResult sent =
        RunCommand({"xdotool", "key", "--window", windowId, key}, process.Display(), COMMAND_TIMEOUT);
    // A key left held in the server would reach the next copy started on it.
    ReleaseIfHeld(process.Display(), key);
    return sent;
}

bool PressUntilExit(GameProcess& process, const std::string& windowId, const std::string& key) {
    const Clock::time_point deadline = Clock::now() + PROCESS_TIMEOUT;
    while (Clock::now() < deadline) {
        // The window may already be gone when the key's release is sent; that is not a failure.
        SendKey(process, windowId, key);
        // Each press waits at most one second for the exit, and never past the overall deadline,
        // before pressing again.
        if (process.WaitUntil(std::min(deadline, Clock::now() + std::chrono::seconds(1)))) {
            ReleaseIfHeld(process.Display(), key);
            return true;
        }
    }
    // After a timeout the copy is killed and the key released, so the next run starts with no held
    // key.
    process.Kill();
    ReleaseIfHeld(process.Display(), key);
    return false;
}

Picture Shoot(GameProcess& process, const std::string& windowId, const fs::path& file) {
    Picture p;
    // The data is read back as binary PPM, so `file` needs a name that makes import write that
    // format.
    const CommandResult r =
        RunCommand({"import", "-window", windowId, "-depth", "8", file.string()}, process.Display(), COMMAND_TIMEOUT);
    if (!r.finished || r.exitCode != 0) return p;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> p.width >> p.height >> maxValue;
    // Skips the single whitespace byte between the header and the pixel data.
    in.get();
    // Any other header, or a size over 4096 on either side, gives an empty picture.
    if (magic != "P6" || p.width <= 0 || p.height <= 0 || maxValue != 255 || p.width > 4096 || p.height > 4096)
        return {};
    p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    // A file shorter than the header's size also gives an empty picture.
    if (!in) return {};
    return p;
}

bool WaitForPicture(GameProcess& process, const std::string& windowId, const fs::path& file,
                    const std::function<bool(const Picture&)>& shows, Picture* last) {
    const Clock::time_point deadline = Clock::now() + PROCESS_TIMEOUT;
    while (process.Running() && Clock::now() < deadline) {
        Picture picture = Shoot(process, windowId, file);
        const bool found = !picture.Empty() && shows(picture);
        // `last` receives every shot, even an empty one, so after a failure it holds the latest
        // attempt.
        if (last) *last = std::move(picture);
        if (found) return true;
        SleepMs(200);
    }
    return false;
}

// ---- Files ------------------------------------------------------------------------------------

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file));
    // A last line without a newline still counts, and an empty file gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> ListFolder(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder gives an empty list instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so the order does not depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace itest
