/*
 * Holds the process configuration as typed fields over XMLParser tags. The constructor registers
 * each tag with its defaults, lists the language folders and copies the defaults into the fields.
 * Load reads the game modes once, then the configuration file, and copies the parsed attributes
 * into the fields again. During a parse, OnTag passes splash tags straight to the renderer hook,
 * and game tags either set the progress of the mode they name or are kept aside by name. Save runs
 * the other way, from the fields back into the attributes, and needs a prior Load to know its
 * file.
 */
#include "core/init.h"

#include <algorithm>

#include "core/core_hook.h"
#include "core/log.h"
#include "platform/sys/files.h"

namespace {

// Tag ids follow the AddTag order in the constructor, and the attribute enums below follow each
// MakeTag's order, so they must change together.
enum InitTag {
    TAG_CONFIG = 0,
    TAG_VIDEO = 1,
    TAG_WINDOW = 2,
    TAG_SOUND = 3,
    TAG_RENDER = 4,
    TAG_SPLASH = 5,
    TAG_INTERFACE = 6,
    TAG_GAME = 7,
};

// Attribute positions, in registration order.
enum VideoAttr { VIDEO_FULLSCREEN, VIDEO_MODE, VIDEO_DOUBLE_BUFFER };
enum WindowAttr { WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_MAXIMIZE };
enum SoundAttr { SOUND_VOLUME, SOUND_MUSIC };
enum RenderAttr { RENDER_FPS, RENDER_SHADOWS };
enum SplashAttr { SPLASH_SHADER, SPLASH_BGSHADER, SPLASH_BGCOLOR, SPLASH_WIDTH, SPLASH_HEIGHT };
enum InterfaceAttr { INTERFACE_LANGUAGE, INTERFACE_SHOWTIPS };
// The game positions also index the value lists in unknownGames_, which keep the attributes in
// this order.
enum GameAttr { GAME_NAME, GAME_LEVEL, GAME_SCORES, GAME_LIVES, GAME_PLAYER, GAME_OPEN_LEVELS };

const char* const kModesFile = "data\\modes.yml";
const char* const kLanguagePattern = "ui\\*";
const char* const kDefaultLanguage = "english";

} // namespace

YInitHooks& InitHooks() {
    static YInitHooks hooks;
    return hooks;
}

void NoSplashSlides(const std::string&, const std::string&, const YColor&, float, float) {}

Init::Init() {
    XMLTag tag;
    AddTag(XMLTag("config"));
    AddTag(MakeTag(tag, "video", "fullscreen", "1", "mode", "800x600:32", "double_buffer", "1", nullptr));
    AddTag(MakeTag(tag, "window", "width", "800", "height", "600", "maximize", "0", nullptr));
    AddTag(MakeTag(tag, "sound", "volume", "1", "music", "1", nullptr));
    AddTag(MakeTag(tag, "render", "fps", "0", "shadows", "1", nullptr));
    AddTag(MakeTag(tag, "splash", "shader", "", "bgshader", "", "bgcolor", "000000", "width", "500", "height", "500",
                   nullptr));
    AddTag(MakeTag(tag, "interface", "language", "english", "showtips", "1", nullptr));
    AddTag(MakeTag(tag, "game", "name", "", "level", "-1", "scores", "0", "lives", "0", "player", "", "openLevels", "0",
                   nullptr));
    writeAll = true;
    currentGameMode = 0;
    // The folder list comes first because CopyAttributesToFields looks the configured language up
    // in it.
    languages.Scan(kLanguagePattern, true);
    CopyAttributesToFields();
    // This makes the fallback mode's chances sum to 1: with N kinds, each default of 10 becomes
    // 1/N.
    NormalizeProbabilities(fallbackMode_.probabilities);
}

void Init::Load(const char* file) {
    // Modes are read before the configuration so that its game tags can find their mode. This
    // happens only while none are known: a second Load appends no copies, and a modes file that
    // yielded nothing is tried again.
    if (gameModes.empty()) {
        YGameModeLoader loader(gameModes);
        loader.Load(kModesFile);
    }
    // The name is kept even when the file cannot be read, so Save writes there later; a null file
    // leaves the name empty, and Save refuses.
    fileName = file ? file : "";
    if (file) XMLParser::Load(file);
    // Runs whether or not the parse succeeded, so the fields mirror the tags' current attribute
    // values.
    CopyAttributesToFields();
}

void Init::OnTag(int id) {
    const std::vector<XMLAttribute>& a = tags[static_cast<std::size_t>(id)].attributes;
    if (id == TAG_SPLASH) {
        YColor background;
        background.ParseColor(a[SPLASH_BGCOLOR].value); // a bad colour throws to OnError
        // One slide per splash tag, in file order; the sizes reach the hook as floats.
        CallCoreHook(InitHooks().addSplashSlide, "configuration: add splash slide", a[SPLASH_SHADER].value,
                     a[SPLASH_BGSHADER].value, background, a[SPLASH_WIDTH].AsFloat(), a[SPLASH_HEIGHT].AsFloat());
    } else if (id == TAG_GAME) {
        YGameMode* mode = FindGameMode(a[GAME_NAME].value);
        if (!mode) {
            KeepUnknownGame(a);
            return;
        }
        mode->level = a[GAME_LEVEL].AsInt();
        mode->scores = a[GAME_SCORES].AsInt();
        mode->lives = a[GAME_LIVES].AsInt();
        mode->player = a[GAME_PLAYER].value;
        // Level, scores, lives and player are replaced, but openLevels only grows: a mode at 3
        // that reads 2 stays at 3.
        mode->openLevels = std::max(mode->openLevels, a[GAME_OPEN_LEVELS].AsInt());
    }
}

// Values are copied in attribute order. A name already kept is replaced in place and keeps its
// first-read position; a new name is appended.
void Init::KeepUnknownGame(const std::vector<XMLAttribute>& game) {
    std::vector<std::string> values;
    values.reserve(game.size());
    for (const XMLAttribute& attribute : game) values.push_back(attribute.value);
    for (std::vector<std::string>& kept : unknownGames_) {
        if (kept[GAME_NAME] == values[GAME_NAME]) {
            kept = std::move(values);
            return;
        }
    }
    unknownGames_.push_back(std::move(values));
}

bool Init::OnError(const char* message) {
    // Logs the message with the parser's current line and returns true so the parse goes on.
    LogPrintf(g_Log, "Init parser error, %s, file: %s, line: %d", message, fileName.c_str(), line);
    return true;
}

// Called by the constructor and after each Load; splash and game values are used only while
// parsing, never here.
void Init::CopyAttributesToFields() {
    const std::vector<XMLAttribute>& video = tags[TAG_VIDEO].attributes;
    fullscreen = video[VIDEO_FULLSCREEN].AsBool();
    doubleBuffer = video[VIDEO_DOUBLE_BUFFER].AsBool();
    // Kept as written; the start-up resolves it against the renderer's list once.
    videoMode = video[VIDEO_MODE].value;

    const std::vector<XMLAttribute>& window = tags[TAG_WINDOW].attributes;
    windowWidth = window[WINDOW_WIDTH].AsInt();
    windowHeight = window[WINDOW_HEIGHT].AsInt();
    maximize = window[WINDOW_MAXIMIZE].AsBool();

    // The sound layer maps volumes to attenuation; values outside 0..1 would make it louder than
    // full volume.
    const std::vector<XMLAttribute>& sound = tags[TAG_SOUND].attributes;
    soundVolume = ClampVolume(sound[SOUND_VOLUME].AsFloat());
    musicVolume = ClampVolume(sound[SOUND_MUSIC].AsFloat());

    const std::vector<XMLAttribute>& render = tags[TAG_RENDER].attributes;
    fps = render[RENDER_FPS].AsBool();
    shadows = render[RENDER_SHADOWS].AsBool();

    const std::vector<XMLAttribute>& ui = tags[TAG_INTERFACE].attributes;
    // languageIndex is the configured name's position in the language list; GetLanguagePath and
    // Save check that it names a folder before using it.
    languageIndex = languages.IndexOf(ui[INTERFACE_LANGUAGE].value, 0);
    showTips = ui[INTERFACE_SHOWTIPS].AsBool();
}

bool Init::Save() {
    if (fileName.empty()) {
        LogPrintf(g_Log, "Configuration not saved: no file was loaded");
        return false;
    }

    // The fields go back into the tag attributes, which WriteOpenTag writes out.
    std::vector<XMLAttribute>& video = tags[TAG_VIDEO].attributes;
    video[VIDEO_FULLSCREEN].SetBool(fullscreen);
    video[VIDEO_MODE].value = videoMode;
    video[VIDEO_DOUBLE_BUFFER].SetBool(doubleBuffer);
    std::vector<XMLAttribute>& window = tags[TAG_WINDOW].attributes;
    window[WINDOW_WIDTH].SetInt(windowWidth);
    window[WINDOW_HEIGHT].SetInt(windowHeight);
    window[WINDOW_MAXIMIZE].SetBool(maximize);
    std::vector<XMLAttribute>& sound = tags[TAG_SOUND].attributes;
    sound[SOUND_VOLUME].SetFloat(soundVolume);
    sound[SOUND_MUSIC].SetFloat(musicVolume);
    std::vector<XMLAttribute>& render = tags[TAG_RENDER].attributes;
    render[RENDER_FPS].SetBool(fps);
    render[RENDER_SHADOWS].SetBool(shadows);
    std::vector<XMLAttribute>& ui = tags[TAG_INTERFACE].attributes;
    // With no language folder at that index (none were found), the language read last is kept.
    if (languageIndex >= 0 && static_cast<std::size_t>(languageIndex) < languages.entries.size())
        ui[INTERFACE_LANGUAGE].value = languages.GetName(languageIndex);
    ui[INTERFACE_SHOWTIPS].SetBool(showTips);

    std::string out;
    WriteOpenTag(out, TAG_CONFIG);
    out += '\n';
    // The tags are written in a fixed order, each one open only; splash tags are never written.
    for (int id : {TAG_VIDEO, TAG_WINDOW, TAG_SOUND, TAG_RENDER, TAG_INTERFACE}) {
        out += "  ";
        WriteOpenTag(out, id);
        out += '\n';
    }
    // One game tag is reused for every entry: each pass sets all six attributes before writing, so
    // no value carries over between modes.
    std::vector<XMLAttribute>& game = tags[TAG_GAME].attributes;
    for (const YGameMode& mode : gameModes) {
        game[GAME_NAME].value = mode.name;
        game[GAME_LEVEL].SetInt(mode.level);
        game[GAME_SCORES].SetInt(mode.scores);
        game[GAME_LIVES].SetInt(mode.lives);
        game[GAME_PLAYER].value = mode.player;
        game[GAME_OPEN_LEVELS].SetInt(mode.openLevels);
        out += "  ";
        WriteOpenTag(out, TAG_GAME);
        out += '\n';
    }
    // Progress of modes not known now: written back as read, for a later run that knows them.
    for (const std::vector<std::string>& kept : unknownGames_) {
        if (FindGameMode(kept[GAME_NAME])) continue; // its mode is known by now and written above
        // Copied back by position, up to the shorter of the two lists.
        for (std::size_t i = 0; i < kept.size() && i < game.size(); ++i) game[i].value = kept[i];
        out += "  ";
        WriteOpenTag(out, TAG_GAME);
        out += '\n';
    }
    WriteCloseTag(out, TAG_CONFIG);
    out += '\n';

    // Written beside the old file and renamed over it: a kill at any moment leaves the old settings
    // or the new ones. Where nothing can be made beside it (a read-only or full folder), the old
    // file stays as it is: writing over it in place would leave it empty or cut when cut short.
    plat::AtomicFile file;
    if (!file.Open(fileName)) {
        LogPrintf(g_Log, "Configuration not saved: no temporary file could be made beside %s; it is kept as it was",
                  fileName.c_str());
        return false;
    }
    if (!file.Write(out.data(), out.size()) || !file.Commit()) {
        LogPrintf(g_Log, "Configuration not saved: could not write %s", fileName.c_str());
        return false;
    }
    return true;
}

std::string Init::GetLanguagePath() const {
    if (languageIndex >= 0 && static_cast<std::size_t>(languageIndex) < languages.entries.size())
        return languages.GetPath(languageIndex);
    // No such folder (none were found): the language named in the configuration.
    const std::string& named = tags[TAG_INTERFACE].attributes[INTERFACE_LANGUAGE].value;
    // Example: an empty name gives directory + "english", and a name "french" gives directory +
    // "french" even when no such folder was listed.
    return languages.directory + (named.empty() ? std::string(kDefaultLanguage) : named);
}

// A linear search; with duplicate names, only the first mode is found, both here and in OnTag.
YGameMode* Init::FindGameMode(const std::string& name) {
    for (YGameMode& mode : gameModes)
        if (mode.name == name) return &mode;
    return nullptr;
}

YGameMode& Init::CurrentGameMode() {
    if (currentGameMode >= 0 && static_cast<std::size_t>(currentGameMode) < gameModes.size())
        return gameModes[static_cast<std::size_t>(currentGameMode)];
    // The fallback is rebuilt when its list does not have one entry per bonus kind; changes made
    // through it are never saved, since Save writes only gameModes.
    if (fallbackMode_.probabilities.size() != static_cast<std::size_t>(BONUS_KIND_COUNT)) {
        fallbackMode_ = YGameMode();
        NormalizeProbabilities(fallbackMode_.probabilities);
    }
    return fallbackMode_;
}

Init& GetInit() {
    static Init init;
    return init;
}
