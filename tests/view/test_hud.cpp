// The HUD: captions sliding in, holding and sliding out; the side panel and the indicator column
// by running effects; the texts and where they land, recorded from the painter.
#include <gtest/gtest.h>
#include <type_traits>

#include <cmath>
#include <string>
#include <vector>

#include "render/font.h"
#include "render/shader.h"
#include "shell/hud.h"
#include "shell/hud_caption.h"
#include "shell/hud_painter.h"

namespace {

// A caption's state is one of the named three.
static_assert(std::is_same_v<decltype(YHudCaption::state), HudCaptionState>);

// Every character of the HUD font half the text size wide.
constexpr float GLYPH_WIDTH = 0.5f;

// Stands in for the real painter: each Strip, Quad and Text call is stored instead of drawn, in
// call order, so tests can check what was painted, where, in what colour and in which order.
struct Recording : YHudPainter {
    // One Text call; the colour's four values are copied element by element so the record holds
    // them by value.
    struct TextRec {
        std::string text;
        float x, y, size;
        float colour[4];
    };
    struct QuadRec {
        YShaderBase* shader;
        YTexVertex v[4];
    };
    // One Strip call; a strip of n triangles has n + 2 vertices, which is how many Strip copies
    // out of the caller's array.
    struct StripRec {
        YShaderBase* shader;
        std::vector<YTexVertex> v;
    };
    std::vector<TextRec> texts;
    std::vector<QuadRec> quads;
    std::vector<StripRec> strips;

    void Strip(YShaderBase* shader, const YTexVertex* vertices, int triangleCount) override {
        strips.push_back({shader, std::vector<YTexVertex>(vertices, vertices + triangleCount + 2)});
    }
    void Quad(YShaderBase* shader, const YTexVertex vertices[4]) override {
        QuadRec q{shader, {}};
        for (int i = 0; i < 4; ++i) q.v[i] = vertices[i];
        quads.push_back(q);
    }
    // The font pointer is ignored; tests tell texts apart by their string alone.
    void Text(const YFont*, const float colour[4], float x, float y, float size, const char* text) override {
        TextRec t{text, x, y, size, {}};
        for (int i = 0; i < 4; ++i) t.colour[i] = colour[i];
        texts.push_back(t);
    }
    // Returns the first text drawn with exactly this string, or nullptr if none; the pointer
    // points into `texts` and is only good until another record is added.
    const Recording::TextRec* FindText(const std::string& s) const {
        for (const auto& t : texts) {
            if (t.text == s) return &t;
        }
        return nullptr;
    }
    // Returns the first quad drawn with this shader, or nullptr; tests rely on each icon or needle
    // being drawn once.
    const Recording::QuadRec* FindQuad(YShaderBase* shader) const {
        for (const auto& q : quads) {
            if (q.shader == shader) return &q;
        }
        return nullptr;
    }
};

// Icon lookup installed into the HUD: kind 8 becomes the shader named "test_icon_8", so tests can
// find each icon's quad by its kind.
YShaderBase* TestIcon(int kind) { return FindShader("test_icon_" + std::to_string(kind)); }
YShaderBase* TestIcon(BonusKind kind) { return TestIcon(BonusKindIndex(kind)); }

class HudTest : public ::testing::Test {
protected:
    // Every glyph width becomes 0.5, so a text is chars × 0.5 × size wide: "ABCD" at size 40 is
    // 80. The icon hook and an empty caption list give each test the same start.
    void SetUp() override {
        YFont* font = HudFont();
        ASSERT_NE(font, nullptr);
        for (float& w : font->widths) w = GLYPH_WIDTH;
        SetHudIconLookup(&TestIcon);
        ClearHudCaptions();
    }
    // The icon hook and the caption list are global, so both are reset here to keep them out of
    // later tests.
    void TearDown() override {
        SetHudIconLookup(nullptr);
        ClearHudCaptions();
    }
};

const float GREEN[4] = {0.2f, 1.0f, 0.3f, 1.0f};

// "ABCD" is 4 x 0.5 x 40 = 80 wide, so it rests at x 360 and comes 440 units from the right.
TEST_F(HudTest, CaptionSlidesInHoldsAndSlidesOutFading) {
    // Both expected rests fit (800 − width) / 2: 360 for "ABCD" (80 wide) here, 380 for "XY" (40
    // wide) below; the caption enters at x 800.
    AddHudCaption("ABCD", GREEN);
    auto& list = HudCaptions();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].targetX, 360.0f);
    EXPECT_FLOAT_EQ(list[0].x, 800.0f);

    const float dt = 0.01f;
    float t = 0.0f, lastAlpha = -1.0f;
    // State 0 is sliding in. Alpha must rise strictly each step; starting lastAlpha at −1 lets the
    // first check pass.
    while (list[0].state == 0) {
        UpdateHudCaptions(dt);
        t += dt;
        if (list[0].state == 0) {
            EXPECT_GT(list[0].colour[3], lastAlpha);
            lastAlpha = list[0].colour[3];
        }
        // Stops the loop if the state never changes.
        ASSERT_LT(t, 10.0f);
    }
    // 440 units in 0.55 s means 800 units a second; the state flips at a step boundary, hence one
    // step of slack.
    EXPECT_NEAR(t, 440.0f / 800.0f, dt + 1e-4f);
    EXPECT_FLOAT_EQ(list[0].x, 360.0f);
    EXPECT_FLOAT_EQ(list[0].colour[3], 1.0f);
    EXPECT_EQ(list[0].colour[1], 1.0f); // its own colour stays

    // State 1 is holding: x stays at the rest for about 3 s, with two steps of slack.
    float held = 0.0f;
    while (list[0].state == 1) {
        UpdateHudCaptions(dt);
        held += dt;
        if (list[0].state == 1) {
            EXPECT_FLOAT_EQ(list[0].x, 360.0f);
        }
        ASSERT_LT(held, 10.0f);
    }
    EXPECT_NEAR(held, 3.0f, 2 * dt);

    // Alpha is at most 1 while holding, so 2 lets the first falling-alpha check pass. Readings are
    // taken before each update, so lastX is the last place the caption had before removal.
    lastAlpha = 2.0f;
    float out = 0.0f, lastX = 360.0f;
    while (!list.empty()) {
        EXPECT_LT(list[0].colour[3], lastAlpha);
        lastAlpha = list[0].colour[3];
        lastX = list[0].x;
        UpdateHudCaptions(dt);
        out += dt;
        ASSERT_LT(out, 10.0f);
    }
    // Gone once as far left of its rest as it came from the right: x <= 2 x 360 - 800 = -80.
    EXPECT_GT(lastX, -80.0f);
    // One step moves 800 × 0.01 = 8 units, so the caption was removed within one step of crossing
    // −80.
    EXPECT_LE(lastX - 8.0f, -80.0f);
    // Sliding out takes as long as sliding in: 0.55 s.
    EXPECT_NEAR(out, 440.0f / 800.0f, 2 * dt);
}

TEST_F(HudTest, ASecondCaptionSendsTheFirstOutFromItsRestAtOnce) {
    AddHudCaption("ABCD", GREEN);
    // 100 × 0.01 = 1 s, longer than the 0.55 s slide in, so the caption is holding.
    for (int i = 0; i < 100; ++i) UpdateHudCaptions(0.01f); // holding now
    ASSERT_EQ(HudCaptions()[0].state, CAPTION_HOLDING);
    AddHudCaption("XY", GREEN);
    auto& list = HudCaptions();
    ASSERT_EQ(list.size(), 2u);
    // State 2 is leaving; the first caption starts out from its rest with no hold left, while the
    // new one begins sliding in.
    EXPECT_EQ(list[0].state, 2);
    EXPECT_FLOAT_EQ(list[0].x, 360.0f);
    EXPECT_EQ(list[1].state, 0);
    EXPECT_FLOAT_EQ(list[1].targetX, 380.0f);

    // A tenth of a second makes the new caption partly visible while the old one is still on
    // screen.
    UpdateHudCaptions(0.1f);
    Recording r;
    DrawHudValues(YHudValues(), false, r);
    // Both visible: two shadows and the text each.
    int first = 0, second = 0;
    // Each caption is painted three times: two shadows and then the text itself.
    for (const auto& t : r.texts) {
        first += t.text == "ABCD";
        second += t.text == "XY";
    }
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    // The first one leaves; when it is gone the second remains in the first slot.
    for (int i = 0; i < 100 && list.size() > 1; ++i) UpdateHudCaptions(0.01f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "XY");
}

TEST_F(HudTest, CaptionTextsDrawWithShadowsAtTheirPlaces) {
    AddHudCaption("ABCD", GREEN);
    // 0.2 s in, the caption is still sliding and partly faded, so alpha is above 0 and below 1.
    UpdateHudCaptions(0.2f);
    const float x = HudCaptions()[0].x, a = HudCaptions()[0].colour[3];
    ASSERT_GT(a, 0.0f);
    Recording r;
    DrawHudValues(YHudValues(), false, r);
    std::vector<const Recording::TextRec*> caption;
    for (const auto& t : r.texts) {
        if (t.text == "ABCD") caption.push_back(&t);
    }
    ASSERT_EQ(caption.size(), 3u);
    // Shadows come first, offset (+2, +2) and (−2, −2) from the text at (x, 580), at 0.35 of its
    // alpha; the text is drawn last so it lies on top.
    EXPECT_FLOAT_EQ(caption[0]->x, x + 2.0f);
    EXPECT_FLOAT_EQ(caption[0]->y, 582.0f);
    EXPECT_FLOAT_EQ(caption[1]->x, x - 2.0f);
    EXPECT_FLOAT_EQ(caption[1]->y, 578.0f);
    EXPECT_FLOAT_EQ(caption[0]->colour[3], a * 0.35f);
    EXPECT_FLOAT_EQ(caption[2]->x, x);
    EXPECT_FLOAT_EQ(caption[2]->y, 580.0f);
    EXPECT_FLOAT_EQ(caption[2]->size, 40.0f);
    EXPECT_FLOAT_EQ(caption[2]->colour[3], a);
    EXPECT_FLOAT_EQ(caption[2]->colour[0], GREEN[0]);
}

// Score-only mode skips captions, the side panel, the bars and all other values, even though all
// are set here.
TEST_F(HudTest, ScoreOnlyDrawsExactlyTheScoreRightAligned) {
    YHudValues v;
    v.score = 12345;
    v.glovesTime = 5.0f;
    v.lives = 3;
    AddHudCaption("ABCD", GREEN);
    UpdateHudCaptions(0.2f);
    Recording r;
    DrawHudValues(v, true, r);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_TRUE(r.quads.empty());
    EXPECT_TRUE(r.strips.empty());
    EXPECT_EQ(r.texts[0].text, "12345");
    // Right-aligned at 780: 780 − 5 × 0.5 × 35 = 692.5.
    EXPECT_FLOAT_EQ(r.texts[0].x, 780.0f - 5 * GLYPH_WIDTH * 35.0f);
    EXPECT_FLOAT_EQ(r.texts[0].y, 35.0f);
    EXPECT_FLOAT_EQ(r.texts[0].size, 35.0f);
    // The score keeps its own colour: its green is 0.3, where GREEN's is 1.0.
    EXPECT_FLOAT_EQ(r.texts[0].colour[1], 0.3f);
}

// One row of the side-panel table: a name for the test, the HUD values, the expected panel bottom,
// and the expected icon kinds.
struct PanelCase {
    const char* name;
    YHudValues values;
    float bottom;
    std::vector<int> kinds; // icons in the column below the lives, top to bottom
};

// Default values changed by one setter. A lambda with no captures converts to this function
// pointer, so each table row can set its own fields inline.
YHudValues With(void (*set)(YHudValues&)) {
    YHudValues v;
    set(v);
    return v;
}

class SidePanelTest : public HudTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(SidePanelTest, PanelEndsAndColumnFollowTheRunningEffects) {
    const PanelCase& c = GetParam();
    // The bottom is 450 − 65 × running effects: 450 with none, 385 with one, 320 with two, 255
    // with three, −5 with seven.
    EXPECT_FLOAT_EQ(HudSidePanelBottom(c.values), c.bottom);
    Recording r;
    DrawHudValues(c.values, false, r);
    // The bottom bar, then the side panel.
    ASSERT_EQ(r.strips.size(), 2u);
    // Vertex 4 of the panel strip lies at the bottom and vertex 2 lies 17.5 higher.
    EXPECT_FLOAT_EQ(r.strips[1].v[4].pos.y, c.bottom);
    EXPECT_FLOAT_EQ(r.strips[1].v[2].pos.y, c.bottom + 17.5f);

    // The lives under the ball-mode icon, then one entry per effect, 65 apart.
    const Recording::QuadRec* heart = r.FindQuad(FindShader("heart"));
    // The heart's top corner is at 455; the first effect icon is one 65-unit slot lower, at 390,
    // and each icon is 60 tall.
    ASSERT_NE(heart, nullptr);
    EXPECT_FLOAT_EQ(heart->v[0].pos.y, 455.0f);
    float y = 390.0f;
    for (int kind : c.kinds) {
        const Recording::QuadRec* q = r.FindQuad(TestIcon(kind));
        ASSERT_NE(q, nullptr) << kind;
        EXPECT_FLOAT_EQ(q->v[0].pos.y, y) << kind;
        EXPECT_FLOAT_EQ(q->v[2].pos.y, y + 60.0f) << kind;
        y -= 65.0f;
    }
    // Ball mode icon, needle, heart and the effects.
    EXPECT_EQ(r.quads.size(), 3 + c.kinds.size());
}

// The column order is fixed, as in the "All" row; any subset keeps the same relative order.
INSTANTIATE_TEST_SUITE_P(
    Effects, SidePanelTest,
    ::testing::Values(PanelCase{"None", YHudValues(), 450.0f, {}},
                      PanelCase{"Gloves", With([](YHudValues& v) { v.glovesTime = 1.0f; }), 385.0f, {8}},
                      PanelCase{"Frost", With([](YHudValues& v) { v.frostTime = 1.0f; }), 385.0f, {19}},
                      PanelCase{"GlovesAndShield",
                                With([](YHudValues& v) {
                                    v.glovesTime = 2.0f;
                                    v.shieldTime = 3.0f;
                                }),
                                320.0f,
                                {8, 18}},
                      PanelCase{"GrenadeBetweenShieldAndSlip",
                                With([](YHudValues& v) {
                                    v.slipTime = 1.0f;
                                    v.grenadeCharges = 4;
                                    v.vivacityTime = 1.0f;
                                }),
                                255.0f,
                                {17, 11, 20}},
                      PanelCase{"EndedTimesCountForNothing",
                                With([](YHudValues& v) {
                                    // Zero or negative times count as ended, so the panel is as
                                    // short as with no effects.
                                    v.glovesTime = -1.0f;
                                    v.slumberTime = 0.0f;
                                }),
                                450.0f,
                                {}},
                      PanelCase{"All",
                                With([](YHudValues& v) {
                                    // Seven entries: 450 − 7 × 65 = −5, below the screen's bottom
                                    // edge.
                                    v.glovesTime = v.slumberTime = v.vivacityTime = v.shieldTime = 1.0f;
                                    v.slipTime = v.frostTime = 1.0f;
                                    v.grenadeCharges = 0;
                                }),
                                -5.0f,
                                {8, 16, 17, 18, 11, 20, 19}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value is centred across the 60-wide icon column starting at x 735, at 65 above its icon's
// y: "01:15" is 5 × 0.5 × 20 = 50 wide, so x = (60 − 50) / 2 + 735 = 740.
TEST_F(HudTest, ColumnValuesAreCentredAboveTheirIcons) {
    YHudValues v;
    v.lives = 7;
    // 75.9 s shows as "01:15": only whole seconds are shown.
    v.shieldTime = 75.9f;
    v.grenadeCharges = 12;
    Recording r;
    DrawHudValues(v, false, r);
    struct Expect {
        const char* text;
        float y;
    };
    for (const Expect& e :
         {Expect{"7", 455.0f + 65.0f}, Expect{"01:15", 390.0f + 65.0f}, Expect{"12", 325.0f + 65.0f}}) {
        const Recording::TextRec* t = r.FindText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        const float w = std::string(e.text).size() * GLYPH_WIDTH * 20.0f;
        EXPECT_FLOAT_EQ(t->x, (60.0f - w) * 0.5f + 735.0f) << e.text;
        EXPECT_FLOAT_EQ(t->y, e.y) << e.text;
        EXPECT_FLOAT_EQ(t->size, 20.0f);
    }
}

// The ball-mode icon fills the square (735, 520)–(795, 580) above the heart. 61.5 s shows as
// "01:01" at y 585.
TEST_F(HudTest, BallModeIconNeedleAndClock) {
    YHudValues v;
    v.ballMode = 3;
    v.ballModeTime = 61.5f;
    v.aimAngle = 90.0f;
    Recording r;
    DrawHudValues(v, false, r);
    const Recording::QuadRec* icon = r.FindQuad(TestIcon(3));
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->v[0].pos.x, 735.0f);
    EXPECT_FLOAT_EQ(icon->v[0].pos.y, 520.0f);
    EXPECT_FLOAT_EQ(icon->v[2].pos.x, 795.0f);
    EXPECT_FLOAT_EQ(icon->v[2].pos.y, 580.0f);
    EXPECT_FLOAT_EQ(icon->v[1].uv.v, 1.0f);
    // Aimed straight up, the needle is the icon's square unturned.
    const Recording::QuadRec* needle = r.FindQuad(FindShader("ball_angle"));
    ASSERT_NE(needle, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(needle->v[i].pos.x, icon->v[i].pos.x, 1e-3f);
        EXPECT_NEAR(needle->v[i].pos.y, icon->v[i].pos.y, 1e-3f);
    }
    const Recording::TextRec* clock = r.FindText("01:01");
    ASSERT_NE(clock, nullptr);
    EXPECT_FLOAT_EQ(clock->y, 585.0f);
}

// The needle turns by the aim's distance from 90 degrees: 90 leaves it square with the icon, 0
// gives a quarter turn.
TEST_F(HudTest, NeedleTurnsAboutItsCentreByTheAimBelowNinety) {
    YHudValues v;
    v.aimAngle = 0.0f;
    Recording r;
    DrawHudValues(v, false, r);
    const Recording::QuadRec* needle = r.FindQuad(FindShader("ball_angle"));
    ASSERT_NE(needle, nullptr);
    // Turned a quarter about (765, 550): the corner (735, 520) goes to (735, 580) ...
    EXPECT_NEAR(needle->v[0].pos.x, 735.0f, 1e-3f);
    EXPECT_NEAR(needle->v[0].pos.y, 580.0f, 1e-3f);
    // ... and (795, 520) to (735, 520).
    EXPECT_NEAR(needle->v[3].pos.x, 735.0f, 1e-3f);
    EXPECT_NEAR(needle->v[3].pos.y, 520.0f, 1e-3f);
    // Only the positions turn; the texture coordinates keep their corners.
    EXPECT_FLOAT_EQ(needle->v[3].uv.u, 1.0f);
}

// A low ball hides the needle. A negative mode time hides the clock, so no painted text may
// contain ':'.
TEST_F(HudTest, LowBallModesShowNoNeedleAndUntimedModesNoClock) {
    YHudValues v;
    v.lowBall = true;
    v.ballMode = 2;
    v.ballModeTime = -1.0f;
    Recording r;
    DrawHudValues(v, false, r);
    EXPECT_EQ(r.FindQuad(FindShader("ball_angle")), nullptr);
    for (const auto& t : r.texts) EXPECT_EQ(t.text.find(':'), std::string::npos) << t.text;
}

struct TimeCase {
    float seconds;
    const char* text;
};

class HudTimeTest : public ::testing::TestWithParam<TimeCase> {};

// 16 chars leaves room for more than two minute digits, as in "100:00".
TEST_P(HudTimeTest, MinutesAndWholeSeconds) {
    char out[16];
    FormatHudTime(GetParam().seconds, out, sizeof out);
    EXPECT_STREQ(out, GetParam().text);
}

// The seconds are truncated (59.99 gives 59); minutes are not capped at 99; negative and NaN
// inputs give "00:00".
INSTANTIATE_TEST_SUITE_P(Times, HudTimeTest,
                         ::testing::Values(TimeCase{75.9f, "01:15"}, TimeCase{0.0f, "00:00"}, TimeCase{59.99f, "00:59"},
                                           TimeCase{3599.9f, "59:59"}, TimeCase{6000.0f, "100:00"},
                                           TimeCase{-1.0f, "00:00"}, TimeCase{NAN, "00:00"}));

} // namespace
