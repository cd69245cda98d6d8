// The field's part of a suspended game: the tiles, the balls, the birds and
// the artefacts, each in its own block, then the field's own "GameField"
// element with the level's progress, a swap under way and the tool charges
// ("ResCredit").
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/log_repeat_limit.h"
#include "engine/logger.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/birds.h"
#include "field/compress_and_fall_balls.h"
#include "field/field_state.h"
#include "field/game_field.h"
#include "field/game_scene_link.h"
#include "field/glove.h"
#include "field/level_cfg.h"
#include "field/level_limits.h"
#include "field/path.h"
#include "field/res_ferryman.h"
#include "field/saved_figure.h"
#include "field/tiles_field.h"

namespace {

constexpr int kFirstTool = 1;  // hammer
constexpr int kLastTool = 3;   // egg
constexpr int kLastStage = 3;
constexpr int kLastEpisodeMessage = 2;
constexpr const char* kOwner = "saved field";

bool HasBlock(const CXMLNode& node, const char* name) {
    if (node.SelectSingleNode(name).IsValid()) return true;
    CLogger::Instance().Log(2, "Error: saved field: the block '%s' is missing.", name);
    return false;
}

// Restores one block of the board; a block that is missing or throws is
// logged and gives false, and the blocks after it are read all the same. A
// block's own reader logs what it finds damaged.
template <class Restore>
bool RestoreBlock(const CXMLNode& node, const char* name, Restore restore) {
    if (!HasBlock(node, name)) return false;
    try {
        return restore();
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: saved field: the block '%s' could not be restored: %s", name, e.what());
        return false;
    }
}

// A saved value as a log line shows it: a number as it is, other text in
// quotes.
std::string Shown(const std::string& text) {
    const bool number = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
    const std::string cut = ShownSavedText(text);
    return number ? cut : "\"" + cut + "\"";
}

// The one line of a sound saved number that the board or the level overrules.
void LogOverruled(const CXMLNode& field, const char* name, const std::string& why, int used) {
    CLogger::Instance().Log(2, "Error: the %s's %s %s %s; %d is used.", kOwner, name,
                            Shown(field.GetAttribute(name, "")).c_str(), why.c_str(), used);
}

// The level's points never pass the game's total, of which they are a part.
int LevelScoreLimit() {
    const IGameSceneLink* scene = GetGameSceneLink();
    const int total = scene ? scene->GetScore() : level_limits::kMaxSavedScore;
    return std::clamp(total, 0, level_limits::kMaxSavedScore);
}

// Every bird of the saved board trapped: the board of a lost life, or of
// the last trap before it.
bool StoredAtALostLife(const CXMLNode& node) {
    const CXMLNodeList birds = node.SelectNodes("Birds/Bird");
    if (birds.GetLength() == 0) return false;
    for (int i = 0; i < birds.GetLength(); ++i)
        if (birds.GetItem(i).GetAttribute("state", "") != std::to_string(CBirds::kTrapped)) return false;
    return true;
}

}  // namespace

bool CGameField::Serialize(CXMLFile& document, CXMLNode& parent) {
    // Credits still flying to their bars count in the charges written below.
    _res_ferryman->DeliverAll();
    bool ok = true;
    _tiles_field->Serialize(parent, document);
    ok = VERIFY(parent.SelectSingleNode("VovaroCells").IsValid()) && ok;
    ok = VERIFY(_balls_field->Serialize(document, parent)) && ok;
    ok = VERIFY(_birds->Serialize(document, parent)) && ok;
    ok = VERIFY(CGlove::Instance().Serialize(document, parent)) && ok;

    IGameSceneLink* scene = GetGameSceneLink();
    // A game saved right after a lost life resumes with the level starting afresh.
    if (scene && scene->GetState() == gsLifeLost) level_is_starting = true;
    CXMLNode field = document.CreateNode("GameField");
    field.SetAttributeBool("level_is_starting", level_is_starting);
    field.SetAttributeInt("level_timer", GetLevelTime());
    // The level's own points so far, counted on after a resume; a level that
    // starts afresh starts them afresh.
    field.SetAttributeInt("level_score", level_is_starting ? 0 : _statistics.score);
    field.SetAttributeInt("num_fragments_at_the_level", num_fragments_at_the_level);
    field.SetAttributeInt("num_fragments_fallen", num_fragments_fallen);
    field.SetAttributeInt("kill_vovaro_cell", _field_state->GetValue());
    field.SetAttributeInt("stage", _stage);
    field.SetAttributeInt("show_begin_episode", show_begin_episode);
    // A swap under way is written with its cells (its balls rest in the slots
    // they hold) and runs again on resume: a matching swap still scores and
    // starts its cascade, a refused one still goes back.
    const int swap_from = _path->GetFrom();
    const int swap_to = _path->GetTo();
    if (_game_flag.swap_balls_on_field == sbSwapping && g_LevelCFG->IsValidCell(swap_from) &&
        g_LevelCFG->IsValidCell(swap_to) && _balls_field->GetCellBallState(swap_from) == bsSWAP &&
        _balls_field->GetCellBallState(swap_to) == bsSWAP) {
        field.SetAttributeInt("swap_from", swap_from);
        field.SetAttributeInt("swap_to", swap_to);
        field.SetAttributeBool("swap_back", _swap_back);
    }
    for (int tool = kFirstTool; scene && tool <= kLastTool; ++tool) {
        int amount = 0;
        if (!scene->GetToolProgress(tool, amount)) continue;
        CXMLNode credit = document.CreateNode("ResCredit");
        credit.SetAttributeInt("type", tool);
        credit.SetAttributeInt("amount", amount);
        field.AppendChild(credit);
    }
    ok = VERIFY(parent.AppendChild(field)) && ok;
    return ok;
}

bool CGameField::Deserialize(const CXMLNode& node) {
    // Credits still in flight count before the saved field takes over.
    _res_ferryman->DeliverAll();
    // What the read finds, for a refused game to go back to.
    if (!_before_read) _before_read = BeforeRead {GetRulesRandomState(), CGlove::Instance().TakeSnapshot()};
    try {
        // A missing or damaged artefact is the glove reader's to say.
        bool ok = CGlove::Instance().Deserialize(node);
        const CXMLNode field = node.SelectSingleNode("GameField");
        int level_score = 0;
        ok = DeserializeFieldElement(field, StoredAtALostLife(node), level_score) && ok;
        _rows_countdown.Set(0);
        if (const int layers = _tiles_field->GetTotalLayers(); layers > 0) _field_state->SetTarget(layers);
        if (level_is_starting) {
            // The level starts afresh, as after the lost life the save was
            // taken at: its goal and its fragment are all to come.
            _stage = 0;
            num_fragments_fallen = 0;
            _field_state->SetValue(0);
        } else {
            int rows_fall_delay = 0;
            GetLevelCfgInt("rows_fall_delay", rows_fall_delay);
            _rows_countdown.Set(static_cast<uint32_t>(std::max(rows_fall_delay + _generators_delay, 0)));
            ok = DeserializeBoard(node, field) && ok;
            ok = RestoreSwap(field) && ok;
            _statistics.score = level_score;
        }
        return ok;
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: the saved field could not be restored: %s", e.what());
        return false;
    }
}

void CGameField::SettleRestoredStage() {
    // The game is kept: its charges are the scene's now.
    _before_read.reset();
    if (IGameSceneLink* scene = GetGameSceneLink())
        for (size_t tool = 0; tool < _pending_charges.size(); ++tool)
            if (_pending_charges[tool] >= 0) scene->SetToolProgress(static_cast<int>(tool), _pending_charges[tool]);
    _pending_charges.clear();
    if (_stage != 0) {
        // The goal was reached before the save: it stays reached, without its blink.
        _field_state->SetValue(std::max(_field_state->GetValue(), _field_state->GetTarget()));
        _field_state->SkipBlink();
    }
    if (_stage > 1)
        if (IGameSceneLink* scene = GetGameSceneLink()) scene->SwitchMood();
}

bool CGameField::HoldRestoredValue(const std::string& attribute, int cell, int held) {
    if (attribute == "stage") {
        _stage = held;
        // Before the goal no fragment has fallen.
        if (_stage == 0) num_fragments_fallen = 0;
    } else if (attribute == "num_fragments_fallen") {
        num_fragments_fallen = held;
    } else if (attribute == "kill_vovaro_cell") {
        _field_state->SetValue(held);
    } else if (attribute == "fragment") {
        // A whole artefact as read collected its trophy: the held count
        // collects it again only where it is whole too.
        if (_before_read) CGlove::Instance().RestoreTrophies(_before_read->glove);
        CGlove::Instance().SetFragmentCount(held);
    } else if (attribute == "show_begin_episode") {
        show_begin_episode = held;
    } else if (attribute == "state" && g_LevelCFG->IsValidCell(cell) && !_balls_field->IsCellEmpty(cell)) {
        // The fragment ball rests, as the level brought it in.
        _balls_field->SetBallState(cell, bsDEFAULT);
    } else if (attribute == "state") {
        // Every trapped bird comes back in `held`, as an unknown saved state
        // does: it lands again, and a row that finds its column full traps it.
        const std::vector<Bird>& birds = _birds->GetBirds();
        for (size_t i = 0; i < birds.size(); ++i)
            if (birds[i].state == CBirds::kTrapped) _birds->SetBirdStateAt(i, held);
    } else if ((attribute == "graph_type" || attribute == "lock_solidity") && g_LevelCFG->IsValidCell(cell) &&
               !_balls_field->IsCellEmpty(cell)) {
        // The fragment ball as the level brings it in: of its kind, unlocked, resting.
        const int kind = attribute == "graph_type" ? held : _balls_field->GetBallAt(cell)->GetDesc().graph_type;
        _balls_field->CreateBall(cell, kind);
        _balls_field->SetBallState(cell, bsDEFAULT);
    } else {
        return false;
    }
    return true;
}

// A damaged figure here costs only itself: the counts are held to their
// ranges, the stage and the episode message fall back to 0, and a damaged
// level_is_starting keeps the board, unless every bird on it stands trapped:
// then the game was stored at a lost life, or in the last trap that loses
// it, and keeping the board would take a second life; the level starts
// afresh as after that life. Only a missing element or a credit of no known
// tool gives false. Whether the figures fit the board and one another is
// judged once the whole field is read.
bool CGameField::DeserializeFieldElement(const CXMLNode& field, bool at_a_lost_life, int& level_score) {
    const bool ok = field.IsValid();
    if (!ok) CLogger::Instance().Log(2, "Error: saved field: the element 'GameField' is missing.");
    level_is_starting = false;
    const char* held = at_a_lost_life ? "1 is used, since every saved bird stands trapped as at a lost life"
                                      : "the board is kept";
    if (ReadSavedBool(field, kOwner, "level_is_starting", level_is_starting, held) == SavedRead::kDamaged)
        level_is_starting = at_a_lost_life;
    if (!level_is_starting) _compress_and_fall->ClearStartSides();
    // The level's time is held far below the integer limit: the figures
    // computed from it at the level's end never overflow.
    int timer = 0;
    HoldSavedInt(field, kOwner, "level_timer", 0, level_limits::kMaxLevelTime, timer);
    // A level brings the game's own number of fragments, whatever the file says.
    num_fragments_at_the_level = kLevelFragments;
    int fragments = kLevelFragments;
    if (ReadSavedInt(field, "", "num_fragments_at_the_level", kLevelFragments, kLevelFragments, fragments, "") ==
        SavedRead::kDamaged)
        LogOverruled(field, "num_fragments_at_the_level", "is not the level's " + std::to_string(kLevelFragments),
                     kLevelFragments);
    // A damaged count is none: whether the stage needs one is judged later.
    num_fragments_fallen = 0;
    ReadSavedInt(field, kOwner, "num_fragments_fallen", 0, kLevelFragments, num_fragments_fallen, "0 is used");
    _stage = 0;
    ReadSavedInt(field, kOwner, "stage", 0, kLastStage, _stage, "0 is used");
    show_begin_episode = 0;
    ReadSavedInt(field, kOwner, "show_begin_episode", 0, kLastEpisodeMessage, show_begin_episode, "0 is used");
    // The level's points so far are part of the game's total, which is held
    // far below the integer limit: points added in play never overflow them.
    // Saves from before the level's points were kept count them from 0.
    level_score = ReadSavedFigure(field, kOwner, "level_score", LevelScoreLimit(), 0);

    // The time runs on once the field is not frozen.
    level_timer.SetPaused(static_cast<uint32_t>(timer));
    if (!_frozen) level_timer.Resume();
    return RestoreToolCredits(field) && ok;
}

// The tool charges ("ResCredit"): a credit of no known tool is left out
// (false); every sound one is counted by its tool, and the first of a tool
// gives its charge, held to the tool's full bar. The charges wait for the
// verdict on the whole game: a refused one leaves the scene's bars as they are.
bool CGameField::RestoreToolCredits(const CXMLNode& field) {
    constexpr const char* kLeftOut = "the credit is left out";
    IGameSceneLink* scene = GetGameSceneLink();
    const CXMLNodeList credits = field.SelectNodes("ResCredit");
    const CLogRepeatLimit repeats;
    _restored_credits.assign(kLastTool + 1, 0);
    _pending_charges.assign(kLastTool + 1, -1);
    bool ok = true;
    for (int i = 0; i < credits.GetLength(); ++i) {
        const CXMLNode credit = credits.GetItem(i);
        const std::string owner = "saved tool credit " + std::to_string(i);
        int type = 0;
        if (ReadRequiredSavedInt(credit, owner, "type", kFirstTool, kLastTool, type, kLeftOut) != SavedRead::kSound) {
            ok = false;
            continue;
        }
        if (_restored_credits[static_cast<size_t>(type)]++ > 0) continue;
        int full = 0;
        if (!scene || !scene->GetToolProgressMax(type, full)) continue;
        int amount = 0;
        HoldSavedInt(credit, owner, "amount", 0, std::max(full, 0), amount);
        _pending_charges[static_cast<size_t>(type)] = amount;
    }
    return ok;
}

bool CGameField::RestoreSwap(const CXMLNode& field) {
    constexpr const char* kDropped = "the swap is dropped";
    const int last = g_LevelCFG->GetCellCount() - 1;
    int from = CELL_ERROR, to = CELL_ERROR;
    const SavedRead read_from = ReadSavedInt(field, kOwner, "swap_from", 0, last, from, kDropped);
    const SavedRead read_to = ReadSavedInt(field, kOwner, "swap_to", 0, last, to, kDropped);
    // No swap was under way (older saves never write one).
    if (read_from == SavedRead::kMissing && read_to == SavedRead::kMissing) return true;
    if (read_from == SavedRead::kDamaged || read_to == SavedRead::kDamaged) return false;
    int from_col = 0, from_row = 0, to_col = 0, to_row = 0;
    const bool usable = IsMovable(from) && IsMovable(to) && !_balls_field->IsFragmentBall(from) &&
                        !_balls_field->IsFragmentBall(to) && g_LevelCFG->CellToPos(from, from_col, from_row) &&
                        g_LevelCFG->CellToPos(to, to_col, to_row) &&
                        std::abs(from_col - to_col) + std::abs(from_row - to_row) == 1;
    if (!usable) {
        CLogger::Instance().Log(2, "Error: the saved field's swap_from %d and swap_to %d cannot swap; %s.", from, to,
                                kDropped);
        return false;
    }
    _path->SetFrom(from);
    _path->SetTo(to);
    // A damaged direction runs the swap forward: its arrival checks it again.
    _swap_back = false;
    ReadSavedBool(field, kOwner, "swap_back", _swap_back, "the swap is checked again on arrival");
    _swap_done = false;
    _balls_field->SetBallState(from, bsSWAP);
    _balls_field->SetBallState(to, bsSWAP);
    _game_flag.swap_balls_on_field = sbSwapping;
    return true;
}

// The board as read: the tiles first, then the goal count against the
// layers they hold, then the balls and the birds.
bool CGameField::DeserializeBoard(const CXMLNode& node, const CXMLNode& field) {
    // A missing block keeps the freshly set-up part rather than emptying it.
    const bool tiles_ok =
        RestoreBlock(node, "VovaroCells", [&] { return _tiles_field->Deserialize(node); });
    bool ok = tiles_ok;
    if (IsScoreGoal())
        RestoreScoreCount(field);
    else
        ok = RestorePlateCount(node, field, tiles_ok) && ok;
    ok = RestoreBlock(node, "BallsField", [&] { return _balls_field->Deserialize(node); }) && ok;
    ok = RestoreBlock(node, "Birds", [&] { return _birds->Deserialize(node); }) && ok;
    return ok;
}

// The count of cleared layers is what the board says: the level's layers
// less those its puzzle cells hold. A saved count that says otherwise is
// logged, with one exception: a sound count that leaves more layers than the
// board holds (and no fewer than the cells on it show cleared) means whole
// puzzle cells went missing from the save, and the board is refused.
bool CGameField::RestorePlateCount(const CXMLNode& node, const CXMLNode& field, bool tiles_ok) {
    constexpr const char* kName = "kill_vovaro_cell";
    const int total = _tiles_field->GetTotalLayers();
    const int cleared = total - _tiles_field->GetRemainingLayers();
    _field_state->SetValue(cleared);
    // A refused tiles block has said why; the level starts afresh.
    if (!tiles_ok) return false;
    const std::string used = "the board's " + std::to_string(cleared) + " is used";
    int count = cleared;
    const SavedRead read = ReadSavedInt(field, kOwner, kName, 0, total, count, used.c_str());
    if (read != SavedRead::kSound || count == cleared) return true;
    if (count > cleared || count < _tiles_field->GetWornLayers()) {
        LogOverruled(field, kName, "is not the " + std::to_string(cleared) + " layers its board has cleared", cleared);
        return true;
    }
    CLogger::Instance().Log(2, "Error: the %s's %s %d leaves %d of the level's %d layers, but the saved VovaroCells "
                            "hold %d: a Cell is missing among those of the index %s%s; the board is refused.", kOwner,
                            kName, count, total - count, total, total - cleared,
                            ShownSavedInts(_tiles_field->GetClearedCells()).c_str(), WornCellsShown(node).c_str());
    return false;
}

// The cells the board shows worn, as the save writes their layers: the
// damage may lie in one of them as well as in the count.
std::string CGameField::WornCellsShown(const CXMLNode& node) const {
    constexpr size_t kShown = 3;
    const std::vector<int> worn = _tiles_field->GetWornCells();
    if (worn.empty()) return "";
    std::string shown = ", or layers are missing from one the board shows worn (";
    for (size_t i = 0; i < worn.size() && i < kShown; ++i) {
        const std::string index = std::to_string(worn[i]);
        const CXMLNode cell = node.SelectSingleNode("VovaroCells/Cell[@index='" + index + "']");
        shown += (i ? ", index " : "index ") + index + " graph_types \"" +
                 ShownSavedText(cell.GetAttribute("graph_types", "")) + "\"";
    }
    if (worn.size() > kShown) shown += ", and " + std::to_string(worn.size() - kShown) + " more";
    return shown + ")";
}

// A level without puzzle tiles counts points toward its goal; the board
// cannot tell them, so the saved count is held to the goal, and whether it
// fits the stage is judged with the rest.
void CGameField::RestoreScoreCount(const CXMLNode& field) {
    int count = 0;
    HoldSavedInt(field, kOwner, "kill_vovaro_cell", 0, std::max(_field_state->GetTarget(), 0), count);
    _field_state->SetValue(count);
}
