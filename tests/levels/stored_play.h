#pragma once
// A game stored and resumed around the headless player's field as the game
// scene stores and resumes it: the scene's "GameState" beside the field's own
// blocks, and a resume that starts the level the text names, restores the
// trophy room, the score and the board through the game's sequence, and
// judges what it restored with the predicate of the reachable state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "field/reachable_state.h"
#include "graphics/texture_manager.h"

class CGameField;
class CLiveSceneField;

namespace field_test {
class FakeGameSceneLink;
}

namespace stored_play {

// The lives the scene stores (a new game's).
constexpr int kLives = 3;

// A won level's figures as the scene keeps them: -1 until the level is won.
struct Figures {
    int32_t time_bonus = -1;
    int32_t level_score = -1;
};

// The levels of the episode, as the episode list names them (0 for one it lacks).
int LevelCount(int episode);

// The artefact the episode builds, as the episode list names it.
int EpisodeArtefact(int episode);

// The game as the scene stores it: the scene's episode, level, score and
// lives, the won level's figures where they are paid, and the field. False
// when the field's part failed.
bool StoreGame(CGameField& field, const field_test::FakeGameSceneLink& scene, const Figures& figures,
               std::string& text);

struct Resumed {
    bool started = false;     // the level the text names was started (one the list lacks is not)
    bool board_kept = false;  // the board was restored; else the level started afresh
    bool at_figures = false;  // it resumed at a won level's figures
    int32_t time_bonus = -1, level_score = -1;  // the figures it resumed with
    std::optional<StateBreach> breach;          // the restored state against the predicate
    std::vector<std::string> complaints;        // the log's lines of damage during the resume
};

// Resumes `text` into the field and the scene as Play, Continue does: the
// level it names started with its episode's artefact, the trophy room, the
// score, then the board through the game's one resume sequence.
Resumed ResumeGame(CLiveSceneField& field, field_test::FakeGameSceneLink& scene, const std::string& text);

// The log's lines of damage written while `run` ran.
std::vector<std::string> ComplaintsDuring(const std::function<void()>& run);

// The birds' pictures held loaded: a resume drops every bird and makes them
// anew, and the store would read and decode the picture again each time.
std::vector<CTextureHold> HoldBirdTextures();

// How two stored games' boards differ ("" when they do not): every attribute
// of every element, by the element's place (a ball by its cell, a credit by
// its tool), but the age of a ball, which a resume starts afresh, and a ball
// on its way or dying, which comes back resting or dead.
std::string BoardDifference(const std::string& before, const std::string& after);

}  // namespace stored_play
