// The shipped menu pages of every language folder: each page the game loads reads without a
// parser error, holds the controls the game looks up by name (with the class it expects) as
// direct children, names only fonts and shaders that the font and shader files define, and the
// about page carries its digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/content_files.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/log.h"
#include "platform/gpu/null/null_device.h"
#include "platform/sys/files.h"
#include "platform/window/codepage.h"
#include "render/font.h"
#include "render/font_loader.h"
#include "render/render_d3d.h"
#include "render/shader.h"
#include "render/shader_loader.h"
#include "render/texture.h"
#include "shell/fake_shell_host.h"
#include "shell/game_states.h"
#include "shell/ui/ui_containers.h"
#include "shell/ui/ui_display_widgets.h"
#include "shell/ui/ui_input_widgets.h"
#include "shell/ui/ui_layout.h"
#include "shell/ui/ui_table.h"
#include "support/temp_dir.h"

namespace {

using content::GamePath;

// The pages the game loads from every language folder, in its loading order.
constexpr const char* FIXED_PAGES[] = {"scores.yml", "bonuses.yml", "mainmenu.yml", "controls.yml", "bricks.yml",
                                       "pause.yml",  "lev.yml",     "complete.yml", "options.yml",  "about.yml"};

// The shaders the widgets take their look from.
constexpr const char* SKIN_SHADERS[] = {"ui_select", "ui_tracker1", "ui_tracker2", "ui_edit",
                                        "ui_window", "ui_checkbox", "ui_line",     "ui_panel"};

// The class a required control must have; Any asks only that a child with that name exists.
enum class Kind { Any, MenuItem, Text, Edit, Select, Tracker, Image, CheckBox };

// Tests the control's dynamic type with dynamic_cast, so a subclass of the expected widget class
// also passes, and a null control fails every kind, Any included. The return after the switch
// covers a value outside the listed enumerators.
bool IsKind(const UIControl* c, Kind k) {
    switch (k) {
        case Kind::Any: return c != nullptr;
        case Kind::MenuItem: return dynamic_cast<const UIMenuItem*>(c) != nullptr;
        case Kind::Text: return dynamic_cast<const UINamedText*>(c) != nullptr;
        case Kind::Edit: return dynamic_cast<const UIEdit*>(c) != nullptr;
        case Kind::Select: return dynamic_cast<const UISelect*>(c) != nullptr;
        case Kind::Tracker: return dynamic_cast<const UITracker*>(c) != nullptr;
        case Kind::Image: return dynamic_cast<const UIImage*>(c) != nullptr;
        case Kind::CheckBox: return dynamic_cast<const UICheckBox*>(c) != nullptr;
    }
    return false;
}

// One row of REQUIRED: the page file, the name passed to FindChild, and the class that child must
// have. The page is compared by its text, so "*" applies only through the explicit tip-page test
// in the control check.
struct Required {
    const char* page;
    const char* name;
    Kind kind;
};

// What the menu code finds by name on each page ("*" stands for every tip page).
constexpr Required REQUIRED[] = {
    {"mainmenu.yml", "onNewEasyGame", Kind::MenuItem},
    {"mainmenu.yml", "onNewOriginalGame", Kind::MenuItem},
    {"mainmenu.yml", "onScores", Kind::Any},
    {"mainmenu.yml", "onOptions", Kind::Any},
    {"mainmenu.yml", "onInfo", Kind::Any},
    {"mainmenu.yml", "onAbout", Kind::Any},
    {"mainmenu.yml", "onExit", Kind::Any},
    {"pause.yml", "onContinue", Kind::Any},
    {"pause.yml", "onSwitchMainMenu", Kind::Any},
    {"pause.yml", "onExit", Kind::Any},
    {"complete.yml", "score", Kind::Text},
    {"complete.yml", "time", Kind::Text},
    {"complete.yml", "onNextLevel", Kind::Any},
    {"scores.yml", "winnername", Kind::Edit},
    {"scores.yml", "onScoresMainMenu", Kind::Any},
    {"options.yml", "language", Kind::Select},
    {"options.yml", "resolution", Kind::Select},
    {"options.yml", "soundVol", Kind::Tracker},
    {"options.yml", "musicVol", Kind::Tracker},
    {"options.yml", "showTips", Kind::Select},
    {"options.yml", "onOptionsApply", Kind::Any},
    {"options.yml", "onMainMenu", Kind::Any},
    {"controls.yml", "onBonuses", Kind::Any},
    {"controls.yml", "onMainMenu", Kind::Any},
    {"bonuses.yml", "onBonusPrev", Kind::Any},
    {"bonuses.yml", "onBonusNext", Kind::Any},
    {"bonuses.yml", "onMainMenu", Kind::Any},
    {"bricks.yml", "onBonusesBricks", Kind::Any},
    {"bricks.yml", "onMainMenu", Kind::Any},
    {"about.yml", "version", Kind::Text},
    {"about.yml", "onMainMenu", Kind::Any},
    {"lev.yml", "game_mode", Kind::Text},
    {"lev.yml", "level_number", Kind::Text},
    {"lev.yml", "lev_up", Kind::Image},
    {"lev.yml", "lev_down", Kind::Image},
    {"lev.yml", "onStartGame", Kind::Image},
    {"*", "showTips", Kind::CheckBox},
    {"*", "onContinue", Kind::Any},
};

// A layout that records a failed digest check instead of acting on it, so the test can report it
// per file; the flag stays false when the check is off or passes.
struct CheckedPage : UILayout {
    bool protectFailed = false;
    void OnProtectFailure() override { protectFailed = true; }
};

// Lists the language folders under ui/ in name order, so every test visits them in the same order.
// The error_code overload keeps a missing folder from throwing; the list then comes back empty,
// the loops below run zero times, and only the count test fails.
std::vector<std::string> Languages() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KORVELIN_GAME_DIR) + "/ui", ec))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gathers the tip files named by the game modes in data/modes.yml. The set drops a file shared by
// several modes, so each tip page is checked once, and the files come back sorted.
std::vector<std::string> TipPages() {
    std::vector<YGameMode> modes;
    YGameModeLoader(modes).Load(GamePath("data\\modes.yml").c_str());
    std::set<std::string> names;
    for (const YGameMode& m : modes)
        for (const YGameTip& t : m.tips) names.insert(t.fileName);
    return {names.begin(), names.end()};
}

class UiPagesContent : public ::testing::Test {
protected:
    // The data files name their files relative to the game folder, where the game runs.
    static void SetUpTestSuite() {
        // The previous working directory is kept so TearDownTestSuite can put it back for later
        // suites.
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(KORVELIN_GAME_DIR);
        dir_ = new TempDir();
        auto d3d = std::make_shared<gpu::NullDirect3D>();
        // One renderer lives for the whole suite, built over gpu::NullDirect3D; the factory
        // ignores its uint32_t argument and hands out the same shared device each time.
        render_ = new Render_D3D([d3d](uint32_t) -> gpu::Direct3DPtr { return d3d; });
    }
    static void TearDownTestSuite() {
        // The renderer is deleted before the scratch folder, and the directory is restored through
        // an error_code so a failure there cannot throw out of teardown.
        delete render_;
        render_ = nullptr;
        delete dir_;
        dir_ = nullptr;
        std::error_code ec;
        std::filesystem::current_path(previousDir_, ec);
    }
    // Runs `read` with the log in a scratch file and returns the lines it logged.
    static std::vector<std::string> Logged(const std::function<void()>& read) {
        // The scratch file is read back only after LogReopen is called again, and each element of
        // the result is one logged line without its newline.
        LogReopen(dir_->File("log.txt"));
        read();
        LogReopen("");
        std::vector<std::string> lines;
        std::istringstream in(dir_->Read("log.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Keeps the lines that contain "error" or "not found"; the match is case-sensitive, so a line
    // with only "Error" is not kept.
    static std::vector<std::string> Errors(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.find("error") != std::string::npos || l.find("not found") != std::string::npos) out.push_back(l);
        return out;
    }
    static void ReadLanguageResources(const std::string& lang) {
        const std::string folder = "ui\\" + lang + "\\";
        const auto lines = Logged([&] {
            // The shared font and shader files are read before the language folder's own. Any
            // error line from the four reads fails the expectation for that language, which is
            // named in the message.
            ParseFontFile(GamePath("data\\fonts.yml").c_str());
            ParseShaderFile(GamePath("data\\shaders.yml").c_str());
            ParseFontFile(GamePath(folder + "fonts.yml").c_str());
            ParseShaderFile(GamePath(folder + "shaders.yml").c_str());
        });
        EXPECT_TRUE(Errors(lines).empty()) << lang << ": " << ::testing::PrintToString(Errors(lines));
    }

    static inline std::filesystem::path previousDir_;
    static inline TempDir* dir_ = nullptr;
    static inline Render_D3D* render_ = nullptr;
};

// Requires at least two language folders, one of them named english, and each folder must hold
// locale.yml, fonts.yml and shaders.yml; a FileSize of zero or more is taken to mean the file is
// there.
TEST_F(UiPagesContent, ThereAreTwoLanguagesWithTheDefaultFirstChoice) {
    const std::vector<std::string> langs = Languages();
    EXPECT_GE(langs.size(), 2u);
    EXPECT_NE(std::find(langs.begin(), langs.end(), "english"), langs.end());
    for (const std::string& lang : langs)
        for (const char* f : {"locale.yml", "fonts.yml", "shaders.yml"})
            EXPECT_GE(plat::FileSize(GamePath("ui\\" + lang + "\\" + f)), 0) << lang << " lacks " << f;
}

TEST_F(UiPagesContent, EveryPageLoadsWithoutErrorAndHasItsControls) {
    const std::vector<std::string> tips = TipPages();
    // The tip pages come from the modes file; with none found the tip checks below would never
    // run, so the test stops here.
    ASSERT_FALSE(tips.empty());
    for (const std::string& lang : Languages()) {
        ReadLanguageResources(lang);
        std::vector<std::string> pages(std::begin(FIXED_PAGES), std::end(FIXED_PAGES));
        pages.insert(pages.end(), tips.begin(), tips.end());
        for (const std::string& file : pages) {
            SCOPED_TRACE(lang + "/" + file);
            CheckedPage page;
            // Only about.yml is loaded with its digest check on; on every other page protectFailed
            // stays false.
            page.EnableProtect(file == "about.yml");
            const std::string path = GamePath("ui\\" + lang + "\\" + file);
            // The whole log of a load must be the single "Parse layout" line for its path, so any
            // warning or error line makes the vectors differ.
            const auto lines = Logged([&] { page.LoadLayout(path, true); });
            EXPECT_EQ(lines, std::vector<std::string>{"Parse layout " + path});
            EXPECT_FALSE(page.protectFailed) << "digest of " << file << " (run pagestamp)";
            EXPECT_FALSE(page.Children().empty());
            // The page's own box must end at or above y 600, the bottom of the 800 x 600 screen.
            EXPECT_LE(page.y + page.h, 600.0f) << "the page runs off the screen";
            const bool isTip = std::find(tips.begin(), tips.end(), file) != tips.end();
            for (const Required& r : REQUIRED) {
                // A row applies when its page equals this file, or when it is "*" and this file is
                // a tip page; r.page == file compares the text through std::string.
                if (!(r.page == file || (isTip && std::string(r.page) == "*"))) continue;
                EXPECT_TRUE(IsKind(page.FindChild(r.name), r.kind)) << r.name;
            }
            // Every widget fits the 800 x 600 screen.
            for (const UIControl* c : page.Children()) {
                // Hidden children are not measured. Widget x is taken as it is while y is offset
                // by page.y, and the half-pixel slack lets an edge at 800.3 pass; for example
                // page.y 100, c->y 450 and c->h 40 end at 590.
                if (!c->visible) continue;
                EXPECT_GE(c->x, 0.0f) << c->name;
                EXPECT_LE(c->x + c->w, 800.5f) << c->name;
                EXPECT_LE(page.y + c->y + c->h, 600.5f) << c->name;
            }
        }
    }
}

// The game reaches some children by index rather than by name, so their order is fixed. On
// scores.yml children 2 to 15 are texts, which needs at least 16 children.
TEST_F(UiPagesContent, PagesTheGameAddressesByPositionKeepTheirOrder) {
    for (const std::string& lang : Languages()) {
        SCOPED_TRACE(lang);
        CheckedPage scores;
        scores.LoadLayout(GamePath("ui\\" + lang + "\\scores.yml"), true);
        const auto& sc = scores.Children();
        ASSERT_GE(sc.size(), 16u);
        for (std::size_t i = 2; i < 16; ++i) EXPECT_TRUE(IsKind(sc[i], Kind::Text)) << "child " << i;

        CheckedPage bonuses;
        bonuses.LoadLayout(GamePath("ui\\" + lang + "\\bonuses.yml"), true);
        const auto& bc = bonuses.Children();
        ASSERT_GE(bc.size(), 19u);
        // Six rows of image, text, text start at child 1: row 0 takes children 1 to 3 and row 5
        // takes 16 to 18, hence at least 19 children.
        for (std::size_t row = 0; row < 6; ++row) {
            EXPECT_TRUE(IsKind(bc[1 + row * 3], Kind::Image)) << "row " << row;
            EXPECT_TRUE(IsKind(bc[2 + row * 3], Kind::Text)) << "row " << row;
            EXPECT_TRUE(IsKind(bc[3 + row * 3], Kind::Text)) << "row " << row;
        }

        CheckedPage options;
        options.LoadLayout(GamePath("ui\\" + lang + "\\options.yml"), false);
        auto* tips = dynamic_cast<UISelect*>(options.FindChild("showTips"));
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->OptionCount(), 2); // off, on
    }
}

// The tip page's box turns tips off when it is ticked as the tip closes, so it must start unticked:
// a player who just reads the tip and goes on keeps getting tips.
TEST_F(UiPagesContent, ClosingATipLeavesTipsOnUnlessThePlayerTicksTheBox) {
    // A host whose CurrentPageBoxTicked reads the box from whatever page `shown` points at, so
    // YGameStates sees the box of the test's page.
    struct PageHost : FakeShellHost {
        const UIControl* shown = nullptr;
        bool CurrentPageBoxTicked(const char* control) override { return IsBoxTicked(shown, control); }
    };
    // The global setting is saved here and put back after the loops.
    const bool savedShowTips = GetInit().showTips;
    for (const std::string& lang : Languages()) {
        ReadLanguageResources(lang);
        for (const std::string& file : TipPages()) {
            SCOPED_TRACE(lang + "/" + file);
            CheckedPage page;
            page.LoadLayout(GamePath("ui\\" + lang + "\\" + file), true);
            auto* box = dynamic_cast<UICheckBox*>(page.FindChild("showTips"));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->checked) << "the box starts ticked";
            EXPECT_FALSE(box->label.empty());

            PageHost host;
            YGameStates states(host);
            // The untouched pass runs first because a click leaves the box ticked on this page for
            // any later pass. Each pass re-arms showTips, shows the tip, puts the state in GS_TIP
            // and resumes; resuming must reach GS_PLAY, and showTips is cleared only on the ticked
            // pass.
            for (bool tick : {false, true}) {
                GetInit().showTips = true;
                host.ShowTipPage(file);
                host.shown = &page;
                states.state = GS_TIP;
                if (tick) box->OnMouseDown(1, 1.0f, 1.0f);
                states.Resume();
                EXPECT_EQ(GetInit().showTips, !tick) << (tick ? "ticked" : "untouched");
                EXPECT_EQ(states.state, GS_PLAY);
            }
        }
    }
    GetInit().showTips = savedShowTips;
}

// The fonts hold the 256 characters of Windows-1252 and the game draws a text's bytes as they
// are, so the language files are written in that code page. A file saved as UTF-8 would show
// two wrong letters for every umlaut.
TEST_F(UiPagesContent, LanguageFilesAreWrittenInTheFontsCodePage) {
    // The english folder supplies the "default" font, and every language's files are measured
    // against its glyphs.
    ReadLanguageResources("english");
    const YFont* font = FindFontInList("default");
    ASSERT_NE(font, nullptr);
    for (const std::string& lang : Languages()) {
        for (const auto& e : std::filesystem::directory_iterator(std::string(KORVELIN_GAME_DIR) + "/ui/" + lang)) {
            const std::string file = lang + "/" + e.path().filename().string();
            std::string text;
            ASSERT_EQ(plat::ReadFile(e.path().string(), text, 1 << 20, true), plat::ReadStatus::Ok) << file;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                const std::string where = file + " byte " + std::to_string(i);
                // Newline and tab need no glyph; every other byte, carriage return included, must
                // have a width above zero in the font.
                if (c == '\n' || c == '\t') continue;
                ASSERT_GT(font->GetCharWidth(c), 0.0f) << where << " (0x" << std::hex << int(c) << ") has no glyph";
                // Bytes 0xC2 to 0xF4 can open a UTF-8 sequence, so when such a byte has a byte
                // after it, the pair is decoded. The test expects the replacement character
                // 0xFFFD, meaning the bytes are not valid UTF-8. Windows-1252 ü is the single byte
                // 0xFC, above the range and skipped; é is 0xE9, and followed by "t" it decodes to
                // 0xFFFD and passes; UTF-8 ü is 0xC3 0xBC, which decodes to U+00FC and fails.
                if (c < 0xC2 || c > 0xF4 || i + 1 >= text.size()) continue;
                // A copy of i is passed, so whatever DecodeUtf8 does with pos, the loop still
                // steps one byte at a time.
                std::size_t pos = i;
                EXPECT_EQ(plat::DecodeUtf8(text, pos), 0xFFFDu) << where << " starts a UTF-8 sequence";
            }
        }
    }
}

// The pages the main menu state shows, under the logo; its tagline ends at y 96, and a panel
// keeps a clear gap below it.
constexpr const char* PAGES_UNDER_THE_LOGO[] = {"mainmenu.yml", "scores.yml", "options.yml", "controls.yml",
                                                "bonuses.yml",  "bricks.yml", "about.yml"};
constexpr float LOGO_TAGLINE_BOTTOM = 96.0f;
constexpr float TAGLINE_GAP = 12.0f;

// Every text run of a flow, with the flows and tables it places, in page coordinates.
void CollectRuns(const UIBlock* b, std::vector<const UITextRun*>& out) {
    // Tables contribute the runs of each cell's content, row by row; a flow adds its non-empty
    // runs and then recurses into the blocks it places; any other block adds nothing. The pointers
    // refer into the page's blocks, so they are valid only while the page lives.
    if (const auto* table = dynamic_cast<const UITable*>(b)) {
        for (const UITable::Row& r : table->rows)
            for (const UITable::Cell& c : r.cells) CollectRuns(c.content, out);
    } else if (const auto* flow = dynamic_cast<const UIMultiBlock*>(b)) {
        for (const UITextRun& r : flow->runs)
            if (!r.text.empty()) out.push_back(&r);
        for (const UIBlock* p : flow->placed) CollectRuns(p, out);
    }
}

// Each page draws its text and widgets on dark backing panels, so that they read over any
// table and sky; under the logo the panels keep clear of its tagline.
TEST_F(UiPagesContent, EveryPageShowsItsContentOnBackingPanels) {
    const std::vector<std::string> tips = TipPages();
    for (const std::string& lang : Languages()) {
        ReadLanguageResources(lang);
        std::vector<std::string> pages(std::begin(FIXED_PAGES), std::end(FIXED_PAGES));
        pages.insert(pages.end(), tips.begin(), tips.end());
        for (const std::string& file : pages) {
            SCOPED_TRACE(lang + "/" + file);
            CheckedPage page;
            page.LoadLayout(GamePath("ui\\" + lang + "\\" + file), true);
            std::vector<std::array<float, 4>> rects;
            // Panels for which PanelRect returns false are left out; each kept rectangle is x0,
            // y0, x1, y1 in page coordinates.
            for (const UILayout::Panel& p : page.Panels()) {
                std::array<float, 4> r{};
                if (UILayout::PanelRect(p, r.data())) rects.push_back(r);
            }
            ASSERT_FALSE(rects.empty()) << "no backing panel";
            // A box counts as on a panel only when a single rectangle holds all of it, so a box
            // spread over two touching panels fails.
            auto onPanel = [&](float x0, float y0, float x1, float y1) {
                for (const auto& r : rects)
                    if (x0 >= r[0] && y0 >= r[1] && x1 <= r[2] && y1 <= r[3]) return true;
                return false;
            };
            std::vector<const UITextRun*> runs;
            CollectRuns(&page.RootBlock(), runs);
            for (const UITextRun* r : runs) {
                // A run's box rises from its baseline y by the style size, and its width is the
                // font's text width scaled by that size: at size 16, x 50, y 200 and a text width
                // of 5, the box runs from 50,184 to 130,200.
                const float w = r->style.font->GetTextWidth(r->text.c_str()) * r->style.size;
                EXPECT_TRUE(onPanel(r->x, r->y - r->style.size, r->x + w, r->y)) << "text off the panels: " << r->text;
            }
            for (const UIControl* c : page.Children()) {
                // Hidden widgets need no panel.
                if (!c->visible) continue;
                EXPECT_TRUE(onPanel(c->x, c->y, c->x + c->w, c->y + c->h)) << "widget off the panels: " << c->name;
            }
            // Only the pages listed as shown under the logo keep the tagline gap; tip pages and
            // the other fixed pages skip the check.
            const bool underLogo =
                std::find_if(std::begin(PAGES_UNDER_THE_LOGO), std::end(PAGES_UNDER_THE_LOGO),
                             [&](const char* p) { return file == p; }) != std::end(PAGES_UNDER_THE_LOGO);
            if (!underLogo) continue;
            // Panel tops are offset by page.y and must reach 96 + 12 = 108: page.y 40 with a top
            // of 70 gives 110 and passes, while a top of 60 gives 100 and fails.
            for (const auto& r : rects)
                EXPECT_GE(page.y + r[1], LOGO_TAGLINE_BOTTOM + TAGLINE_GAP) << "panel at the tagline";
        }
    }
}

TEST_F(UiPagesContent, FontsAndShadersThePagesNameAreDefined) {
    // The font pattern takes the name attribute of a font tag. The shader pattern needs whitespace
    // before shader= or hot_shader=, so an attribute such as bgshader is not matched.
    const std::regex fontName("<font[^>]*\\sname=\"([^\"]*)\"");
    const std::regex hotFont("hotfont=\"([^\"]*)\"");
    const std::regex shader("\\s(?:hot_)?shader=\"([^\"]*)\"");
    for (const std::string& lang : Languages()) {
        SCOPED_TRACE(lang);
        ReadLanguageResources(lang);
        // Every shader the widgets draw with must exist once this language's resources are read.
        for (const char* s : SKIN_SHADERS) EXPECT_NE(FindShaderInList(s), nullptr) << s;
        for (const auto& e : std::filesystem::directory_iterator(std::string(KORVELIN_GAME_DIR) + "/ui/" + lang)) {
            const std::string file = e.path().filename().string();
            // The three resource files are skipped; every other file in the folder is scanned as
            // text, whether or not it is a page.
            if (file == "fonts.yml" || file == "shaders.yml" || file == "locale.yml") continue;
            std::string text;
            ASSERT_EQ(plat::ReadFile(e.path().string(), text, 1 << 20, true), plat::ReadStatus::Ok);
            for (const std::regex* re : {&fontName, &hotFont}) {
                for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator();
                     ++it) {
                    const YFont* f = FindFontInList((*it)[1].str());
                    // A font counts as defined only when it is found and also has a shader.
                    EXPECT_TRUE(f && f->shader) << file << " names the undefined font " << (*it)[1];
                }
            }
            for (auto it = std::sregex_iterator(text.begin(), text.end(), shader); it != std::sregex_iterator(); ++it) {
                // An empty shader name is let through without a lookup.
                if ((*it)[1].str().empty()) continue;
                EXPECT_NE(FindShaderInList((*it)[1].str()), nullptr)
                    << file << " names the undefined shader " << (*it)[1];
            }
        }
    }
}

// The title over the menus carries a tagline in words: each language's shader file sets the
// "logo" shader to a picture of its own, so that a change of language changes the tagline too.
TEST_F(UiPagesContent, EachLanguageHasATitlePictureOfItsOwn) {
    std::map<std::string, std::string> pictures; // picture -> the language that uses it
    for (const std::string& lang : Languages()) {
        SCOPED_TRACE(lang);
        ReadLanguageResources(lang);
        const YShader* logo = FindShaderInList("logo");
        // The logo shader needs a first stage with a texture; that texture's name is the picture
        // path, which must be a file of non-zero size.
        ASSERT_TRUE(logo && !logo->stages.empty() && logo->stages[0]->texture);
        const std::string picture = logo->stages[0]->texture->name;
        EXPECT_GT(plat::FileSize(GamePath(picture)), 0) << picture;
        // emplace keeps the first language to claim a picture, so a second language naming the
        // same file is reported together with the first one.
        const auto [it, fresh] = pictures.emplace(picture, lang);
        EXPECT_TRUE(fresh) << picture << " is also " << it->second << "'s title";
    }
}

// The text runs of a page, in page order.
std::vector<std::string> PageTexts(const std::string& lang, const std::string& file) {
    // The page is local, so the run texts are copied out before it goes away along with the runs
    // it owns.
    CheckedPage page;
    page.LoadLayout(GamePath("ui\\" + lang + "\\" + file), true);
    std::vector<const UITextRun*> runs;
    CollectRuns(&page.RootBlock(), runs);
    std::vector<std::string> texts;
    for (const UITextRun* r : runs) texts.push_back(r->text);
    return texts;
}

// Searches each text on its own, so a phrase split across two runs is not found.
bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// Keys that act only somewhere are described with where they act: the aim keys set the aim of the
// Original game alone (the controls page names that game as the main menu does), and Esc on the
// pause page leaves the level, where every other key goes on (the pause page says so).
TEST_F(UiPagesContent, TheControlsAndPausePagesSayWhereTheirKeysAct) {
    // Captures the menu item's text up to the first '<' after its opening tag, which is how the
    // menu shows the game's name.
    const std::regex originalGame("<menuitem name=\"onNewOriginalGame\"[^>]*>([^<]+)</menuitem>");
    for (const std::string& lang : Languages()) {
        SCOPED_TRACE(lang);
        ReadLanguageResources(lang);
        std::string menu;
        ASSERT_EQ(plat::ReadFile(GamePath("ui\\" + lang + "\\mainmenu.yml"), menu, 1 << 20, true),
                  plat::ReadStatus::Ok);
        std::smatch name;
        ASSERT_TRUE(std::regex_search(menu, name, originalGame));
        // The controls page must contain that same text within one run, so renaming the game on
        // the menu needs the same change on the controls page.
        EXPECT_TRUE(AnyContains(PageTexts(lang, "controls.yml"), name[1].str()))
            << "the controls page does not say that the aim is the " << name[1] << "'s";
        const std::vector<std::string> pause = PageTexts(lang, "pause.yml");
        // The check is case-sensitive, so "ESC" or "esc" would not count.
        EXPECT_TRUE(AnyContains(pause, "Esc"))
            << "the pause page does not say what Esc does: " << ::testing::PrintToString(pause);
    }
}

TEST_F(UiPagesContent, TheHotFontGlowsInItsShadersColour) {
    ReadLanguageResources("english");
    const YFont* hot = FindFontInList("menuhot");
    ASSERT_TRUE(hot && hot->shader);
    // The first three emissive components are summed, so a glow in any one channel counts.
    const float* e = hot->shader->material.emissive;
    EXPECT_GT(e[0] + e[1] + e[2], 0.5f) << "a black glow would be invisible";
}

} // namespace
