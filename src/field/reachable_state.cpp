#include "field/reachable_state.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/logger.h"
#include "field/ball.h"
#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/birds.h"
#include "field/field_state.h"
#include "field/game_cfg.h"
#include "field/game_field.h"
#include "field/game_scene_link.h"
#include "field/glove.h"
#include "field/level_cfg.h"
#include "field/tiles_field.h"

namespace {

constexpr const char* kField = "saved field";
constexpr const char* kArtefact = "saved artefact";
constexpr int kFirstTool = 1;
constexpr int kLastTool = 3;
constexpr int kLastStage = 3;
// Judging again after a hold ends here at the latest: every hold settles
// its rule, so a longer chain means a hold that does not.
constexpr int kMaxHolds = 16;

using Breach = std::optional<StateBreach>;

StateBreach Hold(const std::string& owner, const char* attribute, int value, std::string rule, int held,
                 int index = -1) {
    return {attribute, std::to_string(value), std::move(rule), owner, BreachAction::kHold, held, index};
}

StateBreach Refuse(const std::string& owner, const char* attribute, int value, std::string rule) {
    return {attribute, std::to_string(value), std::move(rule), owner, BreachAction::kRefuseBoard, 0, -1};
}

bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The artefact the field's fragments build: the episode's where it is known.
int ArtefactOf(const ReachableContext& context) {
    const CGlove& glove = CGlove::Instance();
    const int artefact = context.artefact >= 0 ? context.artefact : glove.GetActiveArtefact();
    return glove.IsValidBase(artefact) ? artefact : -1;
}

int FragmentsBrought(int artefact) {
    const CGlove& glove = CGlove::Instance();
    return glove.GetPlacedCount(artefact) + glove.GetFlyingCount(artefact);
}

int ArtefactCells(int artefact) { return static_cast<int>(CGlove::Instance().GetDesc(artefact).cells.size()); }

bool IsArtefactFull(int artefact) { return artefact >= 0 && FragmentsBrought(artefact) >= ArtefactCells(artefact); }

// The episode's message shows only at its first level: at any other no
// dialog answers it, and the field waits for it for ever.
Breach JudgeEpisodeMessage(const CGameField& field, const ReachableContext& context) {
    const int message = field.GetShowBeginEpisode();
    if (message == 0 || context.level <= 0) return std::nullopt;
    return Hold(kField, "show_begin_episode", message,
                "asks for the episode's message at level " + std::to_string(context.level + 1) +
                    ", but only the episode's first level shows it",
                0);
}

// The goal comes before any stage past 0: on a level of puzzle tiles every
// layer is cleared, on a level of points the count has reached its target.
// And the goal passes in the frame it is reached.
Breach JudgeStage(const CGameField& field) {
    const int stage = field.GetStage();
    const CFieldState& goal = field.GetGoal();
    if (stage < 0 || stage > kLastStage)
        return Hold(kField, "stage", stage, "is no stage of a level", 0);
    if (stage != 0 && !goal.IsComplete()) {
        if (field.IsScoreGoal())
            return Hold(kField, "stage", stage,
                        "is past the level's goal of " + std::to_string(goal.GetTarget()) +
                            " points, but its kill_vovaro_cell " + std::to_string(goal.GetValue()) + " is short of it",
                        0);
        const CTilesField& tiles = field.GetTiles();
        return Hold(kField, "stage", stage,
                    "is past the level's goal, but its board holds " + std::to_string(tiles.GetRemainingLayers()) +
                        " of the level's " + std::to_string(tiles.GetTotalLayers()) + " layers",
                    0);
    }
    if (stage != 0 || goal.GetTarget() <= 0 || !goal.IsComplete()) return std::nullopt;
    // Points reach the goal in play, and the fragment enters in the same frame.
    if (field.IsScoreGoal())
        return Hold(kField, "kill_vovaro_cell", goal.GetValue(),
                    "reaches the level's goal of " + std::to_string(goal.GetTarget()) +
                        " points before its stage 0 has passed it",
                    goal.GetTarget() - 1);
    // The plates place the goal: a board without one before the goal has
    // lost them, and the level starts afresh with its own.
    return Refuse(kField, "stage", stage,
                  "is short of the level's goal, but its board holds none of the level's " +
                      std::to_string(field.GetTiles().GetTotalLayers()) +
                      " layers; the fragment enters as the last one goes");
}

// The fragments brought agree with the level from both sides: at level L
// the artefact holds one for each level before it, and this level's from
// stage 2 on (its fragment has left the field), as far as it has cells.
int FragmentsDue(const CGameField& field, const ReachableContext& context, int artefact) {
    const int due = std::max(context.level, 0) + (field.GetStage() >= 2 ? 1 : 0);
    return std::min(due, ArtefactCells(artefact));
}

std::string DueRule(const CGameField& field, const ReachableContext& context, int due) {
    return std::to_string(due) + " fragments the episode's levels have brought by level " +
           std::to_string(context.level + 1) + ", stage " + std::to_string(field.GetStage());
}

Breach JudgeArtefactPast(const CGameField& field, const ReachableContext& context, int artefact) {
    if (artefact < 0) return std::nullopt;
    const int brought = FragmentsBrought(artefact);
    const int due = FragmentsDue(field, context, artefact);
    if (brought <= due) return std::nullopt;
    return Hold(kArtefact, "fragment", brought, "passes the " + DueRule(field, context, due), due);
}

// Fragments short of the levels before this one only count: they are held
// up to them. A level past its fragment's fall without that fragment in the
// artefact would end without ever having brought it: the board is refused,
// and the level is won again by play.
Breach JudgeArtefactShort(const CGameField& field, const ReachableContext& context, int artefact) {
    if (artefact < 0) return std::nullopt;
    const int brought = FragmentsBrought(artefact);
    const int due = FragmentsDue(field, context, artefact);
    if (brought >= due) return std::nullopt;
    if (field.GetStage() >= 2)
        return Refuse(kArtefact, "fragment", brought,
                      "is short of the " + DueRule(field, context, due) + ": the level's own has not reached it");
    return Hold(kArtefact, "fragment", brought, "is short of the " + DueRule(field, context, due), due);
}

// The one fragment the level brings: only while it is in the field (stage
// 1), of the episode's kind, never locked, and only while the artefact has a
// cell for it.
Breach JudgeFragmentBall(const CGameField& field, int artefact, int cell, bool& seen) {
    const CBallsField& balls = field.GetBalls();
    const CBall* ball = balls.GetBallAt(cell);
    const bool now = balls.IsFragmentType(ball->GetDesc().graph_type);
    const char* attribute = now ? "graph_type" : "prev_graph_type";
    const int kind = now ? ball->GetDesc().graph_type : ball->GetPrevDesc().graph_type;
    const std::string owner = "saved ball at cell_index " + std::to_string(cell);
    const int stage = field.GetStage();
    if (stage != 1)
        return Refuse(owner, attribute, kind,
                      "is a fragment the level has not brought in at stage " + std::to_string(stage));
    if (seen) return Refuse(owner, attribute, kind, "is a second fragment; a level brings one");
    seen = true;
    if (artefact < 0) return std::nullopt;
    if (IsArtefactFull(artefact))
        return Refuse(kArtefact, "fragment", FragmentsBrought(artefact),
                      "leaves no cell of the artefact for the fragment in the field");
    const int episode_kind = CGlove::Instance().GetDesc(artefact).fragment_graph_type;
    if (now && kind != episode_kind)
        return Hold(owner, "graph_type", kind,
                    "is not the fragment kind " + std::to_string(episode_kind) + " of the episode's artefact",
                    episode_kind, cell);
    if (ball->GetLockSolidity() != 0)
        return Hold(owner, "lock_solidity", ball->GetLockSolidity(),
                    "locks the level's fragment, which the game never locks", 0, cell);
    // Play never kills the fragment: only its fall out of the field ends it.
    if (ball->GetState() == bsDYING || ball->GetState() == bsDEAD)
        return Hold(owner, "state", ball->GetState(), "is a dying fragment, which play never kills", bsDEFAULT, cell);
    return std::nullopt;
}

bool HasFragmentBall(const CGameField& field) {
    const CBallsField& balls = field.GetBalls();
    for (int cell = 0; cell < g_LevelCFG->GetCellCount(); ++cell)
        if (!balls.IsCellEmpty(cell) && balls.IsFragmentBall(cell)) return true;
    return false;
}

// What the level puts in its field: the kinds of its palette (new balls and
// the mixer's), of its start balls and of its bonus balls (their timers and
// the debug keys), and the special ball a trapped bird drops; locks only on
// its start balls, none stronger than the strongest of them.
struct LevelBalls {
    std::vector<int> kinds;
    int strongest_lock = 0;
};

LevelBalls BallsOfTheLevel(const CBallsField& balls) {
    LevelBalls level;
    for (const BallDesc& desc : balls.GetPalette()) level.kinds.push_back(desc.graph_type);
    for (const BallDesc& desc : balls.GetBonusTypes()) level.kinds.push_back(desc.graph_type);
    for (const InitialCell& start : balls.GetInitialCells()) {
        level.kinds.push_back(start.graph_type);
        level.strongest_lock = std::max(level.strongest_lock, start.lock);
    }
    int special = 0;
    GetGameCfgInt("special_graph_type", special);
    if (special != 0) level.kinds.push_back(special);
    return level;
}

Breach JudgeBallOfTheLevel(const CBall& ball, int cell, const LevelBalls& level) {
    const std::string owner = "saved ball at cell_index " + std::to_string(cell);
    const int kind = ball.GetDesc().graph_type;
    if (!Contains(level.kinds, kind))
        return Refuse(owner, "graph_type", kind, "is no kind of ball this level brings into its field");
    // A bonus ball turns back into the kind it was made from.
    const int before = ball.GetPrevDesc().graph_type;
    if (ball.IsBonus() && before != 0 && !Contains(level.kinds, before))
        return Refuse(owner, "prev_graph_type", before, "is no kind of ball this level brings into its field");
    const int lock = ball.GetLockSolidity();
    if (lock <= level.strongest_lock) return std::nullopt;
    if (level.strongest_lock == 0)
        return Refuse(owner, "lock_solidity", lock, "locks a ball on a level whose map locks none");
    return Refuse(owner, "lock_solidity", lock,
                  "is stronger than the level's strongest lock of " + std::to_string(level.strongest_lock));
}

// Balls stand only on cells of the level's map, of the kinds and locks the
// level gives them.
Breach JudgeBalls(const CGameField& field, int artefact) {
    const CBallsField& balls = field.GetBalls();
    const LevelBalls level = BallsOfTheLevel(balls);
    bool fragment_seen = false;
    for (int cell = 0; cell < g_LevelCFG->GetCellCount(); ++cell) {
        if (balls.IsCellEmpty(cell)) continue;
        if (field.GetTiles().IsHole(cell))
            return Refuse("saved ball", "cell_index", cell, "is no cell of the level's field");
        const CBall* ball = balls.GetBallAt(cell);
        if (!balls.IsFragmentType(ball->GetDesc().graph_type) && !balls.IsFragmentType(ball->GetPrevDesc().graph_type)) {
            if (Breach breach = JudgeBallOfTheLevel(*ball, cell, level)) return breach;
            continue;
        }
        if (Breach breach = JudgeFragmentBall(field, artefact, cell, fragment_seen)) return breach;
    }
    return std::nullopt;
}

// Stage 1 holds the fragment in the field, unless the artefact had no cell
// for one; the fragments fallen count the one that entered.
Breach JudgeFragmentsFallen(const CGameField& field, int artefact) {
    const int stage = field.GetStage();
    const int fallen = field.GetFragmentsFallen();
    const bool artefact_full = IsArtefactFull(artefact);
    const bool in_field = HasFragmentBall(field);
    // The fragment ball places the level's end: without it the level starts afresh.
    if (stage == 1 && !in_field && !artefact_full)
        return Refuse(kField, "stage", stage,
                      "has the level's fragment in the field, but no saved ball's graph_type is a fragment");
    if (stage == 0 && fallen != 0)
        return Hold(kField, "num_fragments_fallen", fallen, "is past 0 before the level's goal (stage 0)", 0);
    const bool entered = in_field || (stage >= 2 && !artefact_full);
    if (stage != 0 && entered && fallen == 0)
        return Hold(kField, "num_fragments_fallen", fallen,
                    "is 0 at stage " + std::to_string(stage) + ", past the fragment's entry", 1);
    return std::nullopt;
}

// Birds sit only where the level puts them: on its generator cells.
Breach JudgeBirds(const CGameField& field) {
    std::vector<int> cells;
    field.GetBirdCells(cells);
    const std::vector<Bird>& birds = field.GetBirdsOnField().GetBirds();
    for (size_t i = 0; i < birds.size(); ++i) {
        const int cell = birds[i].cell;
        if (Contains(cells, cell)) continue;
        const std::string owner = "saved bird " + std::to_string(i);
        if (field.GetTiles().IsHole(cell)) return Refuse(owner, "cell_index", cell, "is no cell of the level's field");
        return Refuse(owner, "cell_index", cell, "is not one of the level's bird cells (its generators)");
    }
    return std::nullopt;
}

// A row that finds a bird's column full (its cell or the one below it
// holds a ball) traps the bird, and the life is lost in the frame the last
// one is trapped. So the game stores every bird trapped only while the last
// trap plays out, over the column that trapped it, and never past the
// level's goal, where no row falls.
Breach JudgeTrappedBirds(const CGameField& field) {
    const std::vector<Bird>& birds = field.GetBirdsOnField().GetBirds();
    const bool all_trapped = !birds.empty() && std::all_of(birds.begin(), birds.end(), [](const Bird& bird) {
        return bird.active && bird.state == CBirds::kTrapped;
    });
    if (!all_trapped) return std::nullopt;
    // The live field at the lost life itself.
    const IGameSceneLink* scene = GetGameSceneLink();
    if (scene && (scene->GetState() == gsLifeLost || scene->GetState() == gsGameOver)) return std::nullopt;
    const int stage = field.GetStage();
    const CBallsField& balls = field.GetBalls();
    const bool over_full = std::any_of(birds.begin(), birds.end(), [&balls](const Bird& bird) {
        return g_LevelCFG->IsValidCell(bird.cell) && !balls.CanDropInto(bird.cell);
    });
    if (stage < 2 && over_full) return std::nullopt;
    const std::string rule = stage >= 2 ? "traps every bird at stage " + std::to_string(stage) +
                                              ", past the level's goal, where no row falls"
                                        : "traps every bird, but none sits over a full column";
    return Hold("saved birds", "state", CBirds::kTrapped, rule, CBirds::kUnsupported);
}

// Every tool with a charge bar has its charge stored once.
Breach JudgeToolCredits(const ReachableContext& context) {
    if (context.tool_credits_read.empty()) return std::nullopt;
    // Asked only for the size of a bar, which it reads without a change.
    IGameSceneLink* scene = GetGameSceneLink();
    for (int tool = kFirstTool; tool <= kLastTool; ++tool) {
        const size_t index = static_cast<size_t>(tool);
        const int read = index < context.tool_credits_read.size() ? context.tool_credits_read[index] : 0;
        int full = 0;
        if (read > 1) return Refuse(kField, "type", tool, "is given " + std::to_string(read) + " times in ResCredit");
        if (read == 0 && scene && scene->GetToolProgressMax(tool, full)) {
            StateBreach breach = Hold(kField, "ResCredit", tool, "is missing: the tool's charge is not stored", 0, tool);
            breach.value = "of type " + breach.value;
            return breach;
        }
    }
    return std::nullopt;
}

// A won level's figures stand only on a board at its end, reached in a time,
// with no more time bonus than the level's formula pays.
Breach JudgeWonLevel(const CGameField& field, const ReachableContext& context) {
    const int stage = field.GetStage();
    if (context.at_won_figures && stage != kLastStage)
        return StateBreach {"level_won", "1", "stands on a board at stage " + std::to_string(stage) + ", not at the level's end",
                            "saved game", BreachAction::kDropWonFigures, 0, -1};
    if (stage != 0 && field.GetLevelTime() == 0)
        return Refuse(kField, "level_timer", 0, "is 0 at stage " + std::to_string(stage) + ": no level is won in 0 ms");
    if (context.at_won_figures && context.most_time_bonus >= 0 && context.time_bonus > context.most_time_bonus)
        return Hold("saved game", "time_bonus", context.time_bonus,
                    "passes the " + std::to_string(context.most_time_bonus) +
                        " points the level's formula pays for its shortest time",
                    context.most_time_bonus);
    return std::nullopt;
}

std::string Outcome(const StateBreach& breach) {
    switch (breach.action) {
        case BreachAction::kHold: return std::to_string(breach.held) + " is used";
        case BreachAction::kDropWonFigures: return "the won level's figures are ignored and the level plays on";
        case BreachAction::kRefuseBoard: break;
    }
    return "the board is refused";
}

// "the saved field's", "the saved birds'".
std::string Possessive(const std::string& owner) { return owner + (owner.back() == 's' ? "'" : "'s"); }

}  // namespace

std::optional<StateBreach> FindStateBreach(const CGameField& field, const ReachableContext& context) {
    const int artefact = ArtefactOf(context);
    if (Breach breach = JudgeEpisodeMessage(field, context)) return breach;
    if (Breach breach = JudgeStage(field)) return breach;
    if (Breach breach = JudgeArtefactPast(field, context, artefact)) return breach;
    if (Breach breach = JudgeBalls(field, artefact)) return breach;
    if (Breach breach = JudgeFragmentsFallen(field, artefact)) return breach;
    if (Breach breach = JudgeArtefactShort(field, context, artefact)) return breach;
    if (Breach breach = JudgeBirds(field)) return breach;
    if (Breach breach = JudgeTrappedBirds(field)) return breach;
    if (Breach breach = JudgeToolCredits(context)) return breach;
    return JudgeWonLevel(field, context);
}

void LogStateBreach(const StateBreach& breach) {
    CLogger::Instance().Log(2, "Error: the %s %s %s %s; %s.", Possessive(breach.owner).c_str(),
                            breach.attribute.c_str(), breach.value.c_str(), breach.rule.c_str(),
                            Outcome(breach).c_str());
}

bool KeepReachableState(CGameField& field, ReachableContext& context) {
    for (int holds = 0; holds <= kMaxHolds; ++holds) {
        const std::optional<StateBreach> breach = FindStateBreach(field, context);
        if (!breach) {
            field.SettleRestoredStage();
            return true;
        }
        LogStateBreach(*breach);
        switch (breach->action) {
            case BreachAction::kRefuseBoard: return false;
            case BreachAction::kDropWonFigures: context.at_won_figures = false; break;
            case BreachAction::kHold:
                if (breach->attribute == "ResCredit") {
                    // The charge the stored game lacks is the empty bar, said.
                    context.tool_credits_read[static_cast<size_t>(breach->index)] = 1;
                    if (IGameSceneLink* scene = GetGameSceneLink()) scene->SetToolProgress(breach->index, breach->held);
                } else if (breach->attribute == "time_bonus") {
                    // The won figures belong to the game around the field.
                    context.time_bonus = breach->held;
                } else if (!field.HoldRestoredValue(breach->attribute, breach->index, breach->held)) {
                    return false;
                }
                break;
        }
    }
    CLogger::Instance().Log(2, "Error: the saved field still breaks a rule after %d holds; the board is refused.",
                            kMaxHolds);
    return false;
}
