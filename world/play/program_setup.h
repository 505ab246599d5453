#pragma once
// The one place where the core's hooks are connected (core/frame_hooks.h, core/init.h,
// core/game_mode.h): the framework's renderer and sound hooks, the configuration's splash slides
// and the game modes' tip pages. A program says which parts it runs with; a part it runs without
// gets that part's named no-ops, so that no core hook is left empty. The same set-up reads the
// bonus records. The game, the level editor, the headless run and the benchmarks that read the
// game's data start here; the world is connected apart, by SetUpWorld (world/play/world_setup.h).
#include <string>

struct YProgramParts {
    // The global renderer (render/render_hooks.h): the device follows the window, the slide show
    // takes the splash slides.
    bool renderer = true;
    // The sound system (sound/sound_device.h): the sound device follows the window.
    bool sound = true;
    // The game's page registry (shell/ui/ui_layout_registry.h): each tip page the game modes
    // name is registered there. Null: the program has no pages and registers nothing.
    void (*registerTipPage)(const std::string& pageFile) = nullptr;
};

// Connects every core hook for the program's parts, then reads the bonus records from
// "data\bonuses.yml" (a damaged file is logged; the kinds it leaves out take defaults). Call once
// at start, once the log is open and before the first configuration file is read.
void SetUpProgram(const YProgramParts& parts);

// The parts of a run with no window (the headless run, playrun): no renderer, no sound, no pages.
YProgramParts HeadlessProgramParts();
