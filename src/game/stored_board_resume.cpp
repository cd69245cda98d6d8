#include "game/stored_board_resume.h"

#include <algorithm>

#include "engine/logger.h"
#include "engine/xml_node.h"
#include "field/game_cfg.h"
#include "field/reachable_state.h"
#include "field/saved_figure.h"
#include "game/game_state_desc.h"
#include "game/saved_artefact.h"
#include "game/scene_field.h"
#include "game/won_level_figures.h"

namespace {

// The game's total before the stored level: the text's total without the
// points the level made and, at a won level's figures, the time bonus it
// paid. A level that starts afresh earns them again. The field's count is
// held to the total, of which it is a part, as the field's reader holds it,
// and read without a word: that reader, or the line of a text the game did
// not write, reports it.
int32_t TotalBeforeLevel(const CXMLNode& root, const GameStateDesc& state) {
    int64_t points = std::max(state.level_score, 0);
    if (root.IsValid())
        points = std::max<int64_t>(
            points, ReadSavedFigure(root.SelectSingleNode("GameField"), "", "level_score", state.score, 0));
    points += std::max(state.time_bonus, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(state.score - points, 0, state.score));
}

// The lives the game had at the total `score_before`: those the points taken
// back bought (one for each multiple of the score for a life they crossed, as
// play counts them) go back with the points, and a game keeps one at least.
int32_t LivesBefore(const GameStateDesc& state, int32_t score_before) {
    int score_for_life = 0;
    GetGameCfgInt("score_for_life", score_for_life);
    if (score_for_life <= 0) return state.lives;
    const int32_t bought = state.score / score_for_life - score_before / score_for_life;
    return std::max(state.lives - bought, 1);
}

// A kept board whose won figures were dropped plays its level on: the time
// bonus they paid leaves the total, or winning the level would pay it twice.
void TakeBackDroppedBonus(GameStateDesc& state, int32_t bonus_paid) {
    if (bonus_paid <= 0) return;
    const int32_t score_before = std::max(state.score - bonus_paid, 0);
    state.lives = LivesBefore(state, score_before);
    state.score = score_before;
}

// Reads and judges a sealed text's board; true when it is kept.
bool RestoreSealedBoard(const CXMLNode& root, ISceneField& field, GameStateDesc& state, ReachableContext& context) {
    // The board of another episode's artefact is not read into this one.
    bool kept = SavedArtefactFitsEpisode(root, context.episode, context.artefact) && field.Deserialize(root);
    // Saves from before level_won was written stand at the figures where
    // their board is at the level's end.
    context.at_won_figures = KeepWonLevelFigures(state, kept && field.IsAtLevelEnd());
    context.time_bonus = state.time_bonus;
    context.most_time_bonus = MostLevelTimeBonus(context.episode);
    if (kept) kept = field.KeepReachableState(context);
    if (!kept)
        // The line names the level the board was tried at: a damaged level
        // in range gives another level of the episode, which the board does
        // not fit.
        CLogger::Instance().Log(2, "Error: the saved board could not be restored at the saved game's episode %d, "
                                "level %d; the level starts afresh.", context.episode, context.level);
    return kept;
}

}  // namespace

bool ResumeStoredBoard(const CXMLNode& root, ISceneField& field, GameStateDesc& state, ReachableContext& context) {
    const int32_t total_before = TotalBeforeLevel(root, state);
    const int32_t bonus_paid = std::max(state.time_bonus, 0);
    bool kept = false;
    if (state.seal == StoredGameSeal::kSealed) {
        kept = RestoreSealedBoard(root, field, state, context);
    } else {
        // Not a text the game wrote: nothing of it is read beyond the values
        // that place the player, which its reader has judged.
        CLogger::Instance().Log(2, "Error: the saved game at episode %d, level %d was not stored by this game (%s); "
                                "nothing of its board, artefact, trophies, tool charges or won figures is used, and "
                                "the level starts afresh.", context.episode, context.level, DescribeSeal(state.seal));
    }
    // A level that starts afresh has no won figures, whatever the file said.
    if (!kept) context.at_won_figures = false;
    if (!context.at_won_figures) {
        if (kept) TakeBackDroppedBonus(state, bonus_paid);
        state.time_bonus = -1;
        state.level_score = -1;
    } else {
        state.time_bonus = context.time_bonus;
    }
    if (!kept) {
        // Never a half-restored board: as a new start of the level, nothing
        // of the refused game stays, the credits it gave included, by which
        // the fresh level would be judged, and the total is the one the level
        // started with.
        field.StartLevelAfresh();
        context.tool_credits_read.clear();
        state.lives = LivesBefore(state, total_before);
        state.score = total_before;
        // Its artefact holds the fragments of the episode's levels before it.
        field.SetArtefactFragments(context.level);
    }
    return kept;
}
