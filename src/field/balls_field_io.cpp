// The balls field's data: the ball types of Settings\Balls.xml and of the
// level, the level's initial balls, and the "BallsField" block of a saved game.
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log_repeat_limit.h"
#include "engine/logger.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/ball_tables.h"
#include "field/ball_lock.h"
#include "field/balls_field.h"
#include "field/graph_obj_manager.h"
#include "field/level_cfg.h"
#include "field/level_limits.h"
#include "field/saved_figure.h"

namespace {

// The life of an artefact fragment ball.
constexpr int kFragmentLife = -1;

// Saved balls of bonus types carry the type they turn back into; others none.
constexpr int kNoPrevType = -999;

// The level's "Ball" or "Bonus" types that the balls base can draw.
template <class OnType>
void ReadLevelTypes(const CXMLNode& balls, const char* name, OnType on_type) {
    const CXMLNodeList nodes = balls.SelectNodes(name);
    for (int i = 0; i < nodes.GetLength(); ++i) {
        const CXMLNode node = nodes.GetItem(i);
        BallDesc desc;
        ParseBallDesc(node, desc);
        if (!g_BallsGraphBase->HasGraphType(desc.graph_type)) {
            CLogger::Instance().Log(3, "CBallsField: Not existing graphic type - %d", desc.graph_type);
            continue;
        }
        on_type(node, desc);
    }
}

// A start ball's lock held to the lock table: 0 (none) up to the strongest
// lock drawn; any other value is logged and the nearest of those is used.
int CheckedStartLock(int lock, int x, int y) {
    if (lock == 0) return 0;
    if (g_BallLockGraphics->empty()) LoadBallLockSolidity();
    const int strongest = static_cast<int>(g_BallLockGraphics->size());
    if (lock > 0 && lock <= strongest) return lock;
    const int used = std::clamp(lock, 0, strongest);
    CLogger::Instance().Log(2, "Error: CBallsField: the lock %d of the ball at x=%d, y=%d is not 0 to %d; %d is used.",
                            lock, x, y, strongest, used);
    return used;
}

// A bonus timer's length or spread, in frames: the timer draws from
// [time - spread, time + spread), so both are held to 0..kMaxBonusTime.
int CheckedBonusTime(const CXMLNode& node, const char* name, int graph_type) {
    const int value = node.GetAttributeInt(name, 0);
    if (level_limits::InRange(value, 0, level_limits::kMaxBonusTime)) return value;
    const int used = std::clamp(value, 0, level_limits::kMaxBonusTime);
    CLogger::Instance().Log(2, "Error: CBallsField: the bonus %d has %s %d, not 0 to %d; %d is used.", graph_type, name,
                            value, level_limits::kMaxBonusTime, used);
    return used;
}

}  // namespace

void CBallsField::LoadBalls(const std::string& path) {
    _global_types.clear();
    try {
        const CXMLFile document(path);
        const CXMLNodeList nodes = document.SelectNodes("//Balls/Ball");
        for (int i = 0; i < nodes.GetLength(); ++i) {
            BallDesc desc;
            if (ParseBallDesc(nodes.GetItem(i), desc)) _global_types.push_back(std::move(desc));
        }
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: The ball types could not be read from '%s': %s", path.c_str(), e.what());
    }
}

void CBallsField::LoadConfig(const CXMLNode& level) {
    const CLogRepeatLimit repeats;
    const CXMLNode balls = level.SelectSingleNode("Config").SelectSingleNode("Balls");
    if (balls.IsValid()) {
        _palette.clear();
        ReadLevelTypes(balls, "Ball", [this](const CXMLNode&, const BallDesc& desc) {
            // New balls are drawn from the palette, and fragments never die.
            if (desc.life == kFragmentLife) {
                CLogger::Instance().Log(2, "Error: CBallsField: the fragment kind %d cannot be a kind of new balls.",
                                        desc.graph_type);
                return;
            }
            _palette.push_back(desc);
        });
        _bonus_types.clear();
        // The timers go with the bonus types they belong to.
        _bonus_timers.Clear();
        ReadLevelTypes(balls, "Bonus", [this](const CXMLNode& node, const BallDesc& desc) {
            _bonus_types.push_back(desc);
            BonusTimer timer;
            timer.graph_type = desc.graph_type;
            timer.range_time = CheckedBonusTime(node, "range_time", desc.graph_type);
            timer.range_plus_minus = CheckedBonusTime(node, "range_time_plus_minus", desc.graph_type);
            _bonus_timers.Add(desc.bonus_type, timer);
        });
    } else {
        CLogger::Instance().Log(2, "Warning: CBallsField: the level has no 'Config/Balls', its ball types stay as they were.");
    }
    LoadCells(level);
}

void CBallsField::LoadCells(const CXMLNode& level) {
    _initial_cells.clear();
    const CXMLNodeList cells = level.SelectNodes("Balls/Cell");
    for (int i = 0; i < cells.GetLength(); ++i) {
        const CXMLNode node = cells.GetItem(i);
        const CXMLNode ball = node.SelectSingleNode("Ball");
        const int x = node.GetAttributeInt("x", -1);
        const int y = node.GetAttributeInt("y", -1);
        InitialCell initial;
        initial.graph_type = ball.GetAttributeInt("graph_type", -1);
        // The lock may stand on the cell or on its ball.
        initial.lock = CheckedStartLock(node.GetAttributeInt("lock", ball.GetAttributeInt("lock", 0)), x, y);
        initial.cell = g_LevelCFG->PosToCell(x, y);
        if (initial.cell == CELL_ERROR) {
            CLogger::Instance().Log(3, "CBallsField: Cell outside a file - x=%d, y=%d", x, y);
            continue;
        }
        if (!FindDesc(initial.graph_type) || !g_BallsGraphBase->HasGraphType(initial.graph_type)) {
            CLogger::Instance().Log(2, "Error: CBallsField: the ball at x=%d, y=%d has the unknown graph type %d.", x, y,
                                    initial.graph_type);
            continue;
        }
        // A fragment is never killed: three of them in a line would match in
        // every frame. Fragments enter the field only at the level's goal.
        if (FindDesc(initial.graph_type)->life == kFragmentLife) {
            CLogger::Instance().Log(2, "Error: CBallsField: the ball at x=%d, y=%d is the fragment kind %d; it is left out.",
                                    x, y, initial.graph_type);
            continue;
        }
        _initial_cells.push_back(initial);
    }
}

bool CBallsField::Serialize(CXMLFile& document, CXMLNode& parent) const {
    CXMLNode block = document.CreateNode("BallsField");
    if (!parent.AppendChild(block)) return false;
    for (size_t i = 0; i < _field.size(); ++i) {
        const CBall* ball = _field[i].get();
        if (!ball || ball->GetState() == bsNEW) continue;
        CXMLNode node = document.CreateNode("Ball");
        node.SetAttributeInt("cell_index", static_cast<int>(i));
        node.SetAttributeInt("graph_type", ball->GetDesc().graph_type);
        // A bonus ball made as one (no type before it) has nothing to turn back into.
        if (ball->IsBonus() && ball->GetPrevDesc().graph_type != 0)
            node.SetAttributeInt("prev_graph_type", ball->GetPrevDesc().graph_type);
        node.SetAttributeInt("lock_solidity", ball->GetLockSolidity());
        node.SetAttributeInt("existence_time", static_cast<int>(ball->GetExistenceTime()));
        node.SetAttributeFloat("fall_speed", ball->GetSpeed());
        // A moving or swapping ball is saved resting in the slot it holds.
        const int state = ball->GetState();
        node.SetAttributeInt("state", state == bsMOVE || state == bsSWAP ? bsDEFAULT : state);
        block.AppendChild(node);
    }
    return true;
}

bool CBallsField::Deserialize(const CXMLNode& state) {
    _field.clear();
    _field.resize(static_cast<size_t>(g_LevelCFG->GetCellCount()));
    _moves.clear();
    bool all = true;
    const CLogRepeatLimit repeats;
    const CXMLNodeList nodes = state.SelectNodes("BallsField/Ball");
    for (int i = 0; i < nodes.GetLength(); ++i) {
        try {
            all = RestoreBall(nodes.GetItem(i), i) && all;
        } catch (const std::exception& e) {
            CLogger::Instance().Log(2, "Error: CBallsField: saved ball %d not restored: %s", i, e.what());
            all = false;
        }
    }
    return all;
}

bool CBallsField::RestoreBall(const CXMLNode& node, int index) {
    const std::string owner = "saved ball " + std::to_string(index);
    // What places the ball (its cell, its kinds, its lock) is refused when
    // damaged, and the ball with it.
    constexpr const char* kLeftOut = "the ball is left out";
    int cell_index = 0, graph_type = 0, prev_graph_type = kNoPrevType, lock_solidity = 0;
    bool sound = ReadRequiredSavedInt(node, owner, "cell_index", 0, g_LevelCFG->GetCellCount() - 1, cell_index,
                                      kLeftOut) == SavedRead::kSound;
    sound = ReadRequiredSavedInt(node, owner, "graph_type", INT_MIN, INT_MAX, graph_type, kLeftOut) ==
                SavedRead::kSound && sound;
    sound = ReadSavedInt(node, owner, "prev_graph_type", INT_MIN, INT_MAX, prev_graph_type, kLeftOut) !=
                SavedRead::kDamaged && sound;
    sound = ReadSavedInt(node, owner, "lock_solidity", 0, CBallLock::MaxLevel(), lock_solidity, kLeftOut) !=
                SavedRead::kDamaged && sound;
    // Only resting and dead balls are written; anything else comes back resting.
    int saved_state = bsDEFAULT;
    ReadSavedInt(node, owner, "state", bsDEFAULT, bsSWAP, saved_state, "the ball comes back resting");
    // Its time is not restored: a restored ball's time starts afresh.
    int existence_time = 0;
    ReadSavedInt(node, owner, "existence_time", 0, INT_MAX, existence_time, "its time starts afresh");
    if (!sound) return false;
    // A previous type of 0 (written by older saves) means none.
    if (prev_graph_type == 0) prev_graph_type = kNoPrevType;
    const auto known = [&](const char* name, int type) {
        if (FindDesc(type)) return true;
        CLogger::Instance().Log(2, "Error: the %s's %s %d is no kind of ball; %s.", owner.c_str(), name, type,
                                kLeftOut);
        return false;
    };
    if (!known("graph_type", graph_type)) return false;
    if (prev_graph_type != kNoPrevType && !known("prev_graph_type", prev_graph_type)) return false;
    if (!IsFreeFieldCell(owner, cell_index)) return false;
    if (prev_graph_type == kNoPrevType) {
        CreateBall(cell_index, graph_type);
    } else {
        CreateBall(cell_index, prev_graph_type);
        ChangeBallGraph(cell_index, graph_type);
    }
    if (saved_state == bsDYING) saved_state = bsDEAD;
    if (saved_state != bsDEAD) saved_state = bsDEFAULT;
    SetBallState(cell_index, saved_state);
    CBall& ball = *_field[static_cast<size_t>(cell_index)];
    if (lock_solidity != 0) ball.SetLock(lock_solidity);
    // The speed only counts: every restored ball rests, and its next move
    // sets a speed of its own, so one that is no number costs only itself.
    float speed = node.GetAttributeFloat("fall_speed", 0);
    if (!std::isfinite(speed)) {
        // The motion clamps any finite speed into its bounds, but not this.
        CLogger::Instance().Log(2, "Error: the %s's fall_speed is no finite number; it rests.", owner.c_str());
        speed = 0;
    }
    ball.SetSpeed(speed);
    return true;
}

bool CBallsField::IsFragmentType(int graph_type) const {
    const BallDesc* desc = FindDesc(graph_type);
    return desc && desc->life == kFragmentLife;
}

// One ball to a cell: the game never writes a ball twice, and a second one
// would replace the first (a locked one too).
bool CBallsField::IsFreeFieldCell(const std::string& owner, int cell_index) const {
    if (IsCellEmpty(cell_index)) return true;
    CLogger::Instance().Log(2, "Error: the %s's cell_index %d has a ball already; the ball is left out.", owner.c_str(),
                            cell_index);
    return false;
}
