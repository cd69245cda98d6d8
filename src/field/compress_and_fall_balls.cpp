/*
 * Builds a map of cell kinds from the field and plans cycles of moves on it. In each cycle every
 * column drops its resting balls one cell, marks are cleared from balls that did not move, and
 * each column may slide one plain ball diagonally, once in a left-to-right pass and once in a
 * right-to-left pass, with a new drop in that column after each slide. A ball that moves takes a
 * moving kind, so it moves at most once per cycle. Compress hands one cycle to the balls field,
 * while PlanStep and PlanAll repeat cycles on the caller's map.
 */
#include "field/compress_and_fall_balls.h"

#include "engine/game_math.h"
#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/bonus_data_source.h"
#include "field/generators.h"
#include "field/level_cfg.h"

// Other kinds come back unchanged, so Moving(5 | kMark) stays 5 | kMark.
int CCompressAndFallBalls::Moving(int value) {
    const int kind = KindOf(value);
    const int moving = kind == kBall ? kMovingBall : kind == kStraightBall ? kMovingStraight : kind;
    return moving | (value & kMark);
}

bool CCompressAndFallBalls::IsGenerator(int cell) const { return _generators && _generators->IsGeneratorCell(cell); }

// Only generator cells and cells accepted by IsVovaroCell get a kind; all others stay kOutside.
// Without a balls field every such cell reads as empty.
void CCompressAndFallBalls::BuildCellMap(std::vector<int>& map) const {
    const int count = g_LevelCFG->GetCellCount();
    map.assign(static_cast<size_t>(count), kOutside);
    CBallsField* balls = _owner ? _owner->GetBallsField() : nullptr;
    for (int cell = 0; cell < count; ++cell) {
        const bool generator = IsGenerator(cell);
        if (!generator && !(_owner && _owner->IsVovaroCell(cell))) continue;
        int& value = map[static_cast<size_t>(cell)];
        if (!balls || balls->IsCellEmpty(cell)) {
            value = generator ? kEmptyGenerator : kEmpty;
            continue;
        }
        // Balls that CellPredicate rejects are either moving (bsMOVE or bsSWAP) or fixed, and
        // neither kind falls in this cycle.
        if (balls->CellPredicate(cell)) {
            value = balls->IsFragmentBall(cell) ? kStraightBall : kBall;
        } else {
            const int state = balls->GetCellBallState(cell);
            value = state == bsMOVE || state == bsSWAP ? kMovingBall : kFixedBall;
        }
        if (balls->GetMark(cell)) value |= kMark;
    }
}

// Walks up from the bottom row. A ball that drops leaves its cell empty, so the ball above it
// drops on the next step, and a stack over one gap moves down one cell as a whole.
void CCompressAndFallBalls::FallColumn(std::vector<int>& map, int column, std::vector<FallMove>& moves) const {
    const int width = g_LevelCFG->GetFieldWidth();
    for (int cell = g_LevelCFG->PosToCell(column, g_LevelCFG->GetFieldHeight() - 1); g_LevelCFG->IsValidCell(cell);
         cell -= width) {
        const int above = cell - width;
        // The top row has no cell above it and is skipped.
        if (KindOf(map[static_cast<size_t>(cell)]) != kEmpty || !g_LevelCFG->IsValidCell(above)) continue;
        const int above_kind = KindOf(map[static_cast<size_t>(above)]);
        if (above_kind != kBall && above_kind != kStraightBall) continue;
        moves.push_back({above, cell});
        map[static_cast<size_t>(cell)] = Moving(map[static_cast<size_t>(above)]);
        map[static_cast<size_t>(above)] = EmptyKindFor(above);
    }
}

// Example: for a ball at (3,2) with dx = +1, where (4,3) and (5,4) are empty and (6,5) is not, the
// score is 2.
int CCompressAndFallBalls::SideScore(const std::vector<int>& map, int cell, int dx) const {
    int column = 0, row = 0;
    if (!g_LevelCFG->CellToPos(cell, column, row)) return 0;
    // The candidate lies one row down in the neighbour column.
    int c = g_LevelCFG->PosToCell(column + dx, row + 1);
    // A candidate that a moving ball above will fill scores 0, so that side is never taken.
    if (c == CELL_ERROR || KindOf(map[static_cast<size_t>(c)]) != kEmpty || IsColumnFeeding(map, c)) return 0;
    int score = 0;
    for (int x = column + dx, y = row + 1; c != CELL_ERROR && KindOf(map[static_cast<size_t>(c)]) == kEmpty;
         c = g_LevelCFG->PosToCell(x += dx, y += 1))
        ++score;
    return score;
}

// The longer empty diagonal wins. When both sides score 0, no slide happens.
int CCompressAndFallBalls::ChooseSide(const std::vector<int>& map, int cell) const {
    const int left = SideScore(map, cell, -1);
    const int right = SideScore(map, cell, +1);
    if (left > right) return -1;
    if (right > left) return 1;
    if (left == 0) return 0;
    // With a start draw the tie depends only on the draw and the cell, so the same inputs repeat
    // the same side.
    if (_start_sides) return StartSide(*_start_sides, cell);
    return RandomRange(0, 2) == 0 ? -1 : 1;
}

int CCompressAndFallBalls::StartSide(uint32_t draw, int cell) {
    // A few rounds of mixing spread the draw over the cells.
    uint32_t x = draw ^ (static_cast<uint32_t>(cell) * 0x9E3779B1u);
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return (x & 1u) != 0 ? 1 : -1;
}

// Looks up the column past empty, resting and fixed cells. An outside cell or the top of the field
// ends the search with false.
bool CCompressAndFallBalls::IsColumnFeeding(const std::vector<int>& map, int cell) const {
    const int width = g_LevelCFG->GetFieldWidth();
    for (int above = cell - width, rows = 1; g_LevelCFG->IsValidCell(above); above -= width, ++rows) {
        const int value = map[static_cast<size_t>(above)];
        const int kind = KindOf(value);
        if (kind == kOutside) return false;
        // A moving ball feeds the column unless it carries the mark and is two or more rows up; a
        // marked ball directly above still counts.
        if (kind == kMovingBall || kind == kMovingStraight) return (value & kMark) == 0 || rows < 2;
    }
    return false;
}

// Only the lowest kind-3 ball with a usable side slides, and straight balls never slide. A true
// result makes PlanCycle drop the column again over the vacated cell.
bool CCompressAndFallBalls::SlideInColumn(std::vector<int>& map, int column, std::vector<FallMove>& moves) const {
    const int width = g_LevelCFG->GetFieldWidth();
    for (int cell = g_LevelCFG->PosToCell(column, g_LevelCFG->GetFieldHeight() - 1); g_LevelCFG->IsValidCell(cell);
         cell -= width) {
        if (KindOf(map[static_cast<size_t>(cell)]) != kBall) continue;
        const int side = ChooseSide(map, cell);
        if (side == 0) continue;
        const int target = cell + width + side;
        if (!g_LevelCFG->IsValidCell(target) || KindOf(map[static_cast<size_t>(target)]) != kEmpty) continue;
        moves.push_back({cell, target});
        map[static_cast<size_t>(target)] = Moving(map[static_cast<size_t>(cell)]);
        map[static_cast<size_t>(cell)] = EmptyKindFor(cell);
        return true;
    }
    return false;
}

void CCompressAndFallBalls::ClearMarksOfResting(std::vector<int>& map) {
    for (int& value : map) {
        const int kind = KindOf(value);
        if (kind != kMovingBall && kind != kMovingStraight) value &= ~kMark;
    }
}

void CCompressAndFallBalls::SettleMoving(std::vector<int>& map) {
    for (int& value : map) {
        const int kind = KindOf(value);
        if (kind == kMovingBall) value = (value & ~0xFF) | kBall;
        if (kind == kMovingStraight) value = (value & ~0xFF) | kStraightBall;
    }
}

// Clearing marks after the falls lets balls that fell keep theirs for IsColumnFeeding during the
// slides, while resting balls lose them.
void CCompressAndFallBalls::PlanCycle(std::vector<int>& map, std::vector<FallMove>& moves) const {
    const int width = g_LevelCFG->GetFieldWidth();
    for (int column = 0; column < width; ++column) FallColumn(map, column, moves);
    ClearMarksOfResting(map);
    for (int column = 0; column < width; ++column)
        if (SlideInColumn(map, column, moves)) FallColumn(map, column, moves);
    for (int column = width - 1; column >= 0; --column)
        if (SlideInColumn(map, column, moves)) FallColumn(map, column, moves);
}

bool CCompressAndFallBalls::Compress() {
    std::vector<int> map;
    BuildCellMap(map);
    std::vector<FallMove> moves;
    PlanCycle(map, moves);
    CBallsField* balls = _owner ? _owner->GetBallsField() : nullptr;
    // The map is built fresh on each call, and nothing is sent when no move was planned.
    if (moves.empty() || !balls) return false;
    balls->StartMoves(moves);
    return true;
}

bool CCompressAndFallBalls::PlanStep(std::vector<int>& map, std::vector<uint16_t>* tags) {
    // Balls moving from the previous cycle count as resting.
    SettleMoving(map);
    std::vector<FallMove> moves;
    PlanCycle(map, moves);
    // Tags are used only when they cover every map cell. Swaps follow the planning order, so in a
    // falling stack each tag moves down after the one below it has vacated its cell.
    if (tags && tags->size() >= map.size()) {
        std::vector<uint16_t>& t = *tags;
        std::erase_if(moves, [&t](const FallMove& move) {
            // A move into a cell with a non-zero tag keeps its tags in place and stays in the
            // list. With tags, the result is true only while such moves remain.
            if (t[static_cast<size_t>(move.to)] != 0) return false;
            std::swap(t[static_cast<size_t>(move.to)], t[static_cast<size_t>(move.from)]);
            return true;
        });
    }
    // The map is left with no moving kinds, and marks stay only on balls that moved in this step.
    ClearMarksOfResting(map);
    SettleMoving(map);
    return !moves.empty();
}

void CCompressAndFallBalls::PlanAll(std::vector<int>& map, std::vector<uint16_t>* tags) {
    // Stops at the first step that returns false.
    while (PlanStep(map, tags)) {
    }
}
