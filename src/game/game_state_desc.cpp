#include "game/game_state_desc.h"

#include "engine/logger.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/level_limits.h"
#include "field/saved_figure.h"

namespace {

// A value that places things, within 0..max: missing gives `missing` in
// silence, damage gives `damaged` (with the reader's line naming it).
int ReadSavedPlace(const CXMLNode& node, const char* owner, const char* name, int max, int missing, int damaged,
                   const char* refusal) {
    int value = missing;
    return ReadSavedInt(node, owner, name, 0, max, value, refusal) == SavedRead::kDamaged ? damaged : value;
}

}  // namespace

namespace PARSERS {

bool ParseGameState(const std::vector<uint8_t>& data, GameStateDesc& desc, bool report) {
    const char* const owner = report ? "saved game" : "";
    if (data.empty() || data.front() == 0) return false;
    desc.seal = CheckStoredGameSeal(data);
    // A text cut short or damaged behind its head still places the player
    // wherever its GameState element stands whole; such a text is not sealed,
    // and nothing else of it is used.
    CXMLFile xml;
    xml.ParseWellFormedPart(data);
    const CXMLNode node = xml.SelectSingleNode("//Suspended/GameState");
    if (!node.IsValid()) return false;
    // Another level than the saved one never starts: a damaged one is none.
    const char* const no_level = "the game names no level";
    desc.episode = ReadSavedPlace(node, owner, "episode", kMaxSavedLevelIndex, 0, -1, no_level);
    desc.level = ReadSavedPlace(node, owner, "level", kMaxSavedLevelIndex, 0, -1, no_level);
    // The score and the lives go on growing in play: a saved one is held to
    // 0..max, far enough below the integer limit for them to grow safely.
    desc.score = ReadSavedFigure(node, owner, "score", level_limits::kMaxSavedScore, 0);
    // A game is stored with a life at least: the last one lost ends it, and
    // an ended game is never stored. A text without lives has that one.
    desc.lives = 1;
    HoldSavedInt(node, owner, "lives", 1, level_limits::kMaxSavedLives, desc.lives);
    // Another game's entry is never raised: a damaged one is none, and the
    // game makes its own.
    desc.hiscore_id =
        ReadSavedPlace(node, owner, "hiscore_id", INT32_MAX, -1, -1, "the game makes a new entry in the best scores");
    // The level's points are part of the total.
    desc.time_bonus = ReadSavedFigure(node, owner, "time_bonus", level_limits::kMaxSavedScore, -1);
    desc.level_score = ReadSavedFigure(node, owner, "level_score", desc.score, -1);
    if (ReadSavedBool(node, owner, "level_won", desc.level_won, "the level does not count as won") ==
        SavedRead::kDamaged)
        desc.level_won = false;
    return true;
}

}  // namespace PARSERS

CXMLNode WriteGameState(CXMLFile& xml, const GameStateDesc& desc) {
    CXMLNode state = xml.CreateNode("GameState");
    state.SetAttributeInt("episode", desc.episode);
    state.SetAttributeInt("level", desc.level);
    state.SetAttributeInt("score", desc.score);
    state.SetAttributeInt("lives", desc.lives);
    if (desc.hiscore_id >= 0) state.SetAttributeInt("hiscore_id", desc.hiscore_id);
    if (desc.time_bonus >= 0) {
        state.SetAttributeInt("time_bonus", desc.time_bonus);
        if (desc.level_score >= 0) state.SetAttributeInt("level_score", desc.level_score);
        state.SetAttributeInt("level_won", 1);
    }
    return state;
}

namespace {

// The stage of a board at its level's end, where a won level's figures stand.
constexpr int kLevelEndStage = 3;

// Whether the text's board ("//Suspended/GameField") keeps a won level's
// figures as the resume reads and judges it: at its last stage (a board
// stored as its level starts reads as stage 0), with time run on the level.
// Without a word: the game scene reports the board when it resumes it.
bool IsStoredBoardAtLevelEnd(const std::vector<uint8_t>& data) {
    CXMLFile xml;
    if (!xml.ParseWellFormedPart(data)) return false;
    const CXMLNode field = xml.SelectSingleNode("//Suspended/GameField");
    if (!field.IsValid() || PeekSavedInt(field, "level_is_starting").value_or(0) != 0) return false;
    return PeekSavedInt(field, "stage") == kLevelEndStage && PeekSavedInt(field, "level_timer").value_or(0) > 0;
}

}  // namespace

bool IsStoredAtEpisodeEnd(const std::vector<uint8_t>& data, const GameStateDesc& desc,
                          const std::vector<int32_t>& level_counts) {
    if (desc.seal != StoredGameSeal::kSealed || !desc.level_won || desc.time_bonus < 0) return false;
    if (desc.episode < 0 || static_cast<size_t>(desc.episode) + 1 >= level_counts.size()) return false;
    if (desc.level != level_counts[static_cast<size_t>(desc.episode)] - 1) return false;
    return IsStoredBoardAtLevelEnd(data);
}

bool KeepWonLevelFigures(GameStateDesc& desc, bool board_at_level_end) {
    const bool figures = desc.time_bonus >= 0 || desc.level_score >= 0;
    if (!figures) return false;
    if (desc.time_bonus >= 0 && (desc.level_won || board_at_level_end)) return true;
    CLogger::Instance().Log(2,
                            "Error: the saved game's time_bonus and level_score count only for a game stored at a "
                            "won level's end; this one was stored in play, so they are ignored.");
    desc.time_bonus = -1;
    desc.level_score = -1;
    return false;
}
