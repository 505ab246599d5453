#include "render/framework_start.h"

#include <cstdlib>

#include "core/data_folders.h"
#include "core/framework.h"
#include "core/init.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/window_sizing.h"
#include "render/console_drawer.h"
#include "render/font_loader.h"
#include "render/render_hooks.h"
#include "render/shader_loader.h"
#include "render/video_mode.h"

void ApplyVideoMode(YFramework& framework, const std::string& modeText) {
    const YVideoMode mode = g_VideoModes.Resolve(modeText);
    // A size (or a depth) that is not offered gives way to another mode, which is then saved over
    // the text: say which text was given up, or the player's setting vanishes without a trace.
    const YVideoMode wanted = YVideoMode::FromString(modeText.c_str());
    if (wanted.width != mode.width || wanted.height != mode.height || (wanted.depth != 0 && wanted.depth != mode.depth))
        LogPrintf(g_Log, "Video mode \"%.80s\" is not available, using %s", modeText.c_str(), mode.ToString().c_str());
    framework.SetVideoMode(mode);
    // With no mode list (no renderer) the text is kept as written.
    GetInit().videoMode = g_VideoModes.Modes().empty() ? modeText : mode.ToString();
}

namespace {

constexpr const char* FONT_FILE = "data\\fonts.yml";

} // namespace

void StartFramework(YFramework& framework, YConsole* console, const YFrameworkStartSteps& steps) {
    CreateRenderer();
    // Without a font no page, caption or console line shows a word: a start with no usable font
    // file says so and ends, as one without the data folder does.
    if (ParseFontFile(FONT_FILE) == 0) {
        ReportUnusableDataFile(FONT_FILE, "gives no font", [](const char* text, const char* title) {
            ShowMessage(text, title, plat::MB_ICONERROR);
        });
        std::exit(1);
    }
    ParseShaderFile("data\\shaders.yml");
    ParseShaderFile("data\\shaders_env.yml");
    ParseShaderFile("data\\shaders_blocks.yml");
    if (steps.loadData) steps.loadData();
    InstallConsoleDrawer(console);
    if (steps.beforeConfig) steps.beforeConfig();

    Init& init = GetInit();
    LogLine("Initialization...");
    init.Load("config.yml");

    ApplyVideoMode(framework, init.videoMode);
    int screenWidth = 0, screenHeight = 0;
    framework.Window().GetScreenSize(screenWidth, screenHeight);
    const YWindowSize size = FitWindowSize(init.windowWidth, init.windowHeight, screenWidth, screenHeight);
    init.windowWidth = size.width;
    init.windowHeight = size.height;
}
