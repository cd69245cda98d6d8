/*
 * Keeps the tiles under the balls. LoadConfig turns the level's Field node into records, generator
 * cells and layered puzzle cells. Build turns those into drawn base tiles in _cells and live
 * puzzle cells in _vovaro_cells, then builds the fire and starts the appearance. During play
 * DamageTile peels one layer at a time off a puzzle cell and drops the cell after its last,
 * keeping _vovaro_index, the per-cell map into _vovaro_cells, in step. Queries compare live puzzle
 * cells with the level's _layered_cells, and Serialize and Deserialize save and rebuild what is
 * left after Build has sized _cells.
 */
#include "field/tiles_field.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers.h"
#include "engine/log_repeat_limit.h"
#include "engine/logger.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/game_cfg.h"
#include "field/graph_obj.h"
#include "field/graph_obj_manager.h"
#include "field/level_cfg.h"
#include "field/level_limits.h"
#include "field/saved_figure.h"
#include "field/tiles_appearer.h"
#include "field/tiles_dissolver.h"
#include "field/tiles_fire.h"

namespace {

// With this many puzzle cells left or fewer, they all animate.
constexpr size_t kLastCells = 6;

// An entry cell's delay is added to the level's row delay; one beyond the
// limit is logged and held to it. A negative delay (the cell takes part in
// every falling row) adds nothing and stays.
int CheckedGeneratorDelay(int delay, int x, int y) {
    // Any delay at or below the limit returns as given, negative ones included; only a larger
    // delay is logged and cut to the limit.
    if (delay <= level_limits::kMaxGeneratorDelay) return delay;
    CLogger::Instance().Log(2, "Error: the entry cell (%d; %d) has the delay %d, above %d; %d is used.", x, y, delay,
                            level_limits::kMaxGeneratorDelay, level_limits::kMaxGeneratorDelay);
    return level_limits::kMaxGeneratorDelay;
}

}  // namespace

// _ren_keeper is declared and so made first, so the tiles, layers and fire created later can batch
// through it.
CTilesField::CTilesField()
    : _ren_keeper(std::make_shared<CRendererKeeper>()),
      _appearer(std::make_shared<CTilesAppearer>(this)),
      _dissolver(std::make_shared<CTilesDissolver>(this)),
      _fire(std::make_unique<CTilesFire>(*this)) {}

CTilesField::~CTilesField() {
    // The fire and the tiles leave the keeper's batches before it goes.
    _fire.reset();
    // Members are destroyed after this body in reverse declaration order, so _ren_keeper, declared
    // first, outlives them; clearing here also drops tiles and layers before _appearer and
    // _dissolver go.
    _vovaro_cells.clear();
    _cells.clear();
}

// ---------------------------------------------------------------- loading

bool CTilesField::LoadConfig(const CXMLNode& config) {
    const CXMLNode field = config.SelectSingleNode("Field");
    if (!field.IsValid()) return false;
    // Clear tears down the tiles, layers and fire of a level built before; a first load skips it.
    if (!_cells.empty()) Clear();
    _multi_layer = false;
    _records.clear();
    _generators.clear();
    _layered_cells.clear();
    // One empty tile per cell of the level's geometry, filled by BuildTiles; this size also bounds
    // later range checks and _vovaro_index.
    _cells.assign(static_cast<size_t>(g_LevelCFG->GetCellCount()), CCellTile {});

    std::vector<bool> seen(_cells.size(), false);
    const CLogRepeatLimit repeats;
    const CXMLNodeList nodes = field.SelectNodes("Cell");
    for (int i = 0; i < nodes.GetLength(); ++i) {
        const CXMLNode node = nodes.GetItem(i);
        // A Cell without x or y is read at 0 on that axis.
        const int x = node.GetAttributeInt("x", 0), y = node.GetAttributeInt("y", 0);
        const int cell = g_LevelCFG->PosToCell(x, y);
        if (cell == CELL_ERROR) {
            CLogger::Instance().Log(2, "Error: Invalid cell pos (%d; %d)", x, y);
            continue;
        }
        // A second description of a cell would leave a stray tile under the first.
        if (seen[static_cast<size_t>(cell)]) {
            CLogger::Instance().Log(2, "Error: Cell (%d; %d) is described twice, the first one is kept", x, y);
            continue;
        }
        seen[static_cast<size_t>(cell)] = true;

        const bool active = node.GetAttributeBool("active", true);
        const CXMLNodeList groups = node.SelectNodes("Group");
        const int n = groups.GetLength();
        // A generator keeps only its base-tile record; any extra Groups give it no puzzle layers.
        if (node.GetAttribute("type", "") == "GENERATOR") {
            _generators.push_back({cell, CheckedGeneratorDelay(node.GetAttributeInt("delay", 0), x, y)});
        } else if (n >= 2) {
            CLayeredCell layered {cell, {}};
            // Layers run from the last Group back to the second, so layers[0] is shown and cleared
            // first. Example: Groups with tiles 1, 2, 3 give base tile 1 and layers {3, 2}; more
            // than two Groups make the level multi-layer.
            for (int g = n - 1; g >= 1; --g) layered.layers.push_back(groups.GetItem(g).GetAttributeInt("tile", 0));
            if (n > 2) _multi_layer = true;
            _layered_cells.push_back(std::move(layered));
        }
        // Every kept cell, generators included, records its first Group as the base tile, with
        // that Group's rotate as its angle.
        const CXMLNode base = groups.GetItem(0);
        _records.push_back({cell, active, base.GetAttributeInt("rotate", 0), base.GetAttributeInt("tile", 0)});
    }
    return true;
}

// ---------------------------------------------------------------- building

void CTilesField::Build() {
    BuildTiles();
    _fire->Build();
    StartAppear();
}

void CTilesField::BuildTiles() {
    for (const CTileRecord& record : _records) {
        // A record outside _cells is skipped rather than indexed.
        if (static_cast<size_t>(record.cell) >= _cells.size()) continue;
        CCellTile new_cell {record.active, CreateTileObject(record.cell, record.tile, 0)};
        ASSERT_THROW_IF_FAILED(new_cell.object.get() != NULL);
        new_cell.object->SetAngle(static_cast<float>(record.rotate));
        // The new tile replaces the empty one, so a cell no record names stays empty for
        // IsCellEmpty.
        _cells[static_cast<size_t>(record.cell)] = std::move(new_cell);
    }
    BuildLayers(_layered_cells);
}

void CTilesField::BuildLayers(const std::vector<CLayeredCell>& cells) {
    _vovaro_cells.clear();
    // Every cell starts with no puzzle cell, so a second BuildLayers drops all earlier ones.
    _vovaro_index.assign(_cells.size(), -1);
    for (const CLayeredCell& layered : cells) {
        const size_t cell = static_cast<size_t>(layered.cell);
        // The index doubles as the duplicate check: a cell already taken has an entry of 0 or
        // more.
        if (layered.layers.empty() || cell >= _cells.size() || _vovaro_index[cell] >= 0) {
            CLogger::Instance().Log(
                2, "Error: Puzzle cell %d skipped: not a cell of the field, no layers or given twice", layered.cell);
            continue;
        }
        // Set before the push, so it equals the new entry's position; each puzzle cell starts with
        // nothing removed, showing layers[0].
        _vovaro_index[cell] = static_cast<int>(_vovaro_cells.size());
        _vovaro_cells.push_back({layered.cell, CreateLayerObject(layered.cell, layered.layers[0]), 0, layered.layers});
    }
}

std::shared_ptr<CGraphOBJ> CTilesField::CreateTileObject(int cell, int graph_type, int state) {
    const CGraphStateDesc* desc = g_TilesGraphBase->FindStateDesc(graph_type, state);
    // A graph type or state the tiles base lacks gives no object; each caller decides whether that
    // is a failure.
    if (!desc) return {};
    // Sized to one cell, batched through the field's renderer keeper and placed at the cell's
    // screen position.
    auto object =
        std::make_shared<CGraphOBJ>(*desc, g_GameCFG->GetCellWidth(), g_GameCFG->GetCellHeight(), _ren_keeper.get());
    float x = 0, y = 0;
    g_LevelCFG->CellToScr(cell, x, y);
    object->SetPosition(x, y);
    return object;
}

std::shared_ptr<CGraphOBJ> CTilesField::CreateLayerObject(int cell, int graph_type) {
    std::shared_ptr<CGraphOBJ> object = CreateTileObject(cell, graph_type, 0);
    // The cell still takes its hits; it only has no picture.
    if (!object) {
        CLogger::Instance().Log(2, "Error: Puzzle layer %d of cell %d is not in the tiles base", graph_type, cell);
        return object;
    }
    // Stays stopped until AnimateLastCells starts it near the level's end.
    object->SetAnimationRunning(false);
    return object;
}

void CTilesField::Clear() {
    // Records, generators and the level's layered cells stay; LoadConfig clears those before the
    // next level.
    _cells.clear();
    _vovaro_cells.clear();
    _vovaro_index.clear();
    _fire->Clear();
    // An appearance of the old level has nothing left to show.
    _appearer = std::make_shared<CTilesAppearer>(this);
}

// ---------------------------------------------------------------- play

void CTilesField::Update() {
    // The appearance steps first, then the last-cells animation, then the fade.
    if (_appearer->IsRunning()) _appearer->Update();
    AnimateLastCells();
    if (_dissolver->IsActive()) _dissolver->Update();
}

void CTilesField::AnimateLastCells() {
    // Once kLastCells or fewer puzzle cells remain, every one animates, restarted on each Update;
    // a level starting with six or fewer animates from its first frame.
    if (_vovaro_cells.size() > kLastCells) return;
    for (CVovaroCell& vovaro : _vovaro_cells)
        if (vovaro.object) vovaro.object->SetAnimationRunning(true);
}

void CTilesField::Render() {
    _ren_keeper->RenderAll();
    _fire->Render();
}

int CTilesField::DamageTile(int cell) {
    CVovaroCell* vovaro = FindVovaroCell(cell);
    if (!vovaro) return 0;
    // Example with layers {3, 2}: the first hit makes removed 1 and shows layer 2; the second
    // makes removed 2, equal to the size, and the cell is erased.
    ++vovaro->removed;
    if (vovaro->removed < static_cast<int>(vovaro->layers.size())) {
        // The old picture's alpha, or 255 when the cell had no picture, passes to the new layer.
        const int alpha = vovaro->object ? vovaro->object->GetAlpha() : 255;
        vovaro->object = CreateLayerObject(cell, vovaro->layers[static_cast<size_t>(vovaro->removed)]);
        // The next layer takes the fade the board is in.
        if (vovaro->object) vovaro->object->SetAlpha(alpha);
        return 1;
    }
    // Erasing shifts every later puzzle cell down one, so the whole index is rebuilt; otherwise
    // FindVovaroCell would return the wrong cell.
    _vovaro_cells.erase(_vovaro_cells.begin() + _vovaro_index[static_cast<size_t>(cell)]);
    IndexVovaroCells();
    return 1;
}

void CTilesField::IndexVovaroCells() {
    _vovaro_index.assign(_cells.size(), -1);
    for (size_t i = 0; i < _vovaro_cells.size(); ++i)
        _vovaro_index[static_cast<size_t>(_vovaro_cells[i].cell)] = static_cast<int>(i);
}

// ---------------------------------------------------------------- queries

bool CTilesField::IsActiveCell(int cell) const {
    // The cell must be valid for the level and within _cells; active comes from the Cell's active
    // attribute, true by default.
    return g_LevelCFG->IsValidCell(cell) && static_cast<size_t>(cell) < _cells.size() &&
           _cells[static_cast<size_t>(cell)].active;
}

int CTilesField::GetTotalLayers() const {
    int total = 0;
    // Counts the level's layers as loaded, so the total stays fixed while the board is played or
    // restored.
    for (const CLayeredCell& layered : _layered_cells) total += static_cast<int>(layered.layers.size());
    return total;
}

int CTilesField::GetRemainingLayers() const {
    int remaining = 0;
    for (const CVovaroCell& vovaro : _vovaro_cells)
        remaining += std::max(static_cast<int>(vovaro.layers.size()) - vovaro.removed, 0);
    return remaining;
}

int CTilesField::GetWornLayers() const {
    int worn = 0;
    for (const CVovaroCell& vovaro : _vovaro_cells) {
        const CLayeredCell* level = FindLevelCell(vovaro.cell);
        const int left = static_cast<int>(vovaro.layers.size()) - vovaro.removed;
        // A restored cell holds only a tail of the level's list, so wear counts against the
        // level's layers. Example: level {3, 2, 1}, saved {2, 1}, then one hit: left 1, worn 2.
        if (level) worn += std::max(static_cast<int>(level->layers.size()) - left, 0);
    }
    return worn;
}

std::vector<int> CTilesField::GetClearedCells() const {
    std::vector<int> cleared;
    for (const CLayeredCell& layered : _layered_cells)
        if (!FindVovaroCell(layered.cell)) cleared.push_back(layered.cell);
    return cleared;
}

std::vector<int> CTilesField::GetWornCells() const {
    std::vector<int> worn;
    for (const CVovaroCell& vovaro : _vovaro_cells) {
        const CLayeredCell* level = FindLevelCell(vovaro.cell);
        const int left = static_cast<int>(vovaro.layers.size()) - vovaro.removed;
        // A cell is worn when it holds fewer layers than the level gave it, whether hit in play or
        // restored short.
        if (level && left < static_cast<int>(level->layers.size())) worn.push_back(vovaro.cell);
    }
    return worn;
}

const CLayeredCell* CTilesField::FindLevelCell(int cell) const {
    const auto same = [cell](const CLayeredCell& layered) { return layered.cell == cell; };
    // A linear search; the first entry for the cell wins.
    const auto found = std::find_if(_layered_cells.begin(), _layered_cells.end(), same);
    return found == _layered_cells.end() ? nullptr : &*found;
}

bool CTilesField::HasMoreLayers(int cell) const {
    // What the cell still holds counts, not what the level gave it: a cell
    // restored from a saved game or worn down to its last layer has no more.
    const CVovaroCell* vovaro = FindVovaroCell(cell);
    if (!vovaro) return false;
    // True while at least two layers remain, the shown one and another. Example: with layers {3,
    // 2}, removed 0 gives true and removed 1 false.
    return vovaro->layers.size() > static_cast<size_t>(vovaro->removed) + 1;
}

const CVovaroCell* CTilesField::FindVovaroCell(int cell) const {
    // A negative cell turns into a huge size_t and fails this bound, as does any cell beyond the
    // built index.
    if (static_cast<size_t>(cell) >= _vovaro_index.size()) return nullptr;
    const int index = _vovaro_index[static_cast<size_t>(cell)];
    return index < 0 ? nullptr : &_vovaro_cells[static_cast<size_t>(index)];
}

CVovaroCell* CTilesField::FindVovaroCell(int cell) {
    // Shares the const lookup; the cast only restores the mutability this object already has.
    return const_cast<CVovaroCell*>(static_cast<const CTilesField*>(this)->FindVovaroCell(cell));
}

const CGraphOBJ* CTilesField::GetTileObject(int cell) const {
    // A negative cell fails the bound the same way and gives null.
    return static_cast<size_t>(cell) < _cells.size() ? _cells[static_cast<size_t>(cell)].object.get() : nullptr;
}

const CGraphOBJ* CTilesField::GetLayerObject(int cell) const {
    const CVovaroCell* vovaro = FindVovaroCell(cell);
    return vovaro ? vovaro->object.get() : nullptr;
}

// ---------------------------------------------------------------- appearance and fades

void CTilesField::StartAppear() { _appearer->Start(); }
bool CTilesField::IsAppearing() const { return _appearer->IsRunning(); }
void CTilesField::FinishAppear() { _appearer->Finish(); }

void CTilesField::DissolveOut(int speed) { _dissolver->DissolveOut(speed); }
void CTilesField::DissolveIn(int speed) { _dissolver->DissolveIn(speed); }
bool CTilesField::IsDissolving() const { return _dissolver->IsActive(); }

// ---------------------------------------------------------------- data source

bool CTilesField::IsCellEmpty(int cell) const {
    ASSERT_THROW_IF_FAILED(g_LevelCFG->IsValidCell(cell));
    // A valid cell is empty when it has no base tile object.
    return GetTileObject(cell) == nullptr;
}

bool CTilesField::IsHole(int cell) const {
    // A cell that is not valid, or that MapHasCell finds in no record of the level's map, is a
    // hole, whatever objects were built.
    return !g_LevelCFG->IsValidCell(cell) || !MapHasCell(_records, cell);
}

bool CTilesField::HasCell(int cell) const { return FindVovaroCell(cell) != nullptr; }

void CTilesField::SetAlpha(int alpha) {
    // Covers base tiles and fire; puzzle layers take their alpha per cell through SetCellAlpha.
    for (CCellTile& tile : _cells)
        if (tile.object) tile.object->SetAlpha(alpha);
    _fire->SetAlpha(alpha);
}

CGraphOBJ* CTilesField::CheckedLayerObject(int cell) {
    CVovaroCell* vovaro = FindVovaroCell(cell);
    if (!vovaro) {
        // A cell that is no puzzle cell fails the check, then gets null, and the callers do
        // nothing.
        ASSERT(false);
        return nullptr;
    }
    return vovaro->object.get();
}

void CTilesField::SetVisible(int cell, bool visible) {
    if (CGraphOBJ* object = CheckedLayerObject(cell)) object->SetVisible(visible);
}

void CTilesField::SetCellAlpha(int cell, int alpha) {
    if (CGraphOBJ* object = CheckedLayerObject(cell)) object->SetAlpha(alpha);
}

// ---------------------------------------------------------------- saved game

void CTilesField::Serialize(CXMLNode& parent, CXMLFile& document) const {
    CXMLNode block = document.CreateNode("VovaroCells");
    for (const CVovaroCell& vovaro : _vovaro_cells) {
        // The layers still on the cell, the one it shows first.
        std::string ids;
        // Starts at removed, so only the layers still on the cell are saved, the shown one first.
        // Example: layers {3, 2, 1} with removed 1 save "2, 1".
        for (size_t i = static_cast<size_t>(vovaro.removed); i < vovaro.layers.size(); ++i) {
            if (!ids.empty()) ids += ", ";
            ids += IntToStr(vovaro.layers[i]);
        }
        CXMLNode node = document.CreateNode("Cell");
        node.SetAttributeInt("index", vovaro.cell);
        node.SetAttribute("graph_types", ids);
        block.AppendChild(node);
    }
    parent.AppendChild(block);
}

// A saved cell that is damaged, not one of the level's puzzle cells, given
// twice, or holding layers the level does not give it is left out, and the
// whole block is refused: the level's goal (all of its layers cleared) is
// counted from the layers the board holds.
bool CTilesField::Deserialize(const CXMLNode& node) {
    constexpr const char* kLeftOut = "the cell is left out";
    const CLogRepeatLimit repeats;
    std::vector<CLayeredCell> cells;
    bool all = true;
    const CXMLNodeList nodes = node.SelectNodes("VovaroCells/Cell");
    for (int i = 0; i < nodes.GetLength(); ++i) {
        const CXMLNode cell_node = nodes.GetItem(i);
        const std::string owner = "saved puzzle cell " + std::to_string(i);
        CLayeredCell layered {CELL_ERROR, {}};
        // With no built cells last is -1 and every index is out of range, so Deserialize must
        // follow Build.
        const int last = static_cast<int>(_cells.size()) - 1;
        // Stops at the first failure: the index must be present and in range, graph_types must not
        // be damaged, and the cell must pass IsRestorableCell. A missing graph_types leaves layers
        // empty, which IsRestorableCell refuses.
        if (ReadRequiredSavedInt(cell_node, owner, "index", 0, last, layered.cell, kLeftOut) != SavedRead::kSound ||
            ReadSavedIntList(cell_node, owner, "graph_types", layered.layers, kLeftOut) == SavedRead::kDamaged ||
            !IsRestorableCell(owner, layered, cells)) {
            // One bad cell makes the result false but does not stop the others from being
            // restored.
            all = false;
            continue;
        }
        cells.push_back(std::move(layered));
    }
    // Every cell not restored loses its puzzle layers; each restored one starts at removed 0 with
    // its saved list.
    BuildLayers(cells);
    StartAppear();
    // Starting and finishing at once shows the restored layers without the level-start appearance.
    FinishAppear();
    return all;
}

bool CTilesField::IsRestorableCell(const std::string& owner, const CLayeredCell& saved,
                                   const std::vector<CLayeredCell>& restored) const {
    const auto same_cell = [&saved](const CLayeredCell& other) { return other.cell == saved.cell; };
    const CLayeredCell* level = FindLevelCell(saved.cell);
    const char* fault = nullptr;
    // Checks in order: a cell where the level has no puzzle layers, a cell already restored, then
    // an empty layer list; only a cell passing all three reaches the layer comparison.
    if (!level)
        fault = "is no puzzle cell of the level";
    else if (std::any_of(restored.begin(), restored.end(), same_cell))
        fault = "is given twice";
    else if (saved.layers.empty())
        fault = "has no layers in its graph_types";
    if (!fault) return HasLevelLayers(owner, saved, *level);
    CLogger::Instance().Log(2, "Error: the %s's index %d %s; the cell is left out.", owner.c_str(), saved.cell, fault);
    return false;
}

// A cell loses its layers from the first one shown on, so what a save keeps
// of it is the end of the level's list. More layers than the level gives, or
// others, would make the level's goal unreachable or reach it with layers left.
bool CTilesField::HasLevelLayers(const std::string& owner, const CLayeredCell& saved,
                                 const CLayeredCell& level) const {
    // Compares from the end, so the saved list must be a tail of the level's. Example with level
    // {3, 2, 1}: {2, 1} and {3, 2, 1} pass; {1, 2} and {4, 3, 2, 1} fail.
    if (saved.layers.size() <= level.layers.size() &&
        std::equal(saved.layers.rbegin(), saved.layers.rend(), level.layers.rbegin()))
        return true;
    CLogger::Instance().Log(2, "Error: the %s's graph_types \"%s\" (%zu layers) are not the last layers the level "
                            "gives the cell at index %d (\"%s\"); the cell is left out.", owner.c_str(),
                            ShownSavedInts(saved.layers).c_str(), saved.layers.size(), saved.cell,
                            ShownSavedInts(level.layers).c_str());
    return false;
}
