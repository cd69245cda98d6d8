#pragma once
// A stored game resumed as the game resumes it (Play, Continue), played on
// and won: the saved-game harness runs every input through it, and a test
// that sweeps damaged stored games can run each of them the same way. The
// game's own reader of "GameState" and its one resume of the board
// (stored_board_resume.h) do the work; the game scene is the harness's
// stand-in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/glove.h"
#include "field/reachable_state.h"
#include "field/level_statistics.h"
#include "fuzz_field.h"
#include "game/game_state_desc.h"
#include "game/stored_board_resume.h"

namespace fuzz {

struct ResumedGame {
    bool read = false;          // the text's "GameState" was read; else the game starts afresh
    bool started = false;       // the level it names was started
    bool board_kept = false;    // the saved board was restored; else the level started afresh
    bool at_level_end = false;  // it resumed at a won level's end, with the figures stored there
    GameStateDesc state;        // as the game read it (a won level's figures only where they count)
    LevelStatistics figures;    // the won level's figures at the end of the run
    int32_t score = 0;          // the game's score once the level is won
};

// The shipped levels, as the episode list names them.
inline bool IsShippedLevel(int episode, int level) {
    const std::vector<ShippedEpisode>& episodes = ShippedEpisodes();
    return episode >= 0 && static_cast<size_t>(episode) < episodes.size() && level >= 0 &&
           level < episodes[static_cast<size_t>(episode)].levels;
}

// Resumes `text`: "GameState" read, the level it names started (one the list
// does not hold is refused before anything is loaded), the trophy room, the
// score, then the board restored where it builds the episode's artefact, or
// the level started afresh; played for up to FieldSession::kFrames frames
// unless it resumed at a won level's end, then won with its figures.
// What the run's state is shown to where it stands as a game the player
// could store: once the board is resumed, and once the level is played on
// (before it is won with its figures). The context is the resume's own.
using ResumedStateWatch = std::function<void(const char* moment, CGameField& field, const ReachableContext& context)>;

inline ResumedGame ResumeSavedGame(const std::vector<uint8_t>& text, const ResumedStateWatch& watch = {}) {
    FieldSession& session = FieldSession::Get();
    ResumedGame out;
    out.read = PARSERS::ParseGameState(text, out.state);
    if (!out.read || !IsShippedLevel(out.state.episode, out.state.level)) return out;
    const std::string level = "Levels\\Episode_" + std::to_string(out.state.episode) + "\\Level_" +
                              std::to_string(out.state.level) + ".xml";
    out.started = session.Start(level, out.state.episode, out.state.level);
    if (!out.started) return out;
    CXMLFile xml;
    xml.ParseWellFormedPart(text);
    const CXMLNode root = xml.SelectSingleNode("//Suspended");
    // By the menu, before the scene starts: only from a text the game wrote.
    if (out.state.seal == StoredGameSeal::kSealed) CGlove::Instance().DeserializeTrophyRoom(root);
    else CGlove::Instance().ResetTrophyRoom();
    // The game's total stands before the field is restored, as in the game.
    session.Scene().score = out.state.score;
    // The board read, judged and kept, held or refused as the game does.
    ReachableContext context;
    context.episode = out.state.episode;
    context.level = out.state.level;
    context.artefact = ShippedArtefact(out.state.episode);
    out.board_kept = ResumeStoredBoard(root, session.SceneField(), out.state, context);
    // A level that starts afresh starts from the total it started with.
    session.Scene().score = out.state.score;
    out.at_level_end = out.state.time_bonus >= 0;
    if (watch) watch("resumed", session.Field(), context);
    if (!out.at_level_end) {
        session.Play();
        if (watch) watch("played on", session.Field(), context);
    }
    int32_t time_bonus = out.state.time_bonus;
    int32_t level_score = out.state.level_score;
    out.figures = session.WinLevel(time_bonus, level_score);
    out.score = session.Scene().score;
    return out;
}

inline ResumedGame ResumeSavedGame(const std::string& text) {
    return ResumeSavedGame(std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace fuzz
