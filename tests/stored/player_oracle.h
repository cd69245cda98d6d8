#pragma once
// What a player lives through once a stored game is resumed, judged the same
// way by the stored game's property test and the saved-game harness: a board
// refused says so with a line naming a changed attribute; then, kept or
// started afresh, the game is left alone for 600 frames and played on. No
// life may be lost and no level won in those idle frames unless the game as
// stored (unchanged) does the same; a swap of a move the field reports must
// act; and the level must still be won by the field's own hits. Best scores,
// best times, trophies and the Continue dialog lie beyond the field: the
// application-level sweep judges those.
#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/birds.h"
#include "field/game_scene_link.h"
#include "field/game_field.h"
#include "field/level_cfg.h"
#include "field/move_record.h"
#include "field/tiles_field.h"
#include "stored/stored_game_changes.h"

namespace stored_oracle {

// The frames the resumed game is left alone, before the player's first move.
constexpr int kIdleFrames = 600;
// Swaps the player makes, each of which must act, and the time given for them.
constexpr int kSwaps = 3;
constexpr int kPlayFrames = 60 * 45;
// Frames a swap is given to show that it acts.
constexpr int kActFrames = 90;

// What the oracle plays through.
struct Bench {
    CGameField& field;
    IGameSceneLink& scene;
    // One frame of game time as the game scene runs the level (a stand-in
    // for the scene calls SceneFrame first).
    std::function<void()> tick;
    // The player's two clicks of a swap.
    std::function<void(int from, int to)> swap;
    // The scene's start of the level again after a lost life.
    std::function<void()> restart;
    // Judges the game after a frame: "" or what is wrong (optional).
    std::function<std::string()> judge;
};

// What the idle frames brought.
struct Idle {
    bool lost = false;  // a life was lost
    bool won = false;   // the level counted won (its fragment out, or its figures)
};

inline bool Won(const Bench& bench) {
    return bench.scene.GetState() == gsNextLevel || bench.field.GetStage() >= 2;
}

// A stand-in's part of the scene in a frame: the episode's start message is
// shown (and taken down at once) only at the episode's first level, as the
// scene does; elsewhere it stands, and the field waits for it.
inline void SceneFrame(CGameField& field, const IGameSceneLink& scene) {
    if (scene.GetLevelNumber() == 0 && scene.GetState() == gsDefault && field.NeedShowBeginEpisode())
        field.SetShowBeginEpisode(false);
}

// One frame, then the bench's judge.
inline std::string Frame(Bench& bench) {
    bench.tick();
    return bench.judge ? bench.judge() : "";
}

// The resumed game left alone.
inline Idle LeaveAlone(Bench& bench, std::string& fault) {
    Idle idle;
    for (int i = 0; i <= kIdleFrames; ++i) {
        idle.won = Won(bench);
        idle.lost = bench.scene.GetState() == gsLifeLost;
        if (idle.won || idle.lost || i == kIdleFrames) break;
        if (fault = Frame(bench); !fault.empty()) break;
    }
    return idle;
}

inline bool ReadyForMove(Bench& bench) {
    CGameField& field = bench.field;
    return !field.IsInputBlocked() && field.GetSwapFlag() == CGameField::sbNone && field.GetSelectionState() == 0 &&
           !field.IsAnyBallBusy();
}

// The player swaps the balls of moves the field reports: each must act (the
// swap starts, or the two cells change) within a second and a half.
inline std::string PlayOn(Bench& bench) {
    CBallsField& balls = *bench.field.GetBallsField();
    int acted = 0, wait = 20;
    for (int frame = 0; frame < kPlayFrames; ++frame) {
        if (Won(bench)) return "";
        if (bench.scene.GetState() == gsLifeLost) {
            bench.restart();
            continue;
        }
        if (wait > 0) --wait;
        std::vector<MoveRecord> moves;
        if (wait == 0 && ReadyForMove(bench) && bench.field.FindAvailableMoves(moves) && !moves.empty()) {
            const MoveRecord move = moves[static_cast<size_t>(frame) % moves.size()];
            const CBall* from = balls.GetBallAt(move.from);
            const CBall* to = balls.GetBallAt(move.to);
            bench.swap(move.from, move.to);
            bool acts = false;
            for (int k = 0; k < kActFrames && !acts; ++k) {
                acts = bench.field.GetSwapFlag() != CGameField::sbNone || balls.GetBallAt(move.from) != from ||
                       balls.GetBallAt(move.to) != to || Won(bench) || bench.scene.GetState() == gsLifeLost;
                if (!acts)
                    if (std::string fault = Frame(bench); !fault.empty()) return fault;
            }
            if (!acts)
                return "frozen: the swap of cells " + std::to_string(move.from) + " and " + std::to_string(move.to) +
                       " that the field reports as a move did not act";
            if (++acted >= kSwaps) return "";
            wait = 30;
        }
        if (std::string fault = Frame(bench); !fault.empty()) return fault;
    }
    if (acted == 0) return "frozen: no swap could be made in " + std::to_string(kPlayFrames / 60) + " s of play";
    return "";
}

// Plays `frames` frames, or until the level counts won; "" or what went wrong.
inline std::string PlayFrames(Bench& bench, int frames) {
    for (int i = 0; i < frames && bench.scene.GetState() != gsNextLevel; ++i) {
        if (bench.scene.GetState() == gsLifeLost) return "a life was lost while the level was won by hits";
        if (std::string fault = Frame(bench); !fault.empty()) return fault;
    }
    return "";
}

// The level won by the field's own hits: every plate cleared, then the balls
// under the fragment, until the won level's figures.
inline std::string WinByHits(Bench& bench) {
    CGameField& field = bench.field;
    CTilesField& tiles = *field.GetTilesField();
    CBallsField& balls = *field.GetBallsField();
    const auto starting = [&] { return field.IsLevelStarting() || field.IsInputBlocked(); };
    for (int i = 0; i < 60 * 60 && bench.scene.GetState() != gsNextLevel && starting(); ++i) {
        if (bench.scene.GetState() == gsLifeLost) bench.restart();
        if (std::string fault = Frame(bench); !fault.empty()) return fault;
    }
    if (bench.scene.GetState() == gsNextLevel) return "";
    if (starting()) return "the level never opened for play";
    for (int round = 0; round < 30 && !tiles.GetVovaroCells().empty(); ++round) {
        std::vector<int> cells;
        for (const CVovaroCell& cell : tiles.GetVovaroCells()) cells.push_back(cell.cell);
        for (const int cell : cells) field.HitCell(cell, bsDEAD);
        if (std::string fault = PlayFrames(bench, 60); !fault.empty()) return fault;
    }
    if (!tiles.GetVovaroCells().empty()) return "the plates were not cleared by hits";
    const int width = g_LevelCFG->GetFieldWidth();
    for (int round = 0; round < 150 && field.GetStage() <= 1 && bench.scene.GetState() != gsNextLevel; ++round) {
        for (int cell = 0; cell < g_LevelCFG->GetCellCount(); ++cell) {
            if (balls.IsCellEmpty(cell) || !balls.IsFragmentBall(cell)) continue;
            if (g_LevelCFG->IsValidCell(cell + width) && !balls.IsCellEmpty(cell + width))
                field.HitCell(cell + width, bsDEAD);
            break;
        }
        if (std::string fault = PlayFrames(bench, 20); !fault.empty()) return fault;
    }
    if (std::string fault = PlayFrames(bench, 60 * 60); !fault.empty()) return fault;
    if (bench.scene.GetState() != gsNextLevel)
        return "the level was not won by hits (stage " + std::to_string(field.GetStage()) + ")";
    return "";
}

// Some line of the resume names an attribute one of the changes changed, or
// the element that holds it as the file writes it ("a Cell is missing").
inline bool NamesAny(const std::vector<std::string>& lines, const std::vector<stored_changes::Change>& changes) {
    for (const stored_changes::Change& change : changes) {
        const std::string path = change.element.substr(0, change.element.find('['));
        const std::string tag = path.substr(path.rfind('/') + 1);
        const std::regex word("\\b(" + change.attribute + "|" + tag + ")\\b");
        for (const std::string& line : lines)
            if (std::regex_search(line, word)) return true;
    }
    return false;
}

// How a resume ended, as the oracle needs to know it.
struct Resume {
    bool kept = false;                          // the board was kept; else the level started afresh
    bool at_figures = false;                    // it resumed at a won level's figures
    std::vector<std::string> lines;             // the log's lines of damage during the resume
    std::vector<stored_changes::Change> changes;  // what was changed in the stored game (none: as stored)
    // The kept board has every bird trapped over a full column before the
    // level's goal: the last trap plays out, and the life it loses is the
    // trap's, as from the same board stored in play.
    bool trap_playing_out = false;
};

// Every bird of the kept board stands trapped before the level's goal, one
// of them over a full column: the last trap of a life plays out.
inline bool TrapPlaysOut(const CGameField& field) {
    const std::vector<Bird>& birds = field.GetBirdsOnField().GetBirds();
    const CBallsField& balls = field.GetBalls();
    const bool all_trapped = !birds.empty() && std::all_of(birds.begin(), birds.end(), [](const Bird& bird) {
        return bird.active && bird.state == CBirds::kTrapped;
    });
    const bool over_full = std::any_of(birds.begin(), birds.end(), [&balls](const Bird& bird) {
        return g_LevelCFG->IsValidCell(bird.cell) && !balls.CanDropInto(bird.cell);
    });
    return all_trapped && over_full && field.GetStage() < 2 && !field.IsLevelStarting();
}

// The oracle: "" when the player lives through nothing the game cannot give,
// else what the player lived through. `as_stored` is what the unchanged game
// brought in its idle frames (nullptr: a level started afresh, which loses no
// life and wins nothing when left alone). `win`: the level is then won by hits.
inline std::string Judge(Bench& bench, const Resume& resume, const Idle* as_stored, bool win) {
    if (!resume.kept && !resume.changes.empty() && !NamesAny(resume.lines, resume.changes))
        return "refused without a line naming a changed attribute";
    const Idle fresh;
    const Idle& expected = resume.kept && as_stored ? *as_stored : fresh;
    std::string fault;
    const Idle idle = resume.at_figures ? Idle {false, true} : LeaveAlone(bench, fault);
    if (!fault.empty()) return "left alone, " + fault;
    if (idle.lost && !expected.lost && !resume.trap_playing_out) return "a life was lost without a move";
    if (idle.won && !expected.won)
        return "the level counted won without the field's own hits (stage " + std::to_string(bench.field.GetStage()) +
               ")";
    if (idle.won) return "";
    if (idle.lost) bench.restart();
    if (fault = PlayOn(bench); !fault.empty()) return fault;
    return win ? WinByHits(bench) : "";
}

}  // namespace stored_oracle
