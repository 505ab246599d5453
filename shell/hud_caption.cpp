/*
 * Slides HUD captions in from the right edge of an 800-wide screen, holds them centred, then
 * slides them out to the left, raising and lowering their alpha as they move. A new caption sends
 * any caption still coming in or holding straight out from its centred place. All captions live in
 * one function-static vector: AddHudCaption appends, UpdateHudCaptions advances and removes, and
 * ClearHudCaptions empties it.
 */
#include "shell/hud_caption.h"

#include "render/font.h"
#include "shell/hud.h"

namespace {
constexpr float SCREEN_WIDTH = 800.0f;
constexpr float SLIDE_SPEED = 800.0f; // units per second
} // namespace

std::vector<YHudCaption>& HudCaptions() {
    static std::vector<YHudCaption> captions;
    return captions;
}

void AddHudCaption(const char* text, const float colour[4]) {
    std::vector<YHudCaption>& captions = HudCaptions();
    for (YHudCaption& c : captions) {
        // Earlier captions jump to their centre and leave from there at once.
        if (c.state == CAPTION_SLIDING_IN || c.state == CAPTION_HOLDING) {
            c.state = CAPTION_SLIDING_OUT;
            c.x = c.targetX;
        }
    }
    InitHud();
    const YFont* font = HudFont();
    const char* t = text ? text : "";
    const float width = font ? font->GetTextWidth(t) : 0.0f;
    YHudCaption c;
    c.text = t;
    for (int i = 0; i < 4; ++i) c.colour[i] = colour ? colour[i] : 1.0f;
    c.state = CAPTION_SLIDING_IN;
    c.hold = HUD_CAPTION_HOLD;
    c.x = SCREEN_WIDTH;
    // Centres the scaled width; a scaled width of 300 gives (800 - 300) / 2 = 250.
    c.targetX = (SCREEN_WIDTH - width * HUD_CAPTION_SIZE) * 0.5f;
    captions.push_back(std::move(c));
}

void ClearHudCaptions() { HudCaptions().clear(); }

void UpdateHudCaptions(float dt) {
    std::vector<YHudCaption>& captions = HudCaptions();
    for (std::size_t i = 0; i < captions.size();) {
        YHudCaption& c = captions[i];
        float a = 1.0f;
        if (c.state == CAPTION_SLIDING_IN) {
            c.x -= SLIDE_SPEED * dt;
            if (c.x >= c.targetX) {
                // Alpha rises from 0 at x 800 to 1 at targetX; within one update a caption can go
                // on through holding into sliding out.
                a = 1.0f - (c.x - c.targetX) / (SCREEN_WIDTH - c.targetX);
            } else {
                c.state = CAPTION_HOLDING;
                c.x = c.targetX;
            }
        }
        if (c.state == CAPTION_HOLDING) {
            c.hold -= dt;
            if (c.hold <= 0.0f) c.state = CAPTION_SLIDING_OUT;
        }
        if (c.state == CAPTION_SLIDING_OUT) {
            c.x -= SLIDE_SPEED * dt;
            // The exit mirrors the entry: a caption centred at 250 leaves at -300, as far left of
            // its centre as it came in from the right.
            const float limit = 2.0f * c.targetX - SCREEN_WIDTH;
            if (c.x <= limit) {
                // The last caption takes the hole and is looked at next.
                if (i + 1 != captions.size()) c = std::move(captions.back());
                captions.pop_back();
                continue;
            }
            // Alpha falls from 1 at targetX to 0 at the limit.
            a = 1.0f - (c.targetX - c.x) / (c.targetX - limit);
        }
        c.colour[3] = a;
        ++i;
    }
}
