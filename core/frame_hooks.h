#pragma once
// What the framework asks of the renderer and the sound system, which live in layers above the
// core. The program set-up (shell/program_setup.h) fills every hook: with the renderer's and the
// sound system's, or, for a part the program runs without, with that part's no-ops below. A hook
// left empty is a fault of the set-up, logged when it is called (core/core_hook.h).
#include <functional>
#include <string>

#include "core/video_mode.h"

struct YFrameHooks {
    // Renderer: the device for a window, in windowed or full-screen mode at the given mode.
    std::function<bool()> rendererExists;
    // The device for the window; in full screen at `mode`, already resolved against the renderer's
    // list (its index names the listed mode).
    std::function<void(void* window, bool fullScreen, const YVideoMode& mode)> createDevice;
    std::function<void()> releaseDevice;
    std::function<void()> resetDevice;
    std::function<void(bool clear)> beginFrame;
    std::function<void()> endFrame;
    // Render resources loaded before the device exists get their device objects here.
    std::function<bool()> restoreResources;
    std::function<void()> releaseResources;
    // Sound.
    std::function<void(void* window)> initSound;
    std::function<void()> releaseSound;
    std::function<void(bool active)> setSoundAppActive;
};

YFrameHooks& FrameHooks();

// The renderer's hooks of a program without a renderer: none exists, so no device is made or
// drawn to, and the resources' restore succeeds with nothing to do.
void ConnectNoRenderer(YFrameHooks& hooks);
// The sound hooks of a program without sound: no device follows the window.
void ConnectNoSound(YFrameHooks& hooks);
