#pragma once
// The game scene's own values in a saved-game text ("//Suspended/GameState").
#include <cstdint>
#include <vector>

#include "game/stored_game_seal.h"

class CXMLFile;
class CXMLNode;

// No game has this many episodes, nor an episode this many levels: a saved
// episode or level beyond it is damage (and one past it never overflows).
constexpr int32_t kMaxSavedLevelIndex = 99999;

struct GameStateDesc {
    // -1 when the saved one is damaged: no level of the game.
    int32_t episode = 0;
    int32_t level = 0;
    int32_t lives = 0;
    int32_t score = 0;
    // The game's entry in the best scores; -1 for none (a game saved before
    // entries were kept, or a damaged one: the game then makes a new entry).
    int32_t hiscore_id = -1;
    // A won level's figures, stored with the game at that level's end; -1
    // when the text holds none.
    int32_t time_bonus = -1;
    int32_t level_score = -1;
    // Written with them: the game was stored while the won level's figures showed.
    bool level_won = false;
    // Whether the game itself wrote the text: only a sealed text's board,
    // birds, tiles, artefact, trophies, tool charges and won figures are used.
    StoredGameSeal seal = StoredGameSeal::kMissing;
};

namespace PARSERS {
// False for an empty text or one without a whole "//Suspended/GameState":
// a text that does not parse is read as far as it is well-formed, and its
// GameState counts where its start tag ends before the fault. Missing
// attributes keep their defaults (lives 1, as no game is stored without one). Every
// value is read whole or not at all, and damage is logged with the
// attribute's name: a score, lives or a won level's figure is held to its
// range (level_limits.h), a damaged episode or level names no level (-1),
// a damaged entry in the best scores is none. With `report` false the same
// values are read without a word: the menu's offer of a stored game, which
// the game scene reads again and reports when it resumes it. The text's seal
// is checked and kept in `desc.seal`, without a word.
bool ParseGameState(const std::vector<uint8_t>& data, GameStateDesc& desc, bool report = true);
}  // namespace PARSERS

// The "GameState" element of a stored game, as ParseGameState reads it: the
// entry in the best scores where there is one (hiscore_id 0 or more), and a
// won level's figures with level_won where the time bonus was paid (0 or more).
CXMLNode WriteGameState(CXMLFile& xml, const GameStateDesc& desc);

// A won level's figures count only for a game stored at that level's end:
// one that says so (level_won), or, saved before that was written, one whose
// board was restored at the level's end. Elsewhere they are logged and
// dropped. True when the game resumes at a won level's end.
bool KeepWonLevelFigures(GameStateDesc& desc, bool board_at_level_end);

// The game stored at an episode's end, beside which the player's "next
// episode" mark stands: sealed, at the won figures of the last level of an
// episode that has a next one (`level_counts`: each episode's levels), on a
// board that the resume keeps at those figures: at the level's end (its last
// stage, not starting afresh) and reached in a time. `desc` is `data` as
// ParseGameState read it.
bool IsStoredAtEpisodeEnd(const std::vector<uint8_t>& data, const GameStateDesc& desc,
                          const std::vector<int32_t>& level_counts);
