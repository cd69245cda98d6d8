#include "game/stored_board_resume.h"

#include "engine/logger.h"
#include "field/reachable_state.h"
#include "game/game_state_desc.h"
#include "game/saved_artefact.h"
#include "game/scene_field.h"
#include "game/won_level_figures.h"

bool ResumeStoredBoard(const CXMLNode& root, ISceneField& field, GameStateDesc& state, ReachableContext& context) {
    // The board of another episode's artefact is not read into this one.
    bool kept = SavedArtefactFitsEpisode(root, context.episode, context.artefact) && field.Deserialize(root);
    // Saves from before level_won was written stand at the figures where
    // their board is at the level's end.
    context.at_won_figures = KeepWonLevelFigures(state, kept && field.IsAtLevelEnd());
    context.time_bonus = state.time_bonus;
    context.most_time_bonus = MostLevelTimeBonus(context.episode);
    if (kept) kept = field.KeepReachableState(context);
    // A level that starts afresh has no won figures, whatever the file said.
    if (!kept) context.at_won_figures = false;
    if (!context.at_won_figures) {
        state.time_bonus = -1;
        state.level_score = -1;
    } else {
        state.time_bonus = context.time_bonus;
    }
    if (!kept) {
        // Never a half-restored board: the level starts afresh. The line names
        // the level the board was tried at: a damaged level in range gives
        // another level of the episode, which the board does not fit.
        CLogger::Instance().Log(2, "Error: the saved board could not be restored at the saved game's episode %d, "
                                "level %d; the level starts afresh.", context.episode, context.level);
        // As a new start of the level: nothing of the refused game stays, the
        // credits it gave included, by which the fresh level would be judged.
        field.StartLevelAfresh();
        context.tool_credits_read.clear();
        // Its artefact holds the fragments of the episode's levels before it.
        field.SetArtefactFragments(context.level);
    }
    return kept;
}
