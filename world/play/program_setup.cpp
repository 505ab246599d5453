/*
 * Connects the core's hooks for the chosen parts. A part that is absent gets its no-op hooks:
 * no-renderer frame hooks and no splash slides, no-sound frame hooks, and NoTipPages when no
 * tip-page registrar is given. It then reads the bonus records.
 */
#include "world/play/program_setup.h"

#include "core/frame_hooks.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "render/render_hooks.h"
#include "sound/sound_device.h"
#include "world/bonus/bonus_config.h"

void SetUpProgram(const YProgramParts& parts) {
    if (parts.renderer) {
        InstallRenderHooks();
    } else {
        ConnectNoRenderer(FrameHooks());
        InitHooks().addSplashSlide = NoSplashSlides;
    }
    if (parts.sound)
        InstallSoundHooks();
    else
        ConnectNoSound(FrameHooks());
    GameModeHooks().registerTipPage = parts.registerTipPage ? parts.registerTipPage : NoTipPages;
    LoadBonusConfigs("data\\bonuses.yml");
}

YProgramParts HeadlessProgramParts() {
    YProgramParts parts;
    parts.renderer = false;
    parts.sound = false;
    return parts;
}
