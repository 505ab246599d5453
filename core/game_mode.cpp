/*
 * Reads game-mode tags into YGameMode records appended to the vector the loader was given.
 * XMLParser::Load calls OnTag for each opening tag and OnCloseTag for each closing one. current_
 * holds the index of the mode being filled and bonusCounter_ the next bonus kind to set, so bonus
 * and tip tags land in the current game. A mode is finished, with its probabilities normalised,
 * when its game tag closes, when another game tag opens first, or when the file ends inside it.
 */
#include "core/game_mode.h"

#include <cmath>
#include <string>

#include "core/core_hook.h"
#include "core/log.h"

namespace {

// Tag ids are the positions AddTag gives in the constructor, so this order must match the
// registration order there.
enum ModeTag { TAG_GAME = 0, TAG_BONUS = 1, TAG_TIP = 2 };

// Attributes of "game", in registration order.
enum GameAttr {
    GAME_NAME,
    GAME_LOW_BALL,
    GAME_BONUS_MODE,
    GAME_SWELL_BONUSES,
    GAME_WIDE_RACKET,
    GAME_PERIMETER_BORDER,
    GAME_TELEPORTS,
    GAME_DEFAULT_PROB,
    GAME_POPUP_LOSSES,
    GAME_POPUP_SCORES,
    GAME_TIMER_BALL,
};
enum BonusAttr { BONUS_NAME, BONUS_PROB };
enum TipAttr { TIP_FILENAME, TIP_HITS };

// Zero passes; NaN, infinities and negatives fail, and callers then use 0.
bool IsUsableProbability(float p) { return std::isfinite(p) && p >= 0.0f; }

} // namespace

YGameModeHooks& GameModeHooks() {
    static YGameModeHooks hooks;
    return hooks;
}

void NoTipPages(const std::string&) {}

// Every bonus kind starts at the mode's defaultProb; bonus tags then overwrite entries from the
// front, so kinds without a tag keep it.
YGameMode::YGameMode(float prob) : defaultProb(prob), probabilities(static_cast<std::size_t>(BONUS_KIND_COUNT), prob) {}

// Example: {30, 10, -5} becomes {30, 10, 0}, the sum is 40 and the scale 0.025, giving {0.75,
// 0.25, 0}.
void NormalizeProbabilities(std::vector<float>& probabilities) {
    float sum = 0.0f;
    for (float& p : probabilities) {
        if (!IsUsableProbability(p)) p = 0.0f;
        sum += p;
    }
    if (!(sum > 0.0f) || !std::isfinite(sum)) {
        // Nothing to share out (every kind at 0, or a sum beyond the float range).
        for (float& p : probabilities) p = 0.0f;
        return;
    }
    const float scale = 1.0f / sum;
    for (float& p : probabilities) p *= scale;
}

// Tags are registered in ModeTag order; each MakeTag takes name and default pairs ended by
// nullptr, in the order the attribute enums number them.
YGameModeLoader::YGameModeLoader(std::vector<YGameMode>& modes) : modes_(modes) {
    XMLTag tag;
    AddTag(MakeTag(tag, "game", "name", "", "lowBall", "1", "bonusMode", "2", "swellBonuses", "1", "wideRacket", "1",
                   "perimeterBorder", "1", "teleports", "0", "defaultProb", "10", "popupLosses", "0", "popupScores",
                   "1", "timerBall", "1", nullptr));
    AddTag(MakeTag(tag, "bonus", "name", "", "prob", "10", nullptr));
    AddTag(MakeTag(tag, "tip", "filename", "", "hits", "1", nullptr));
}

void YGameModeLoader::Load(const char* file) {
    current_ = -1;
    bonusCounter_ = 0;
    fileName_ = file ? file : "";
    const std::size_t before = modes_.size();
    const bool read = XMLParser::Load(file);
    if (current_ >= 0) {
        // A file cut off inside a game: finish that mode as its closing tag would have.
        OnError("Tag <game> not closed.");
        CloseCurrent();
    }
    // Only when the file was read, so an unreadable file is not also reported as empty.
    if (read && modes_.size() == before) OnError("No <game> in the file.");
}

void YGameModeLoader::CloseCurrent() {
    if (current_ >= 0 && static_cast<std::size_t>(current_) < modes_.size())
        NormalizeProbabilities(modes_[static_cast<std::size_t>(current_)].probabilities);
    current_ = -1;
}

void YGameModeLoader::OnTag(int id) {
    const std::vector<XMLAttribute>& a = tags[static_cast<std::size_t>(id)].attributes;
    switch (id) {
        case TAG_GAME: {
            // An earlier game still open is finished first, so its probabilities are normalised
            // before the new mode is appended.
            if (current_ >= 0) {
                OnError("Tag <game> not closed.");
                CloseCurrent();
            }
            float prob = a[GAME_DEFAULT_PROB].AsFloat();
            // A bad defaultProb becomes 0, so every kind without its own bonus tag then has no
            // chance.
            if (!IsUsableProbability(prob)) {
                OnError(("Bad defaultProb: " + a[GAME_DEFAULT_PROB].value + ".").c_str());
                prob = 0.0f;
            }
            YGameMode mode(prob);
            mode.name = a[GAME_NAME].value;
            mode.lowBall = a[GAME_LOW_BALL].AsBool();
            mode.bonusMode = a[GAME_BONUS_MODE].AsInt();
            mode.swellBonuses = a[GAME_SWELL_BONUSES].AsBool();
            mode.wideRacket = a[GAME_WIDE_RACKET].AsBool();
            mode.perimeterBorder = a[GAME_PERIMETER_BORDER].AsBool();
            mode.teleports = a[GAME_TELEPORTS].AsBool();
            mode.popupLosses = a[GAME_POPUP_LOSSES].AsBool();
            mode.popupScores = a[GAME_POPUP_SCORES].AsBool();
            mode.timerBall = a[GAME_TIMER_BALL].AsBool();
            modes_.push_back(std::move(mode));
            // The new mode becomes current, and its bonus tags count again from kind 0.
            current_ = static_cast<int>(modes_.size()) - 1;
            bonusCounter_ = 0;
            break;
        }
        case TAG_BONUS: {
            // A bonus outside any game is dropped without a message.
            if (current_ < 0) break;
            std::vector<float>& probabilities = modes_[static_cast<std::size_t>(current_)].probabilities;
            // Example with 5 kinds: the sixth tag sees bonusCounter_ 5, logs, and moves the
            // counter to 6; later tags compare 6, 7 and so on against 5 and stay silent.
            if (static_cast<std::size_t>(bonusCounter_) >= probabilities.size()) {
                // Said once per game: every further tag is beyond the kinds too.
                if (static_cast<std::size_t>(bonusCounter_++) == probabilities.size())
                    OnError(("More <bonus> tags than the " + std::to_string(probabilities.size()) +
                             " bonus kinds, the extra ones are ignored.")
                                .c_str());
                break;
            }
            // A wrong name is only logged; the value still goes to the kind at this position.
            CheckBonusName(bonusCounter_, a[BONUS_NAME].value);
            float prob = a[BONUS_PROB].AsFloat();
            if (!IsUsableProbability(prob)) {
                OnError(("Bad prob: " + a[BONUS_PROB].value + ".").c_str());
                prob = 0.0f;
            }
            // The counter advances even for a bad prob, which then leaves that kind at 0.
            probabilities[static_cast<std::size_t>(bonusCounter_++)] = prob;
            break;
        }
        case TAG_TIP: {
            if (current_ < 0) {
                OnError("Tag <tip> outside <game>.");
                break;
            }
            YGameTip tip;
            tip.fileName = a[TIP_FILENAME].value;
            tip.hits = a[TIP_HITS].AsInt();
            tip.armed = 1;
            modes_[static_cast<std::size_t>(current_)].tips.push_back(tip);
            // Called once per tip tag read, so a page named by two modes is passed to the hook
            // twice.
            CallCoreHook(GameModeHooks().registerTipPage, "game modes: register tip page", tip.fileName);
            break;
        }
        default: break;
    }
}

void YGameModeLoader::CheckBonusName(int position, const std::string& name) {
    // No check is made for an empty name or for a position that IsBonusKind rejects.
    if (name.empty() || !IsBonusKind(position)) return;
    const char* expected =
        CallCoreHook(GameModeHooks().bonusKindName, "game modes: bonus kind name", BonusKindAt(position));
    if (expected && name != expected)
        OnError(("Bonus " + std::to_string(position) + " is named \"" + name + "\" but sets kind " +
                 std::to_string(position) + " \"" + expected + "\".")
                    .c_str());
}

void YGameModeLoader::OnCloseTag(int id) {
    if (id == TAG_GAME) CloseCurrent();
}

bool YGameModeLoader::OnError(const char* message) {
    // line is the parser's current line; returning true lets the parse go on.
    LogPrintf(g_Log, "Game mode config loader error, %s, file: %s, line: %d", message, fileName_.c_str(), line);
    return true;
}
