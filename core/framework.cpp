/*
 * Runs a windowed or full-screen program. YFramework owns the window, pumps its messages, fires
 * timers and ticks frames, and reaches the renderer and the sound system only through the hooks
 * FrameHooks holds; each hook is called with CallCoreHook, so an empty one is logged. The latest
 * constructed instance is g_Framework, which WindowProc and IsKeyDown go through. A program
 * creates the window with CreateWindowed or CreateFullscreen, which make the device, sound and
 * resources in that order, and then calls Run, which repeats PumpOnce until Quit or WM_QUIT. The
 * input and timer handlers here do nothing, except KeyDown, which quits on F10.
 */
#include "core/framework.h"

#include <algorithm>
#include <cstdlib>

#include "core/core_hook.h"
#include "core/frame_hooks.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/window_sizing.h"
#include "platform/sys/clock.h"
#include "platform/sys/heap.h"

YFramework* g_Framework = nullptr;

// One hook set for the process, made on first call, so the set-up can fill it before any window
// exists.
YFrameHooks& FrameHooks() {
    static YFrameHooks hooks;
    return hooks;
}

// Because rendererExists answers false, Frame, CreateFrameWindow, DestroyFrameWindow and WM_SIZE
// skip every device hook. Because restoreResources answers true, CreateFrameWindow does not call
// Fail.
void ConnectNoRenderer(YFrameHooks& hooks) {
    hooks.rendererExists = [] { return false; };
    hooks.createDevice = [](void*, bool, const YVideoMode&) {};
    hooks.releaseDevice = [] {};
    hooks.resetDevice = [] {};
    hooks.beginFrame = [](bool) {};
    hooks.endFrame = [] {};
    hooks.restoreResources = [] { return true; };
    hooks.releaseResources = [] {};
}

void ConnectNoSound(YFrameHooks& hooks) {
    hooks.initSound = [](void*) {};
    hooks.releaseSound = [] {};
    hooks.setSoundAppActive = [](bool) {};
}

namespace {

// An empty hook is logged and answers false, so the device hooks are then skipped as they are for
// a program without a renderer.
bool RendererExists() { return CallCoreHook(FrameHooks().rendererExists, "frame: renderer exists"); }

} // namespace

YFramework::YFramework() {
    // Before the window and the driver exist: their per-frame storage then reuses its pages.
    if (!plat::KeepHeapBetweenFrames()) LogPrintf(g_Log, "The C library kept its own heap settings");
    rateTime_ = plat::TimeMs();
    g_Framework = this;
}

// The window, with its sound and device, goes before the timers. g_Framework is cleared only if no
// later instance has taken it over.
YFramework::~YFramework() {
    DestroyFrameWindow();
    timers_.clear();
    if (g_Framework == this) g_Framework = nullptr;
}

void YFramework::Quit() { running_ = false; }

// Through CallCoreHook an empty hook would answer false, and CreateFrameWindow would then call
// Fail.
bool YFramework::RestoreResources() {
    const YFrameHooks& h = FrameHooks();
    if (h.restoreResources) return h.restoreResources();
    // Nothing could be restored, but the set-up's fault is logged rather than ending the program.
    ReportUnconnectedCoreHook("frame: restore resources");
    return true;
}

void YFramework::ReleaseResources() {
    const YFrameHooks& h = FrameHooks();
    CallCoreHook(h.releaseResources, "frame: release resources");
}

void YFramework::OnResize(int, int) {}

// Always answers true, so TickFrame counts every frame of an active window.
bool YFramework::Frame() {
    const YFrameHooks& h = FrameHooks();
    if (RendererExists()) {
        CallCoreHook(h.beginFrame, "frame: begin frame", false);
        CallCoreHook(h.endFrame, "frame: end frame");
    }
    return true;
}

void YFramework::Idle() {}
void YFramework::Close() { Quit(); }
void YFramework::MouseMove(int, int) {}
void YFramework::MouseWheel(int) {}
void YFramework::MouseDown(int, int, int) {}
void YFramework::MouseUp(int, int, int) {}

void YFramework::KeyDown(int key) {
    if (key == plat::VK_F10) Quit();
}

void YFramework::KeyUp(int) {}
void YFramework::Char(int) {}
void YFramework::DeadChar(int) {}
void YFramework::Timer(uint32_t, uint32_t) {}
YIcon YFramework::GetIcon() { return YIcon::Default; }
YCursor YFramework::GetCursor() { return YCursor::None; }

// Destroys the window first, releasing sound and device through DestroyFrameWindow, then logs and
// shows the text and ends the process with status 0.
void YFramework::Fail(const char* text) {
    DestroyFrameWindow();
    LogLine(text);
    ShowMessage(text, "ERROR", plat::MB_ICONEXCLAMATION);
    std::exit(0);
}

void YFramework::CreateWindowed(const char* title, int width, int height) {
    YVideoMode size;
    size.width = width > 0 ? static_cast<uint32_t>(width) : 0;
    size.height = height > 0 ? static_cast<uint32_t>(height) : 0;
    CreateFrameWindow(title, size, false);
}

void YFramework::CreateFullscreen(const char* title, const YVideoMode& mode) {
    YVideoMode chosen = mode;
    // A mode that no renderer's list chose (index -1) and that names no usable size (a damaged or
    // hand-edited configuration, a mode saved on a larger screen) gets the default mode rather
    // than a window that cannot be created.
    if (chosen.index < 0) {
        // This applies only to an unlisted mode. For example, 2560 x 1440 on a 1920 x 1080 screen
        // is too large and becomes DefaultVideoMode(). When the screen size is unknown (0), only a
        // zero width or height is rejected.
        int screenWidth = 0, screenHeight = 0;
        window_.GetScreenSize(screenWidth, screenHeight);
        const bool tooLarge =
            screenWidth > 0 && screenHeight > 0 &&
            (chosen.width > static_cast<uint32_t>(screenWidth) || chosen.height > static_cast<uint32_t>(screenHeight));
        if (chosen.width == 0 || chosen.height == 0 || tooLarge) chosen = DefaultVideoMode();
    }
    CreateFrameWindow(title, chosen, true);
}

// Sizes are clamped to INT32_MAX so the cast to int stays positive. A window is fitted to the
// screen with FitWindowSize, and createDevice gets that size along with the mode's other fields. A
// window that cannot be created ends the program through Fail.
void YFramework::CreateFrameWindow(const char* title, const YVideoMode& mode, bool fullScreen) {
    fullScreen_ = fullScreen;
    int width = static_cast<int>(std::min<uint32_t>(mode.width, INT32_MAX));
    int height = static_cast<int>(std::min<uint32_t>(mode.height, INT32_MAX));
    if (!fullScreen) {
        int screenWidth = 0, screenHeight = 0;
        window_.GetScreenSize(screenWidth, screenHeight);
        const YWindowSize size = FitWindowSize(width, height, screenWidth, screenHeight);
        width = size.width;
        height = size.height;
    }
    YVideoMode used = mode;
    used.width = static_cast<uint32_t>(width);
    used.height = static_cast<uint32_t>(height);

    plat::WindowDesc desc;
    desc.title = title;
    desc.width = width;
    desc.height = height;
    desc.fullScreen = fullScreen;
    desc.blankCursor = GetCursor() == YCursor::None;
    desc.proc = &YFramework::WindowProc;
    desc.procContext = this;
    // The client area is the whole window here: the frame adds nothing the program can see.
    frameExtraWidth_ = 0;
    frameExtraHeight_ = 0;
    if (!window_.Create(desc)) {
        LogPrintf(g_Log, "Window creation failed: %s", plat::Window::LastError());
        Fail("Window Creation Error.");
    }

    const YFrameHooks& h = FrameHooks();
    if (RendererExists())
        CallCoreHook(h.createDevice, "frame: create device", window_.NativeHandle(), fullScreen, used);

    // screenAspect_ keeps its earlier value when the screen size is unknown. WM_SIZE and
    // WM_GETMINMAXINFO divide by it.
    window_.GetScreenSize(screenWidth_, screenHeight_);
    if (screenWidth_ > 0 && screenHeight_ > 0)
        screenAspect_ = static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);

    window_.Show(maximized_ || fullScreen);
    if (fullScreen) window_.SetCursorVisible(false);

    CallCoreHook(h.initSound, "frame: init sound", window_.NativeHandle());

    // Resources are restored only after the device and sound exist. A false answer ends the
    // program.
    if (!RestoreResources()) Fail("Initialization Failed.");

    int x = 0, y = 0;
    if (window_.GetCursorPos(x, y)) {
        mouseX_ = x;
        mouseY_ = y;
    }
}

void YFramework::DestroyFrameWindow() {
    const YFrameHooks& h = FrameHooks();
    CallCoreHook(h.releaseSound, "frame: release sound");
    if (RendererExists()) CallCoreHook(h.releaseDevice, "frame: release device");
    // Window calls are made only while the window is open, so calling this again only repeats the
    // sound and device releases.
    if (window_.IsOpen()) {
        window_.SetMouseCapture(false);
        window_.SetCursorVisible(true);
        window_.Destroy();
    }
}

// running_ is set before the loop, so a Quit made before Run does not stop it. The answer is
// always false.
bool YFramework::Run() {
    running_ = true;
    while (PumpOnce()) {}
    return false;
}

bool YFramework::PumpOnce() {
    // Every waiting message is handled before the next frame, each through the message switch (a
    // key pressed and released within one frame still reaches KeyDown and KeyUp), so a burst of
    // typing or key repeats never queues up behind the frames. A bound keeps a source that never
    // runs dry from holding off the frame for good.
    plat::Msg msg;
    bool handled = false;
    for (std::size_t n = 0; n < plat::MESSAGE_QUEUE_CAPACITY && plat::PeekMessage(msg); ++n) {
        // WM_QUIT returns at once, skipping the timers and the frame of this pass.
        if (msg.message == plat::WM_QUIT) {
            running_ = false;
            return false;
        }
        OnMessage(msg.message, msg.wParam, msg.lParam);
        handled = true;
    }
    if (!handled) Idle();
    FireTimers();
    TickFrame();
    return running_;
}

void YFramework::TickFrame() {
    // An inactive window, whether zero-sized or made inactive by WM_ACTIVATE, draws no frame and
    // adds nothing to the rate.
    if (!active_ || !Frame()) return;
    ++frameCount_;
    const uint32_t now = plat::TimeMs();
    // Unsigned subtraction gives the right span even when TimeMs wraps. After more than a second
    // the rate is taken and counting restarts: for example, 90 frames in 1500 ms give 60 frames
    // per second.
    const uint32_t elapsed = now - rateTime_;
    if (elapsed > 1000) {
        framesPerSecond_ = static_cast<float>(frameCount_) * 1000.0f / static_cast<float>(elapsed);
        rateTime_ = now;
        frameCount_ = 0;
    }
}

void YFramework::AddTimer(uint32_t id, uint32_t delayMs) {
    const uint32_t now = plat::TimeMs();
    timers_.push_back({id, now, now + delayMs});
}

// Fires at most one timer per call, the first one due in the order the timers were added. It
// returns at once because erase invalidates the iterator. The second argument is the time since
// AddTimer: a timer added at 1000 ms with a 500 ms delay and fired at 1520 ms gets 520.
void YFramework::FireTimers() {
    const uint32_t now = plat::TimeMs();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->due <= now) {
            const YTimerRecord record = *it;
            timers_.erase(it);
            Timer(record.id, plat::TimeMs() - record.start);
            return;
        }
    }
}

void YFramework::SetCursorPos(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    if (window_.IsOpen()) window_.SetCursorPos(x, y);
}

plat::LRESULT YFramework::WindowProc(void* context, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    // g_Framework takes precedence over the window's context pointer. With neither, the message
    // answers 0.
    YFramework* self = g_Framework ? g_Framework : static_cast<YFramework*>(context);
    return self ? self->OnMessage(message, wParam, lParam) : 0;
}

plat::LRESULT YFramework::OnMessage(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    using namespace plat;
    const YFrameHooks& h = FrameHooks();
    switch (message) {
        case WM_SIZE: {
            // A zero width or height, as when minimized, makes the window inactive and leaves the
            // aspect and the device alone. Otherwise projectionAspect_ is the client aspect
            // divided by the screen aspect, times 4/3: 1600 x 900 on a 1920 x 1080 screen gives
            // 4/3, and 800 x 600 on that screen gives 1.0.
            clientWidth_ = LoWord(static_cast<uintptr_t>(lParam));
            clientHeight_ = HiWord(static_cast<uintptr_t>(lParam));
            if (clientWidth_ != 0 && clientHeight_ != 0) {
                projectionAspect_ = (static_cast<float>(clientWidth_) / static_cast<float>(clientHeight_)) /
                                    screenAspect_ * (4.0f / 3.0f);
                active_ = true;
                maximized_ = window_.IsOpen() && window_.IsMaximized();
                if (RendererExists()) CallCoreHook(h.resetDevice, "frame: reset device");
                OnResize(clientWidth_, clientHeight_);
            } else {
                active_ = false;
            }
            return 0;
        }
        case WM_ACTIVATE:
            // The high word of wParam is nonzero when the window is minimized, which counts as
            // inactive. Sound follows this state.
            active_ = HiWord(wParam) == 0;
            CallCoreHook(h.setSoundAppActive, "frame: sound app active", active_);
            return 0;
        case WM_PAINT: TickFrame(); return DefWindowProc(message, wParam, lParam);
        case WM_CLOSE: Close(); return 0;
        case WM_GETMINMAXINFO:
            if (fullScreen_) return DefWindowProc(message, wParam, lParam);
            // The smallest window keeps the screen's aspect: MIN_CLIENT_WIDTH wide and
            // MIN_CLIENT_WIDTH / screenAspect_ high, plus the frame extras, which are 0 here.
            if (lParam) {
                auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
                info->minTrackSize.x = frameExtraWidth_ + MIN_CLIENT_WIDTH;
                info->minTrackSize.y = frameExtraHeight_ + static_cast<int>(MIN_CLIENT_WIDTH / screenAspect_);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // keys_ holds only codes below 256, while KeyDown gets every code.
            if (wParam < 256) keys_[wParam] = 1;
            KeyDown(static_cast<int>(wParam));
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (wParam < 256) keys_[wParam] = 0;
            KeyUp(static_cast<int>(wParam));
            return 0;
        case WM_CHAR: Char(static_cast<int>(wParam)); return 0;
        case WM_DEADCHAR: DeadChar(static_cast<int>(wParam)); return 0;
        case WM_SYSCOMMAND:
            // The low four bits of wParam are masked off before comparing. Answering 0 keeps the
            // screen saver and monitor power-off from starting.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) return 0;
            return DefWindowProc(message, wParam, lParam);
        case WM_MOUSEMOVE:
            mouseX_ = plat::MouseX(lParam);
            mouseY_ = plat::MouseY(lParam);
            MouseMove(mouseX_, mouseY_);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            // Button 1 is left and button 2 is right, kept as bit button - 1 of mouseButtons_. The
            // mouse is captured while a button is held, so the release still reaches this window.
            const int button = message == WM_LBUTTONDOWN ? 1 : 2;
            if (window_.IsOpen()) window_.SetMouseCapture(true);
            mouseButtons_ |= 1u << (button - 1);
            mouseX_ = plat::MouseX(lParam);
            mouseY_ = plat::MouseY(lParam);
            MouseDown(button, mouseX_, mouseY_);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            const int button = message == WM_LBUTTONUP ? 1 : 2;
            if (window_.IsOpen()) window_.SetMouseCapture(false);
            mouseButtons_ &= ~(1u << (button - 1));
            mouseX_ = plat::MouseX(lParam);
            mouseY_ = plat::MouseY(lParam);
            MouseUp(button, mouseX_, mouseY_);
            return 0;
        }
        case WM_MOUSEWHEEL: MouseWheel(plat::WheelDelta(wParam)); return 0;
        case WM_SIZING:
            // Without a rectangle, or in full screen, the default handling applies. Otherwise
            // KeepAspectWhileSizing adjusts the dragged rectangle for the edge given in wParam,
            // the result is written back, and answering 1 tells Windows it was changed.
            if (fullScreen_ || !lParam) return DefWindowProc(message, wParam, lParam);
            {
                auto* r = reinterpret_cast<Rect*>(lParam);
                YRect rect{r->left, r->top, r->right, r->bottom};
                KeepAspectWhileSizing(rect, static_cast<int>(wParam), screenAspect_, frameExtraWidth_,
                                      frameExtraHeight_);
                r->left = rect.left;
                r->top = rect.top;
                r->right = rect.right;
                r->bottom = rect.bottom;
            }
            return 1;
        default: return DefWindowProc(message, wParam, lParam);
    }
}

bool IsKeyDown(int key) { return g_Framework && g_Framework->KeyState(key); }
