/*
 * Keeps a level's birds: each has a cell (or -1 for a bird placed at a screen point), an active
 * flag, a sprite held in a renderer keeper, a sound queue and a state whose description, read from
 * the XML "State" nodes, gives its graphics, explosion, flight direction, speed, sounds and
 * condition. Every Update tests each active bird's condition (reach its cell, leave the screen,
 * animation over) and on success moves it to the condition's next state; it also recomputes the
 * game-over, no-input and wait flags the owner reads. Game events such as a fallen row, slow-down,
 * level end, hammer, egg or a send-off switch birds' states directly. CheckLanding asks the owner
 * for the ball below each landing bird, and the drop-cell queries turn bird states into cells
 * where new balls may enter. A saved game keeps only each bird's cell and whether it is trapped.
 */
#include "field/birds.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string>

#include "engine/engine_core_interface.h"
#include "engine/game_math.h"
#include "engine/log_repeat_limit.h"
#include "engine/logger.h"
#include "engine/xml_file.h"
#include "engine/xml_node_list.h"
#include "field/ball_state.h"
#include "field/birds_dissolver.h"
#include "field/birds_owner.h"
#include "field/game_cfg.h"
#include "field/keeper_sprite.h"
#include "field/level_cfg.h"
#include "field/mouse_over.h"
#include "field/saved_figure.h"
#include "field/sound.h"
#include "field/string_to_point.h"
#include "field/tiles_field.h"
#include "graphics/explosion.h"
#include "graphics/object_2d.h"
#include "graphics/renderer_keeper.h"

namespace {

// The screen a bird leaves when there is no engine core to ask.
constexpr int kDefaultScreenWidth = 800;
constexpr int kDefaultScreenHeight = 600;
// The label and flag that go with the egg's points to the owner's AddScoreAtPos.
constexpr const char* kEggLabel = "bird_bonus";
constexpr int kEggScoreFlag = 1;

// Birds whose state is below 2 or at least 7 work on the field: they perch,
// drop balls, rest, celebrate; the events name their own exceptions.
bool IsWorking(int state) { return state < CBirds::kColumnFull || state >= CBirds::kStruck; }
// Birds the slow-down may calm: not busy with the column, the level end or the egg.
bool IsCalmable(int state) {
    return !(state >= CBirds::kColumnFull && state <= CBirds::kTrapped) && state != CBirds::kLevelEnd &&
           state != CBirds::kEggFreed;
}
// Birds a hammer may strike are those outside the run of states from kColumnFull up to, but not
// including, kEggBonus.
bool IsHammerable(int state) { return state < CBirds::kColumnFull || state >= CBirds::kEggBonus; }
// The eligibility test of SetStateUnderMouse: the bird under the mouse is taken in whatever state.
bool AnyState(int) { return true; }
// These two states are resolved by CheckLanding against the ball below and become kColumnFull when
// their row falls.
bool IsLanding(int state) { return state == CBirds::kUnsupported || state == CBirds::kPerched; }
bool Contains(const std::vector<int>& cells, int cell) { return std::find(cells.begin(), cells.end(), cell) != cells.end(); }

// Missing attributes take 0 or false; a next_state of 0 makes ApplyCondition leave the bird in its
// state until an event moves it.
BirdCondition ParseCondition(const CXMLNode& state_node) {
    const CXMLNode node = state_node.SelectSingleNode("condition");
    BirdCondition condition;
    condition.next_state = node.GetAttributeInt("next_state", 0);
    condition.if_kind = node.GetAttributeInt("if", 0);
    condition.then_action = node.GetAttributeInt("then", 0);
    condition.wait = node.GetAttributeBool("wait", false);
    condition.game_over = node.GetAttributeBool("game_over", false);
    condition.no_user_imput = node.GetAttributeBool("no_user_imput", false);
    condition.flag = node.GetAttributeInt("flag", 0);
    return condition;
}

// The speed is read as a float and truncated, so "2.7" moves the bird 2 pixels a tick; the sounds
// keep the order of their nodes.
BirdDesc ParseState(const CXMLNode& node) {
    BirdDesc desc;
    desc.id = node.GetAttributeInt("id", 0);
    desc.graphics = ParseGraphics(node);
    desc.explosion = node.GetAttribute("explosion", "");
    desc.dir = StringToPoint(node.GetAttribute("dir", ""));
    desc.speed = static_cast<int>(node.GetAttributeFloat("speed", 0.0f));
    const CXMLNodeList sounds = node.SelectNodes("sound");
    for (int i = 0; i < sounds.GetLength(); ++i) desc.sounds.push_back(PARSERS::ParseSound(sounds.GetItem(i)));
    desc.condition = ParseCondition(node);
    return desc;
}

void QueueSounds(CSound& sound, const std::vector<SoundDesc>& sounds) {
    for (const SoundDesc& desc : sounds) sound.Enqueue(desc);
}

// The result of CellToScr is not checked, so a bad cell gives whatever position it leaves.
CVector2 CellTopLeft(int cell) {
    CVector2 pos;
    g_LevelCFG->CellToScr(cell, pos.x, pos.y);
    return pos;
}

}  // namespace

// A file that cannot be opened or parsed is logged and leaves the descriptions empty; every later
// RequireDesc then fails.
CBirds::CBirds(IBirdsOwner* owner, const std::string& file_name, const std::string& xpath)
    : _owner(owner), _keeper(std::make_unique<CRendererKeeper>()), _dissolver(std::make_unique<CBirdsDissolver>(this)) {
    try {
        const CXMLFile document(file_name);
        LoadDescriptions(document, xpath);
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: Birds of '%s' not loaded: %s", file_name.c_str(), e.what());
    }
}

// Unlike the file constructor, errors while reading the descriptions here reach the caller.
CBirds::CBirds(IBirdsOwner* owner, const CXMLFile& document, const std::string& xpath)
    : _owner(owner), _keeper(std::make_unique<CRendererKeeper>()), _dissolver(std::make_unique<CBirdsDissolver>(this)) {
    LoadDescriptions(document, xpath);
}

// The sprites leave the keeper here, while the keeper member still exists.
CBirds::~CBirds() { RemoveAllBirds(); }

// Descriptions are appended, and a missing set node adds none; with two states of one id FindDesc
// sees only the first.
void CBirds::LoadDescriptions(const CXMLFile& document, const std::string& xpath) {
    const CXMLNode set = document.SelectSingleNode(xpath);
    if (!set.IsValid()) return;
    const CXMLNodeList states = set.SelectNodes("State");
    for (int i = 0; i < states.GetLength(); ++i) _descriptions.push_back(ParseState(states.GetItem(i)));
}

const BirdDesc* CBirds::FindDesc(int id) const {
    for (const BirdDesc& desc : _descriptions)
        if (desc.id == id) return &desc;
    return nullptr;
}

// The output is left untouched when the id is unknown.
bool CBirds::GetBird(int id, BirdDesc& desc) const {
    const BirdDesc* found = FindDesc(id);
    if (found) desc = *found;
    return found != nullptr;
}

// An unknown id is logged before the assertion macro fires, so callers never get a dangling
// reference.
const BirdDesc& CBirds::RequireDesc(int id) const {
    const BirdDesc* desc = FindDesc(id);
    if (!desc) CLogger::Instance().Log(2, "Error: No bird state %d in the bird descriptions!", id);
    ASSERT_THROW_IF_FAILED(desc != NULL);
    return *desc;
}

// ---------------------------------------------------------------- creation

Bird CBirds::MakeBird(int cell, int state, float x, float y, bool with_sounds) {
    // The description is required before anything is built, so an unknown state creates no sprite.
    // With with_sounds false the queue stays empty but is still started, so later states can
    // enqueue into a playing sound.
    const BirdDesc& desc = RequireDesc(state);
    Bird bird;
    bird.cell = cell;
    bird.state = state;
    bird.active = true;
    bird.obj = CreateKeeperSprite(*_keeper, x, y, desc.graphics);
    bird.sound = std::make_shared<CSound>();
    if (with_sounds) QueueSounds(*bird.sound, desc.sounds);
    bird.sound->Play();
    bird.condition = desc.condition;
    return bird;
}

// Replaces every bird, each at its cell's top-left. The game-over and no-input flags are cleared
// so values computed for the old birds do not hold until the next Update.
void CBirds::CreateBirds(const std::vector<std::pair<int, int>>& placements, bool with_sounds) {
    RemoveAllBirds();
    _birds.reserve(placements.size());
    for (const auto& [cell, state] : placements) {
        const CVector2 pos = CellTopLeft(cell);
        _birds.push_back(MakeBird(cell, state, pos.x, pos.y, with_sounds));
    }
    _all_game_over = false;
    _all_no_input = false;
}

// One kFlyIn bird per generator cell, made silent because EnterFromAbove then queues each bird's
// sounds with a delay and lifts it above the screen; this must follow CreateBirds, since
// EnterFromAbove draws from the full bird count.
void CBirds::SetupLevelBirds() {
    std::vector<int> generators;
    if (_owner) _owner->GetGeneratorCells(generators);
    std::vector<std::pair<int, int>> placements;
    placements.reserve(generators.size());
    for (int cell : generators) placements.emplace_back(cell, kFlyIn);
    CreateBirds(placements, false);
    for (Bird& bird : _birds) EnterFromAbove(bird);
    FullAlpha();
}

// These birds have cell -1, so state changes keep their sprite where it is and a reach-cell
// condition counts as met at once.
void CBirds::AddBirds(const std::vector<BirdPlacement>& placements, bool with_sounds) {
    RemoveAllBirds();
    _birds.reserve(placements.size());
    for (const BirdPlacement& placement : placements)
        _birds.push_back(MakeBird(-1, placement.state, placement.pos.x, placement.pos.y, with_sounds));
    _all_game_over = false;
    _all_no_input = false;
    FullAlpha();
}

void CBirds::PlaceBird(int cell) {
    // None over a hole, as a saved game is read back.
    if (!IsMapCell(cell)) return;
    // One bird to a cell, as a saved game is read back.
    if (HasBirdAt(cell)) {
        CLogger::Instance().Log(1, "Warning: CBirds: cell %d has a bird already; no bird is placed.", cell);
        return;
    }
    // The bird starts unsupported; the CheckLanding below re-tests it and every other landing bird
    // against the ball beneath.
    const CVector2 pos = CellTopLeft(cell);
    _birds.push_back(MakeBird(cell, kUnsupported, pos.x, pos.y, true));
    CheckLanding();
}

// Stops any running fade, then makes every sprite opaque.
void CBirds::FullAlpha() {
    _dissolver->Finish();
    SetAlpha(255);
}

void CBirds::RemoveAllBirds() {
    for (Bird& bird : _birds) ReleaseKeeperSprite(*_keeper, bird.obj);
    _birds.clear();
}

void CBirds::ResetFlags() {
    _all_game_over = false;
    _all_no_input = false;
    _any_wait = false;
}

void CBirds::Clear() {
    RemoveAllBirds();
    // Flags that described the removed birds would otherwise hold until the next update.
    ResetFlags();
}

// ---------------------------------------------------------------- states

void CBirds::SetBirdState(Bird* bird, int state) {
    // kNoChange and the bird's present state do nothing, so sounds are not replayed; kActivate and
    // kDeactivate only toggle whether Update runs the bird and leave its state alone.
    ASSERT_THROW_IF_FAILED(bird != NULL);
    if (state == bird->state || state == kNoChange) return;
    if (state == kDeactivate || state == kActivate) {
        bird->active = state == kActivate;
        return;
    }
    const BirdDesc& desc = RequireDesc(state);
    bird->state = state;

    CVector2 old_pos;
    int alpha = 255;
    if (bird->obj) {
        old_pos = CVector2(bird->obj->GetLeft(), bird->obj->GetTop());
        alpha = bird->obj->GetAlpha(0);
    }
    // A bird with a cell snaps to that cell's top-left, while a bird at a screen point keeps its
    // sprite's place. The old alpha is carried over so a fade in progress continues.
    const CVector2 pos = bird->cell == -1 ? old_pos : CellTopLeft(bird->cell);
    // The new sprite first: a batch the old one leaves is then never emptied
    // and rebuilt when both share a texture.
    std::shared_ptr<C2DObject> sprite = CreateKeeperSprite(*_keeper, pos.x, pos.y, desc.graphics);
    sprite->SetAlpha(alpha, kAllCorners);
    ReleaseKeeperSprite(*_keeper, bird->obj);
    bird->obj = std::move(sprite);

    // For a screen-point bird the explosion is centred on the new sprite's size at the old
    // position; otherwise it is centred on the cell.
    if (!desc.explosion.empty()) {
        CVector2 centre;
        if (bird->cell == -1)
            centre = old_pos + CVector2(bird->obj->GetWidth() / 2, bird->obj->GetHeight() / 2);
        else
            g_LevelCFG->CellCenterToScr(bird->cell, centre.x, centre.y);
        explosion::GetExplosionManager()->StartExplosion(desc.explosion, centre.x, centre.y);
    }
    // The new state's sounds are queued after any still pending.
    if (!bird->sound) bird->sound = std::make_shared<CSound>();
    QueueSounds(*bird->sound, desc.sounds);
    bird->sound->Play();
    // The condition is replaced, so the next Update tests the new state's condition.
    bird->condition = desc.condition;
}

// An index past the last bird is ignored.
void CBirds::SetBirdStateAt(size_t index, int state) {
    if (index < _birds.size()) SetBirdState(&_birds[index], state);
}

// ---------------------------------------------------------------- per tick

void CBirds::Update() {
    // The game-over and no-input flags start true and any active bird lacking that condition
    // clears them; wait starts false and any active bird asking for it sets it. An inactive bird
    // clears game-over only. For example, two active birds of which only one has game_over leave
    // _all_game_over false.
    _all_game_over = true;
    _all_no_input = true;
    _any_wait = false;
    bool any_active = false;
    // By index: a met condition may run a landing check that changes other birds.
    for (size_t i = 0; i < _birds.size(); ++i) {
        Bird& bird = _birds[i];
        if (!bird.active) {
            _all_game_over = false;
            continue;
        }
        any_active = true;
        if (bird.sound) bird.sound->Update();
        if (!bird.condition.game_over) _all_game_over = false;
        if (!bird.condition.no_user_imput) _all_no_input = false;
        if (bird.condition.wait) _any_wait = true;
        // The test itself moves the bird, so each active bird advances one step per Update.
        if (TestCondition(bird)) ApplyCondition(bird);
    }
    // Without a bird that is active nothing is lost and nothing is blocked:
    // a level without birds must not lose a life every tick.
    if (!any_active) {
        _all_game_over = false;
        _all_no_input = false;
    }
}

bool CBirds::TestCondition(Bird& bird) {
    // An unknown condition kind is never met, and such a bird changes only through events.
    switch (bird.condition.if_kind) {
        case BirdCondition::kReachCell:
            return MoveToCell(bird);
        case BirdCondition::kLeaveScreen:
            return FlyAway(bird);
        case BirdCondition::kAnimationOver:
            return IsAnimationOver(bird);
        default:
            return false;
    }
}

bool CBirds::MoveToCell(Bird& bird) {
    ASSERT_THROW_IF_FAILED(bird.obj.get());
    C2DObject& sprite = *bird.obj;
    const CVector2 here(sprite.GetLeft(), sprite.GetTop());
    // A bird at a screen point has no cell to reach: it is there.
    if (!g_LevelCFG->IsValidCell(bird.cell)) return true;
    const CVector2 target = CellTopLeft(bird.cell);
    const CVector2 d = target - here;
    const BirdDesc* desc = FindDesc(bird.state);
    const float speed = desc ? static_cast<float>(desc->speed) : 0.0f;
    // Steps of the state's speed until the remaining distance is no more than it, then snaps. With
    // speed 5 and 12 pixels to go it moves 5, then 5, then snaps the last 2. A state without a
    // description has speed 0 and arrives only if already at its cell.
    if (speed < Length(d)) {
        const CVector2 step = Normalize(d) * speed;
        sprite.Move(step.x, step.y);
        return false;
    }
    sprite.SetPosition(target.x, target.y);
    return true;
}

bool CBirds::FlyAway(Bird& bird) {
    ASSERT_THROW_IF_FAILED(bird.obj.get());
    C2DObject& sprite = *bird.obj;
    if (const BirdDesc* desc = FindDesc(bird.state)) {
        const CVector2 step = Normalize(desc->dir) * static_cast<float>(desc->speed);
        sprite.Move(step.x, step.y);
    }
    // True only once the sprite lies wholly past one edge: with an 800-wide screen, a left of 801
    // counts but a left of 790 does not.
    const float width = static_cast<float>(g_EngineCore ? g_EngineCore->GetScreenWidth() : kDefaultScreenWidth);
    const float height = static_cast<float>(g_EngineCore ? g_EngineCore->GetScreenHeight() : kDefaultScreenHeight);
    return sprite.GetLeft() > width || sprite.GetTop() > height || sprite.GetRight() < 0 || sprite.GetBottom() < 0;
}

bool CBirds::IsAnimationOver(Bird& bird) {
    ASSERT_THROW_IF_FAILED(bird.obj.get());
    return !bird.obj->IsAnimationRunning();
}

void CBirds::ApplyCondition(Bird& bird) {
    // A copy is taken because SetBirdState replaces the bird's condition; the follow-up action and
    // the landing check come from the condition that was met.
    const BirdCondition old = bird.condition;
    if (old.next_state == 0) return;
    SetBirdState(&bird, old.next_state);
    if (old.then_action == BirdCondition::kEnterFromAbove) EnterFromAbove(bird);
    // Landing checks follow animation-over transitions and may change other birds, which is why
    // Update walks the birds by index.
    if (old.if_kind == BirdCondition::kAnimationOver) CheckLanding();
}

void CBirds::EnterFromAbove(Bird& bird) {
    const int r = RandomRange(0, static_cast<int>(_birds.size()));
    // The bird's own copy of the state's sounds: the first one waits r times
    // its delay, in step with the height the bird falls from. The shared
    // description stays as loaded, and a state without sounds has none to delay.
    if (const BirdDesc* desc = FindDesc(bird.state); desc && !desc->sounds.empty()) {
        std::vector<SoundDesc> sounds = desc->sounds;
        sounds.front().delay *= r;
        if (!bird.sound) bird.sound = std::make_shared<CSound>();
        QueueSounds(*bird.sound, sounds);
    }
    // The bird keeps its x and starts r cells above the screen: with a cell height of 40 and r of
    // 2 its top is at y = -80.
    if (bird.obj) {
        const float cell_h = g_GameCFG ? g_GameCFG->GetCellHeight() : 0.0f;
        bird.obj->SetPosition(bird.obj->GetLeft(), -(cell_h * static_cast<float>(r)));
    }
}

void CBirds::Render() {
    // The fade advances once per Render, so it runs at the drawing rate and not with Update.
    if (_dissolver->IsActive()) _dissolver->Update();
    _keeper->RenderAll();
}

// ---------------------------------------------------------------- fade

void CBirds::SetAlpha(int alpha) {
    for (Bird& bird : _birds)
        if (bird.obj) bird.obj->SetAlpha(alpha, kAllCorners);
}

void CBirds::DissolveOut(int frames) { _dissolver->DissolveOut(frames); }
void CBirds::DissolveIn(int frames) { _dissolver->DissolveIn(frames); }
bool CBirds::IsDissolving() const { return _dissolver->IsActive(); }

// ---------------------------------------------------------------- events

void CBirds::OnRowFallen(const std::vector<int>& cells) {
    // Landing birds on the fallen cells become kColumnFull, a state that saves as trapped.
    for (Bird& bird : _birds)
        if (IsLanding(bird.state) && Contains(cells, bird.cell)) SetBirdState(&bird, kColumnFull);
}

void CBirds::AddDropCells(std::vector<DropCell>& cells, const std::vector<int>* among) const {
    // Perched, egg-bonus and unsupported birds give ordinary drop cells; trapped ones give special
    // cells only while no bird rests or wakes. Cells are appended to the caller's list, and
    // `among`, when given, limits the birds to those cells.
    const bool blocked = HasBirdInState(kResting) || HasBirdInState(kWaking);
    for (const Bird& bird : _birds) {
        if (among && !Contains(*among, bird.cell)) continue;
        if (bird.state == kPerched || bird.state == kEggBonus || bird.state == kUnsupported)
            cells.push_back({bird.cell, DropCell::kOrdinary});
        else if (bird.state == kTrapped && !blocked)
            cells.push_back({bird.cell, DropCell::kSpecial});
    }
}

void CBirds::GetDropCells(std::vector<DropCell>& cells) const { AddDropCells(cells, nullptr); }

// Only birds on generator cells of the given delay count; with no owner or no such generator
// nothing is added.
void CBirds::GetDropCellsAmong(int delay, std::vector<DropCell>& cells) const {
    if (!_owner) return;
    std::vector<int> generators;
    _owner->GetGeneratorCellsWithDelay(generators, delay);
    if (generators.empty()) return;
    AddDropCells(cells, &generators);
}

// Nothing changes during level-end stages 2 and 3. The cell below is cell plus field width, so
// with width 8 a bird at 3 checks 11. A bird with no valid cell below keeps its state. An empty
// cell below, or one whose ball is moving, makes the bird unsupported.
void CBirds::CheckLanding() {
    if (!_owner) return;
    const int stage = _owner->GetLevelEndStage();
    if (stage == 2 || stage == 3) return;
    const int width = g_LevelCFG->GetFieldWidth();
    for (Bird& bird : _birds) {
        if (!bird.active || !IsLanding(bird.state)) continue;
        const int below = bird.cell + width;
        if (!g_LevelCFG->IsValidCell(below)) continue;
        int ball_state = 0;
        const bool resting = _owner->GetBallState(below, ball_state) && ball_state != bsMOVE;
        SetBirdState(&bird, resting ? kPerched : kUnsupported);
    }
}

// The first eligible bird in list order under the mouse wins, even where sprites overlap.
Bird* CBirds::BirdUnderMouse(bool (*eligible)(int state)) {
    for (Bird& bird : _birds)
        if (eligible(bird.state) && bird.obj && IsMouseOverObject(bird.obj.get())) return &bird;
    return nullptr;
}

// True when a bird was struck.
bool CBirds::HitByHammer() {
    Bird* bird = BirdUnderMouse(IsHammerable);
    if (bird) SetBirdState(bird, kStruck);
    return bird != nullptr;
}

void CBirds::SetStateUnderMouse(int state) {
    if (Bird* bird = BirdUnderMouse(AnyState)) SetBirdState(bird, state);
}

// Starting the slow-down rests calmable birds; ending it wakes them and re-runs landing. Resting
// or waking birds also hold back special drop cells in AddDropCells.
void CBirds::OnSlowDown(bool started) {
    for (Bird& bird : _birds)
        if (IsCalmable(bird.state)) SetBirdState(&bird, started ? kResting : kWaking);
    if (!started) CheckLanding();
}

void CBirds::OnLevelEnd() {
    for (Bird& bird : _birds)
        if (IsWorking(bird.state) && bird.state != kLevelEnd) SetBirdState(&bird, kLevelEnd);
}

int CBirds::ColumnOf(const Bird& bird) const {
    int column = -1, row = -1;
    g_LevelCFG->CellToPos(bird.cell, column, row);
    return column;
}

// Columns of working birds with valid cells, sorted and appended; two birds in one column give it
// twice.
void CBirds::GetBirdColumns(std::vector<int>& columns) const {
    std::vector<int> found;
    for (const Bird& bird : _birds)
        if (IsWorking(bird.state) && bird.state != kEggFreed && g_LevelCFG->IsValidCell(bird.cell))
            found.push_back(ColumnOf(bird));
    std::sort(found.begin(), found.end());
    columns.insert(columns.end(), found.begin(), found.end());
}

// Only the first matching bird in list order is sent off.
void CBirds::SendBirdInColumn(int column) {
    for (Bird& bird : _birds) {
        if (IsWorking(bird.state) && g_LevelCFG->IsValidCell(bird.cell) && ColumnOf(bird) == column) {
            SetBirdState(&bird, kSentOff);
            return;
        }
    }
}

void CBirds::UseEgg() {
    // While any bird is trapped the egg frees every trapped bird and does nothing else. Otherwise
    // each working bird not yet freed turns egg bonus and scores kEggPoints at its cell centre
    // when there is an owner and the centre is found.
    if (HasBirdInState(kTrapped)) {
        for (Bird& bird : _birds)
            if (bird.state == kTrapped) SetBirdState(&bird, kEggFreed);
        return;
    }
    for (Bird& bird : _birds) {
        if (!IsWorking(bird.state) || bird.state == kEggFreed) continue;
        CVector2 centre;
        if (_owner && g_LevelCFG->CellCenterToScr(bird.cell, centre.x, centre.y))
            _owner->AddScoreAtPos(centre.x, centre.y, kEggPoints, kEggLabel, kEggScoreFlag);
        SetBirdState(&bird, kEggBonus);
    }
}

bool CBirds::IsMapCell(int cell) const {
    // Without an owner or a tiles field, any valid cell counts as map.
    const CTilesField* tiles = _owner ? _owner->GetTilesField() : nullptr;
    return tiles ? !tiles->IsHole(cell) : g_LevelCFG->IsValidCell(cell);
}

bool CBirds::HasBirdAt(int cell) const {
    return std::any_of(_birds.begin(), _birds.end(), [cell](const Bird& bird) { return bird.cell == cell; });
}

bool CBirds::HasBirdInState(int state) const {
    return std::any_of(_birds.begin(), _birds.end(), [state](const Bird& bird) { return bird.state == state; });
}

// Appends the cells of birds in the state; the answer is true when there were none.
bool CBirds::GetBirdsInState(int state, std::vector<int>& cells) const {
    bool none = true;
    for (const Bird& bird : _birds) {
        if (bird.state != state) continue;
        cells.push_back(bird.cell);
        none = false;
    }
    return none;
}

void CBirds::SetStateAtCells(const std::vector<int>& cells, int state) {
    for (Bird& bird : _birds)
        if (Contains(cells, bird.cell)) SetBirdState(&bird, state);
}

// ---------------------------------------------------------------- saved game

bool CBirds::Serialize(CXMLFile& xml, CXMLNode& node) const {
    // Only the cell and a reduced state are written, and the answer is always true.
    CXMLNode block = xml.CreateNode("Birds");
    node.AppendChild(block);
    for (const Bird& bird : _birds) {
        CXMLNode entry = xml.CreateNode("Bird");
        entry.SetAttributeInt("cell_index", bird.cell);
        // A bird whose column was full comes back trapped; every other one
        // comes back unsupported and lands again with the next landing check.
        const bool trapped = bird.state == kColumnFull || bird.state == kTrapped;
        entry.SetAttributeInt("state", trapped ? kTrapped : kUnsupported);
        block.AppendChild(entry);
    }
    return true;
}

// With no saved birds the present ones stay and the answer is true; otherwise all birds are
// replaced. A damaged cell_index makes the answer false, while a second bird on a cell is logged
// and dropped without doing so. Restored birds are silent and settle with the next landing check.
bool CBirds::Deserialize(const CXMLNode& node) {
    const CXMLNodeList entries = node.SelectNodes("Birds/Bird");
    if (entries.GetLength() == 0) return true;
    bool all = true;
    const CLogRepeatLimit repeats;
    std::vector<std::pair<int, int>> placements;
    for (int i = 0; i < entries.GetLength(); ++i) {
        const CXMLNode entry = entries.GetItem(i);
        const std::string owner = "saved bird " + std::to_string(i);
        int cell = CELL_ERROR;
        if (ReadRequiredSavedInt(entry, owner, "cell_index", 0, g_LevelCFG->GetCellCount() - 1, cell,
                                 "the bird is left out") != SavedRead::kSound) {
            all = false;
            continue;
        }
        // One bird to a cell, as the game places them: every bird is drawn
        // and run in every frame, and a save never holds more than a field.
        if (std::any_of(placements.begin(), placements.end(), [cell](const auto& p) { return p.first == cell; })) {
            CLogger::Instance().Log(2, "Error: the %s's cell_index %d has a bird already; the bird is left out.",
                                    owner.c_str(), cell);
            continue;
        }
        placements.emplace_back(cell, SavedState(entry, owner));
    }
    CreateBirds(placements, false);
    return all;
}

int CBirds::SavedState(const CXMLNode& entry, const std::string& owner) const {
    // Only these two are ever written; anything else comes back as a bird
    // that lands again with the next landing check, as most saved birds do.
    constexpr const char* kSettled = "it comes back settled";
    int state = kUnsupported;
    if (ReadSavedInt(entry, owner, "state", INT_MIN, INT_MAX, state, kSettled) != SavedRead::kSound)
        return kUnsupported;
    // A state is kept only when it is one of the two written and has a description, so CreateBirds
    // cannot fail on it.
    if ((state == kTrapped || state == kUnsupported) && FindDesc(state)) return state;
    CLogger::Instance().Log(2, "Error: the %s's state %d is no state the game writes; %s.", owner.c_str(), state,
                            kSettled);
    return kUnsupported;
}
