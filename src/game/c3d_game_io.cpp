// The suspended game: the saved-game text of the running game, stored in and
// erased from the active player's record, and read back at a resume.
#include "engine/fault_translation.h"
#include "engine/logger.h"
#include "engine/user_folder.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/reachable_state.h"
#include "game/c3d_game.h"
#include "game/game_state_desc.h"
#include "game/stored_board_resume.h"
#include "game/stored_game_seal.h"
#include "game/scene_field.h"
#include "profiles/user_profiles.h"

namespace {

// A copy of the last saved game for inspection; nothing reads it.
const char* const kSerialCopy = "serial.xml";

// Written by its full path in the user folder, after the game itself is
// stored, so that on a full disk the copy never takes the room the stored game
// needs; a failure keeps the old copy and is logged.
void SaveSerialCopy(const std::vector<uint8_t>& saved_game) {
    const std::string folder = UserFolderPath("all");
    std::string error = "no user folder";
    CXMLFile xml;
    xml.Parse(saved_game);
    if (folder.empty() || !xml.Save(folder + kSerialCopy, &error))
        CLogger::Instance().Log(2, "Error: unable to save '%s': %s", kSerialCopy, error.c_str());
}

}  // namespace

bool c3DGame::SerializeState(std::vector<uint8_t>& out) {
    if (_snapshot_valid) {
        out = _preserialized_state;
        return true;
    }
    const std::string saved = EnterFolder("all");
    CXMLFile xml;
    bool ok = false;
    try {
        xml.CreateRoot("Suspended");
        CXMLNode root = xml.SelectSingleNode("//Suspended");
        GameStateDesc desc;
        desc.episode = _game_var.episode;
        desc.level = _game_var.level;
        // A level still starting resumes as a new start of it: stored with
        // the total and lives that start began with. One stored as a life
        // is lost starts afresh from the total and lives it has now.
        const bool at_level_start = _state != gsLifeLost && _field->IsLevelStarting();
        desc.score = at_level_start ? _level_start_score : _game_var.score;
        desc.lives = at_level_start ? _level_start_lives : _game_var.lives;
        desc.hiscore_id = _hiscore_entry;
        // The game stored while a won level's figures show: they come back with it.
        desc.time_bonus = _time_bonus_paid;
        desc.level_score = _won_level_score;
        root.AppendChild(WriteGameState(xml, desc));
        // A board that was not written whole never stands for the game.
        const bool field_ok = _field->Serialize(xml, root);
        if (!field_ok) CLogger::Instance().Log(2, "Error: the field's part of the saved game failed; it is not stored.");
        ok = VERIFY(xml.GetXML(out)) && field_ok;
        // The game keeps only what it wrote: every stored text carries its seal.
        if (ok) SealStoredGame(out);
    } catch (...) {
        LeaveFolder(saved);
        throw;
    }
    LeaveFolder(saved);
    return ok;
}

void c3DGame::Serialize() {
    if (!_game_running) return;
    try {
        const uint32_t player = g_profiles.GetActivePlayer();
        // A game that is over or won is not kept, whatever request is pending.
        const bool ended = _pending_request == prGameOver || _pending_request == prGameWon ||
                           _state == gsGameOver || _state == gsGameWon;
        if (ended) {
            ASSERT(g_profiles.ErasePlayerSuspendedGame(player));
            _game_running = 0;
            return;
        }
        const bool save = _pending_request <= prNextLevel || _pending_request == prLeave || _last_level;
        if (!save) return;
        std::vector<uint8_t> suspended_data;
        if (!VERIFY(SerializeState(suspended_data))) return;
        ASSERT(g_profiles.SetPlayerSuspendedGame(player, suspended_data));
        SaveSerialCopy(suspended_data);
    } catch (...) {
        LogCurrentException("c3DGame::Serialize");
    }
}

bool c3DGame::DeserializeState(const std::vector<uint8_t>& data) {
    GameStateDesc state_desc;
    // A text that places no player leaves the game as it is.
    if (!PARSERS::ParseGameState(data, state_desc)) return false;
    return DeserializeState(data, state_desc);
}

bool c3DGame::DeserializeState(const std::vector<uint8_t>& data, GameStateDesc state_desc) {
    // A text cut short is read as far as it is whole: its seal is cut too,
    // so nothing of its board is used beyond the level's points.
    CXMLFile xml;
    xml.ParseWellFormedPart(data);
    const CXMLNode root = xml.SelectSingleNode("//Suspended");
    _game_var.lives = state_desc.lives;
    _game_var.score = state_desc.score;
    _hiscore_entry = state_desc.hiscore_id;
    // The field holds the level's points to the total set above.
    ReachableContext context;
    context.episode = _game_var.episode;
    context.level = _game_var.level;
    context.artefact = _episode_artefact;
    const bool board_ok = ResumeStoredBoard(root, *_field, state_desc, context);
    // A level that starts afresh starts from the total and the lives it
    // started with.
    _game_var.score = state_desc.score;
    _game_var.lives = state_desc.lives;
    _time_bonus_paid = state_desc.time_bonus;
    _won_level_score = state_desc.level_score;
    return board_ok;
}
