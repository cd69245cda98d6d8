/*
 * Keeps the artefact descriptions read from the settings file and, for each one, a record of the
 * fragment sprites placed in its cells and of its colour picture and effects. A ball handed to
 * FlyFragmentToArtefact becomes a flight. UpdateFlyingFragments lands arrived flights in the next
 * free cell, and filling the last cell sets _color_pending. The next Update turns that into the
 * coloured picture and, in the same call, the blink and glow effects. Only the active artefact's
 * cells are attached to the _ren_keeper batch; the slider and fader started by ShowArtefact or
 * SetArtefactShown set the panel's position and alpha. The saved game and the snapshots store the
 * active id, the placed plus flying fragment count and the shown flag, and rebuild the cells
 * without effects.
 */
#include "field/glove.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "engine/logger.h"
#include "engine/sound_keeper_interface.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/artefact_blink.h"
#include "field/artefact_fader.h"
#include "field/ball.h"
#include "field/field_services.h"
#include "field/flying_fragment.h"
#include "field/keeper_sprite.h"
#include "field/saved_figure.h"
#include "graphics/explosion.h"
#include "graphics/object_2d.h"
#include "gui/menu_page_control.h"
#include "gui/sample_queue.h"

namespace {

// The panel fades in and out this much alpha per frame while it slides.
constexpr float kPanelFadeSpeed = 12.0f;
// The completed picture fades in over the grey one this much per frame.
constexpr float kColorFadeSpeed = 5.0f;

// Plays the sound immediately instead of through g_SampleQueue; an empty alias or a missing sound
// keeper plays nothing.
void PlayAtOnce(const std::string& alias) {
    if (alias.empty()) return;
    if (ISoundKeeper* keeper = field::SoundKeeper()) keeper->PlaySample(alias);
}

// The sprite belongs to the returned pointer and not to a renderer keeper batch; the panel
// pictures, the colour picture and the treasure icon are made this way.
std::shared_ptr<C2DObject> OwnSprite(const CVector2& at, const CGraphicsDesc& graphics) {
    auto sprite = std::make_shared<C2DObject>();
    sprite->Create(at.x, at.y, graphics, true);
    return sprite;
}

}  // namespace

// A function-local static: built from kFileName on the first call and kept until the program
// exits.
CGlove& CGlove::Instance() {
    static CGlove glove(kFileName);
    return glove;
}

CGlove::CGlove(const std::string& file_name) { Load(file_name); }

CGlove::~CGlove() {
    // The flights and sprites leave the keepers' batches before the keepers go.
    _flying.clear();
    // _records is declared before the two keepers, so plain member destruction would tear the
    // keepers down first; clearing it here puts its sprites out before them.
    _records.clear();
    _panel.clear();
    _trophies.clear();
}

void CGlove::Load(const std::string& file_name) {
    try {
        const CXMLFile document(file_name);
        const CXMLNodeList nodes = document.SelectNodes("//Base/Artefacts/Artefact");
        // Descriptions are kept in file order, so an artefact's base id is its position among the
        // Artefact nodes.
        for (int i = 0; i < nodes.GetLength(); ++i) _descs.push_back(ParseArtefactDesc(nodes.GetItem(i)));
        const CXMLNode control = document.SelectSingleNode("//Base/TrophyRoom/Control");
        if (control.IsValid()) {
            _page_control = std::make_unique<CMenuPageControl>(nullptr);
            _page_control->Load(control);
        } else {
            // A missing page control is only logged; the glove still works without one.
            CLogger::Instance().Log(2, "Warning: '%s' describes no trophy room page control.", file_name.c_str());
        }
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: The artefacts could not be read from '%s': %s", file_name.c_str(), e.what());
    }
    // Sized after the try block, so there is one record per description read, even when an
    // exception cut the reading short.
    _records.resize(_descs.size());
}

// -1, the "no active artefact" value, is invalid, which every IsValidBase(_active) guard in this
// file relies on.
bool CGlove::IsValidBase(int base_id) const { return base_id >= 0 && base_id < GetBaseCount(); }

const ArtefactDesc& CGlove::GetDesc(int base_id) const {
    ASSERT_THROW_IF_FAILED(IsValidBase(base_id));
    return _descs[static_cast<size_t>(base_id)];
}

// ---------------------------------------------------------------- panel

void CGlove::SetActiveArtefact(int base_id) {
    ASSERT_THROW_IF_FAILED(IsValidBase(base_id));
    // Choosing the artefact that is already active leaves the panel, slider and fade untouched.
    if (base_id == _active) return;
    // Only the active artefact's cells stay in the _ren_keeper batch, because Render draws that
    // whole batch.
    if (IsValidBase(_active)) AttachCells(_active, false);
    _active = base_id;
    AttachCells(_active, true);
    _slider.SetOrigin(GetDesc(_active).slide_offset);
    BuildPanel();
    // Re-applies the current shown flag, placing the slider at the new artefact's begin or end
    // point and giving the new sprites their alpha.
    SetArtefactShown(_shown);
}

void CGlove::BuildPanel() {
    _panel.clear();
    const ArtefactDesc& desc = GetDesc(_active);
    // The background goes in before the grey base, so it is drawn beneath it; a picture with no
    // texture is skipped, leaving zero, one or two sprites.
    for (const ArtefactPicture* picture : {&desc.background, &desc.base_grey}) {
        if (picture->graphics.texture.empty()) continue;
        _panel.push_back(OwnSprite(desc.pos + picture->offset, picture->graphics));
    }
}

void CGlove::AttachCells(int base_id, bool attach) {
    const ArtefactDesc& desc = GetDesc(base_id);
    ArtefactRecord& record = Record(base_id);
    // record.cells[i] always matches desc.cells[i], because LandFragment fills the cells in order
    // and never past the description's count.
    for (size_t i = 0; i < record.cells.size(); ++i) {
        C2DObject& sprite = *record.cells[i];
        if (attach) {
            sprite.SetRenderer(_ren_keeper.GetRenderer(desc.cells[i].graphics.texture));
        } else if (CTexturedRectsList* renderer = sprite.GetRenderer()) {
            sprite.DetachRenderer();
            _ren_keeper.ReleaseRenderer(renderer);
        }
    }
}

void CGlove::ShowArtefact(bool show) {
    // Nothing happens when the panel is already in the asked state or no artefact is active.
    if (show == _shown || !IsValidBase(_active)) return;
    const ArtefactDesc& desc = GetDesc(_active);
    _shown = show;
    if (show) {
        // Sliding in goes from slide_end to slide_begin, so slide_begin is where the shown panel
        // rests.
        _slider.Start(desc.slide_end, desc.slide_begin, desc.slide_speed);
        _fader.SetSpeed(kPanelFadeSpeed);
        _fader.FadeUp(0, 255);
    } else {
        _slider.Start(desc.slide_begin, desc.slide_end, desc.slide_speed);
        _fader.SetSpeed(kPanelFadeSpeed);
        _fader.FadeDown(0, 255);
    }
    // A speed of 0 would never arrive: the panel jumps.
    if (desc.slide_speed <= 0) _slider.SetState(CDialogSlider2::ssIdle);
    // The sound is only stored here; the next Render plays it once through PlayPendingSound.
    _pending_sound = show ? desc.sound_show : desc.sound_hide;
    ApplyPanelAlpha();
}

void CGlove::SetArtefactShown(bool show) {
    // Unlike ShowArtefact, the flag is set even without an active artefact and even when it did
    // not change.
    _shown = show;
    _fader.SetSpeed(kPanelFadeSpeed);  // stops a running fade
    if (!IsValidBase(_active)) return;
    const ArtefactDesc& desc = GetDesc(_active);
    const CVector2& at = show ? desc.slide_begin : desc.slide_end;
    // Starting and ending at the same point, then forcing the idle state, puts the panel in place
    // with no motion.
    _slider.Start(at, at, desc.slide_speed);
    _slider.SetState(CDialogSlider2::ssIdle);
    ApplyPanelAlpha();
}

bool CGlove::IsPanelMoving() const { return _slider.GetState() != CDialogSlider2::ssIdle; }

CVector2 CGlove::SlideShift() const {
    // The offset from panel space to the screen: the artefact's slide_offset plus the slider's
    // current point.
    return IsValidBase(_active) ? GetDesc(_active).slide_offset + _slider.GetCurrent() : CVector2(0, 0);
}

void CGlove::ApplyPanelAlpha() {
    // Once a fade is over: opaque when shown, transparent for the rest of a slide out.
    const int alpha = _fader.IsActive() ? static_cast<int>(_fader.GetValue()) : (_shown ? 255 : 0);
    // Only the panel pictures and the placed cells take this alpha; the colour picture and the
    // effects are not faded here.
    for (const auto& sprite : _panel) sprite->SetAlpha(alpha, kAllCorners);
    if (!IsValidBase(_active)) return;
    for (const auto& sprite : Record(_active).cells) sprite->SetAlpha(alpha, kAllCorners);
}

void CGlove::PlayPendingSound() {
    if (_pending_sound.empty()) return;
    PlayAtOnce(_pending_sound);
    _pending_sound.clear();
}

// ---------------------------------------------------------------- fragments

int CGlove::NextFragmentGraphType() const {
    if (!IsValidBase(_active)) return -1;
    const ArtefactDesc& desc = GetDesc(_active);
    // Flights that will land count as taken, so an artefact of 8 cells with 6 placed and 2 flying
    // already returns -1.
    const size_t taken = static_cast<size_t>(GetPlacedCount(_active) + GetFlyingCount(_active));
    return taken >= desc.cells.size() ? -1 : desc.fragment_graph_type;
}

void CGlove::FlyFragmentToArtefact(std::shared_ptr<CBall> ball) {
    ASSERT_THROW_IF_FAILED(IsValidBase(_active));
    if (!ball) {
        CLogger::Instance().Log(2, "Error: CGlove: no fragment ball to fly.");
        return;
    }
    const ArtefactDesc& desc = GetDesc(_active);
    // The next cell is placed plus landing flights; with 8 cells, 5 placed and 1 flying, the new
    // flight aims at cell 6.
    int cell_index = GetPlacedCount(_active) + GetFlyingCount(_active);
    // An index past the last cell becomes -1, and the assertion below then throws.
    if (static_cast<size_t>(cell_index) >= desc.cells.size()) cell_index = -1;
    ASSERT_THROW_IF_FAILED(cell_index != -1);
    const ArtefactCellDesc& cell = desc.cells[static_cast<size_t>(cell_index)];
    // The target is in screen space, at the point where the cell appears at this moment of the
    // slide.
    const CVector2 target = desc.pos + SlideShift() + cell.offset;
    const CVector2 size(static_cast<float>(cell.graphics.width), static_cast<float>(cell.graphics.height));
    _flying.push_back(std::make_unique<CFlyingFragment>(_active, cell_index, std::move(ball), target, size,
                                                        &_fly_keeper, desc.fragment_plume));
    g_SampleQueue.Add("arte_fly");
}

void CGlove::StartTreasureFlight(bool out) {
    if (!IsValidBase(_active) || !Record(_active).color) {
        CLogger::Instance().Log(2, "Error: CGlove: no completed artefact to fly to the trophy room.");
        return;
    }
    const ArtefactDesc& desc = GetDesc(_active);
    // The icon leaves from (or lands on) the middle of the artefact picture.
    const CGraphicsDesc& color = desc.base_color.graphics;
    // The icon is centred on the colour picture: with a 200x160 picture and a 40x40 icon, the
    // offset is (80, 60).
    const CVector2 centre = desc.pos + desc.base_color.offset +
                            CVector2(static_cast<float>(color.width - desc.ico.width) / 2,
                                     static_cast<float>(color.height - desc.ico.height) / 2);
    const CVector2 from = out ? centre : desc.ico_pos;
    const CVector2 to = out ? desc.ico_pos : centre;
    _flying.push_back(std::make_unique<CFlyingFragment>(_active, OwnSprite(from, desc.ico), to));
    PlayAtOnce(out ? "treasure_fly_out" : "treasure_fly_in");
}

bool CGlove::UpdateFlyingFragments() {
    if (_flying.empty()) return false;
    bool landed_any = false;
    // Step is called before the ||, so every flight steps even after an earlier one has landed.
    for (auto& flight : _flying) landed_any = flight->Step() || landed_any;
    if (!landed_any) return false;
    LandArrived();
    // True only when this step's landings emptied the list; an already empty list returns false at
    // the top.
    return _flying.empty();
}

void CGlove::LandArrived() {
    for (auto it = _flying.begin(); it != _flying.end();) {
        if (!(*it)->HasArrived()) {
            ++it;
            continue;
        }
        // The base id and the landing flag are read before erase destroys the flight.
        const int base_id = (*it)->GetBaseId();
        const bool lands = (*it)->Lands();
        it = _flying.erase(it);
        // A fragment that arrives after the artefact was completed does not land.
        if (lands && !IsColored(base_id)) LandFragment(base_id, true);
    }
}

void CGlove::LandFragment(int base_id, bool with_effects) {
    const ArtefactDesc& desc = GetDesc(base_id);
    ArtefactRecord& record = Record(base_id);
    if (!ASSERT(record.cells.size() < desc.cells.size())) return;
    // The cell comes from the number of placed sprites, not from the cell index the flight
    // carried.
    const ArtefactCellDesc& cell = desc.cells[record.cells.size()];
    const CVector2 at = desc.pos + cell.offset;
    std::shared_ptr<C2DObject> sprite = CreateKeeperSprite(_ren_keeper, at.x, at.y, cell.graphics);
    // A fragment landing on an artefact that is not active leaves the batch at once, so the active
    // panel does not draw it.
    if (base_id != _active) {
        CTexturedRectsList* renderer = sprite->GetRenderer();
        sprite->DetachRenderer();
        if (renderer) _ren_keeper.ReleaseRenderer(renderer);
    }
    record.cells.push_back(std::move(sprite));
    if (with_effects) {
        g_SampleQueue.Add("arte_cell");
        // The explosion starts at the centre of the cell.
        _explosions.Add(cell.explosion, at.x + static_cast<float>(cell.graphics.width) / 2,
                        at.y + static_cast<float>(cell.graphics.height) / 2);
    }
    if (record.cells.size() < desc.cells.size()) return;
    // With effects, the colouring waits for the next Update, which colours _active; a restore
    // colours the artefact at once, without effects.
    if (with_effects)
        _color_pending = true;
    else
        ColorArtefact(base_id, false);
}

void CGlove::ColorArtefact(int base_id, bool with_effects) {
    const ArtefactDesc& desc = GetDesc(base_id);
    ArtefactRecord& record = Record(base_id);
    // An artefact that is already coloured is left as it is.
    if (!ASSERT(!record.color.get())) return;
    record.color = OwnSprite(desc.pos + desc.base_color.offset, desc.base_color.graphics);
    if (with_effects) {
        // The fader fades the new picture in at kColorFadeSpeed; _effect_pending makes the same
        // Update start the blink and glow.
        record.color_effect = std::make_shared<CArtefactFader>(record.color, kColorFadeSpeed);
        _effect_pending = true;
        _explosions.Add(desc.color_explosion, desc.pos.x + desc.expl_offset.x, desc.pos.y + desc.expl_offset.y);
        PlayAtOnce(desc.color_sound);
    }
    if (Trophy* trophy = FindTrophy(base_id)) {
        // The trophy counts as collected but stays hidden.
        trophy->collected = true;
        trophy->visible = false;
    }
}

void CGlove::StartEffects(int base_id) {
    const ArtefactDesc& desc = GetDesc(base_id);
    ArtefactRecord& record = Record(base_id);
    for (const ArtefactBlinkDesc* blink : {&desc.blinking, &desc.glow}) {
        // Blinking and glow are each started only with a texture and a positive blink count, so
        // zero, one or both may run.
        if (blink->picture.graphics.texture.empty() || blink->num_blink <= 0) continue;
        const CVector2 at = desc.pos + blink->picture.offset;
        record.effects.push_back(std::make_shared<CArtefactBlink>(at.x, at.y, blink->picture.graphics,
                                                                  blink->num_blink, blink->speed, blink->sound));
    }
}

// ---------------------------------------------------------------- frame

void CGlove::Update() {
    // Colouring comes first, because it sets _effect_pending, which the next block handles in this
    // same call.
    if (_color_pending) {
        _color_pending = false;
        if (IsValidBase(_active)) ColorArtefact(_active, true);
    }
    if (_effect_pending) {
        _effect_pending = false;
        if (IsValidBase(_active)) StartEffects(_active);
    }
    if (IsValidBase(_active)) {
        ArtefactRecord& record = Record(_active);
        if (record.color_effect) {
            record.color_effect->Update();
            // Once the colour fade ends, its fader is dropped, which IsEffectsDone waits for.
            if (!record.color_effect->IsActive()) record.color_effect.reset();
        }
        for (const auto& effect : record.effects) effect->Update();
        std::erase_if(record.effects, [](const auto& effect) { return !effect->IsActive(); });
    }
    // Effects on a panel that is not drawn would never be seen to end.
    if (!_shown && !IsPanelMoving()) _explosions.Clear();
    _explosions.DropFinished();
    if (_fader.IsActive()) {
        // The alpha is re-applied on every step while a fade runs.
        _fader.Update();
        ApplyPanelAlpha();
    }
}

void CGlove::Render() {
    // The panel is drawn while it is shown and while it slides out; everything between BeginDraw
    // and EndDraw is shifted by the slider, with the colour picture over the cells and the effects
    // and explosions on top.
    if (IsValidBase(_active) && (_shown || IsPanelMoving())) {
        ArtefactRecord& record = Record(_active);
        _slider.BeginDraw();
        for (const auto& sprite : _panel) sprite->Render();
        _ren_keeper.RenderAll();
        if (record.color) record.color->Render();
        for (const auto& effect : record.effects) effect->Render();
        _explosions.Render();
        _slider.EndDraw();
    }
    // A pending sound plays even when the panel is not drawn.
    PlayPendingSound();
}

void CGlove::RenderFlyingFragments() {
    if (_flying.empty()) return;
    // The batched fragment sprites are drawn first, then each flight's own parts; non-zero trail
    // ids are gathered into the reused _trails list and drawn in one call.
    _fly_keeper.RenderAll();
    _trails.clear();
    for (const auto& flight : _flying) {
        flight->Render();
        if (flight->GetTrail() != 0) _trails.push_back(flight->GetTrail());
    }
    if (!_trails.empty()) explosion::GetExplosionManager()->RenderEmitters(_trails);
}

bool CGlove::IsIdle() const { return _flying.empty() && IsEffectsDone(); }

bool CGlove::IsEffectsDone() const {
    if (!_explosions.IsEmpty() || _color_pending || _effect_pending) return false;
    if (!IsValidBase(_active)) return true;
    // Reads _records directly, because Record is not const.
    const ArtefactRecord& record = _records[static_cast<size_t>(_active)];
    return !record.color_effect && record.effects.empty();
}

// ---------------------------------------------------------------- state

int CGlove::GetPlacedCount(int base_id) const {
    // An invalid id, including -1, has no placed fragments.
    return IsValidBase(base_id) ? static_cast<int>(_records[static_cast<size_t>(base_id)].cells.size()) : 0;
}

int CGlove::GetFlyingCount(int base_id) const {
    return static_cast<int>(std::count_if(_flying.begin(), _flying.end(), [base_id](const auto& flight) {
        // Flights whose Lands() is false are not counted, such as those Deserialize turned off.
        return flight->GetBaseId() == base_id && flight->Lands();
    }));
}

bool CGlove::IsColored(int base_id) const {
    return IsValidBase(base_id) && _records[static_cast<size_t>(base_id)].color != nullptr;
}

const ArtefactRecord* CGlove::GetRecord(int base_id) const {
    return IsValidBase(base_id) ? &_records[static_cast<size_t>(base_id)] : nullptr;
}

// Afterwards IsColored is false for this record's artefact.
void CGlove::ReleaseColor(ArtefactRecord& record) {
    record.color_effect.reset();
    record.color.reset();
    record.effects.clear();
}

void CGlove::ResetArtefacts() {
    // Trails are stopped before the flights holding them are destroyed.
    for (const auto& flight : _flying) flight->StopTrail();
    _flying.clear();
    for (size_t i = 0; i < _records.size(); ++i) {
        ArtefactRecord& record = _records[i];
        for (auto& sprite : record.cells) {
            // Attached sprites go back to their batch through ReleaseKeeperSprite; detached ones
            // are simply dropped.
            if (sprite->GetRenderer())
                ReleaseKeeperSprite(_ren_keeper, sprite);
            else
                sprite.reset();
        }
        record.cells.clear();
        ReleaseColor(record);
    }
    _explosions.Clear();
    _color_pending = false;
    _effect_pending = false;
    _pending_sound.clear();
    // Nothing is attached any more: the batches (and their textures) go.
    _fly_keeper.ReleaseAll();
    _ren_keeper.ReleaseAll();
}

void CGlove::Clear() {
    // -1 is set before ResetArtefacts, so no artefact stays active afterwards.
    _active = -1;
    ResetArtefacts();
    _panel.clear();
    _shown = false;
    _slider.SetState(CDialogSlider2::ssIdle);
}

// ---------------------------------------------------------------- saved game

bool CGlove::Serialize(CXMLFile& xml, CXMLNode& node) const {
    CXMLNode artefact = xml.CreateNode("Artefact");
    artefact.SetAttributeInt("active_artefact", _active);
    // Fragments still in flight are saved as placed, so a game saved mid-flight restores them in
    // their cells.
    artefact.SetAttributeInt("fragment", GetPlacedCount(_active) + GetFlyingCount(_active));
    artefact.SetAttributeBool("show", _shown);
    bool ok = node.AppendChild(artefact);
    CXMLNode room = xml.CreateNode("TrophyRoom");
    for (const Trophy& trophy : _trophies) {
        if (!trophy.collected) continue;
        CXMLNode entry = xml.CreateNode("Trophy");
        entry.SetAttributeInt("id", trophy.id);
        room.AppendChild(entry);
    }
    // The trophy room is appended even when the artefact block failed, and the result reports
    // either failure.
    ok = node.AppendChild(room) && ok;
    return ok;
}

void CGlove::SetFragmentCount(int count) {
    if (!IsValidBase(_active)) return;
    ArtefactRecord& record = Record(_active);
    // Cells leave the batch before their sprites are dropped, and the colour goes, so the count is
    // rebuilt from empty.
    AttachCells(_active, false);
    record.cells.clear();
    ReleaseColor(record);
    const int cells = static_cast<int>(GetDesc(_active).cells.size());
    // The count is held to the cells: with 8 cells, 12 lands all 8 and colours the artefact
    // without effects, and -3 lands none.
    for (int i = 0; i < std::clamp(count, 0, cells); ++i) LandFragment(_active, false);
}

GloveSnapshot CGlove::TakeSnapshot() const {
    GloveSnapshot snapshot;
    snapshot.active = _active;
    // Like Serialize, counts landing flights as placed.
    snapshot.fragments = GetPlacedCount(_active) + GetFlyingCount(_active);
    snapshot.shown = _shown;
    for (const Trophy& trophy : _trophies) snapshot.trophies.emplace_back(trophy.collected, trophy.visible);
    return snapshot;
}

void CGlove::RestoreSnapshot(const GloveSnapshot& snapshot) {
    // An invalid saved id keeps the current artefact; the count and shown flag are then applied to
    // whichever artefact is active.
    if (IsValidBase(snapshot.active)) SetActiveArtefact(snapshot.active);
    SetFragmentCount(snapshot.fragments);
    SetArtefactShown(snapshot.shown);
    RestoreTrophies(snapshot);
}

void CGlove::RestoreTrophies(const GloveSnapshot& snapshot) {
    // Flags are matched by index; entries beyond the shorter list are ignored.
    for (size_t i = 0; i < _trophies.size() && i < snapshot.trophies.size(); ++i) {
        _trophies[i].collected = snapshot.trophies[i].first;
        _trophies[i].visible = snapshot.trophies[i].second;
    }
}

bool CGlove::Deserialize(const CXMLNode& node) {
    constexpr const char* kOwner = "saved artefact";
    // The artefact places the fragments: without it, or with a damaged
    // active one, the board is refused.
    constexpr const char* kRefused = "the board is refused";
    const CXMLNode artefact = node.SelectSingleNode("Artefact");
    if (!artefact.IsValid()) {
        CLogger::Instance().Log(2, "Error: saved field: the block 'Artefact' is missing; %s.", kRefused);
        return false;
    }
    int base_id = -1;
    // The read takes any int; whether it names an artefact is checked next against the base count.
    bool ok = ReadRequiredSavedInt(artefact, kOwner, "active_artefact", INT_MIN, INT_MAX, base_id, kRefused) ==
              SavedRead::kSound;
    if (ok && !IsValidBase(base_id)) {
        CLogger::Instance().Log(2, "Error: the %s's active_artefact %d is no artefact; %s.", kOwner, base_id,
                                kRefused);
        ok = false;
    }
    // On failure the active artefact stays as it was, and the fragments and shown flag are still
    // read for it.
    if (ok) SetActiveArtefact(base_id);
    // The saved count holds the fragments then in flight.
    for (const auto& flight : _flying) flight->SetLands(false);
    // SetFragmentCount colours a full artefact itself, so no colouring or effect from before the
    // load may follow.
    _color_pending = false;
    _effect_pending = false;
    if (IsValidBase(_active)) {
        // A count, held to the artefact's cells.
        int fragments = 0;
        HoldSavedInt(artefact, kOwner, "fragment", 0, static_cast<int>(GetDesc(_active).cells.size()), fragments);
        SetFragmentCount(fragments);
    }
    bool shown = false;
    ReadSavedBool(artefact, kOwner, "show", shown, "the panel stays hidden");
    // Applied without a slide, so the panel is in place at once.
    SetArtefactShown(shown);
    // Only the active artefact decides the result; a bad count or shown flag does not refuse the
    // board.
    return ok;
}
