// The trophy room of the glove: one trophy per episode's artefact, drawn in
// the episode selector with a page control that describes the trophy under
// the mouse, and the arrival of a newly completed artefact.
#include <algorithm>
#include <climits>
#include <string>

#include "engine/log_repeat_limit.h"
#include "engine/logger.h"
#include "engine/mouse_controller_interface.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/artefact_blink.h"
#include "field/flying_fragment.h"
#include "field/glove.h"
#include "field/saved_figure.h"
#include "graphics/object_2d.h"
#include "gui/gui_services.h"
#include "gui/menu_page_control.h"

namespace {

// The trophy's picture covers the point (edges excluded, as the controls test).
bool IsUnderMouse(const ArtefactDesc& desc, float x, float y) {
    // The comparisons are strict, so a point on the picture's border is outside it. For ico_pos
    // (100,50) and a 40x30 icon, only x in (100,140) and y in (50,80) count.
    const CVector2& at = desc.ico_pos;
    return x > at.x && x < at.x + static_cast<float>(desc.ico.width) && y > at.y &&
           y < at.y + static_cast<float>(desc.ico.height);
}

// Each call makes a new sprite at the icon's position. Callers keep it in the trophy, so it is
// built once and drawn every frame.
std::shared_ptr<C2DObject> TrophySprite(const ArtefactDesc& desc) {
    auto sprite = std::make_shared<C2DObject>();
    sprite->Create(desc.ico_pos.x, desc.ico_pos.y, desc.ico, true);
    return sprite;
}

// A blink count below 1 becomes 1, and a speed of 0 or less becomes 10. So a description with
// num_blink 0 and speed 0 still blinks once at speed 10.
std::shared_ptr<IArtefactEffect> ArrivalBlink(const ArtefactDesc& desc) {
    const ArtefactBlinkDesc& blink = desc.blinking;
    return std::make_shared<CArtefactBlink>(desc.ico_pos.x, desc.ico_pos.y, desc.ico, std::max(blink.num_blink, 1),
                                            blink.speed > 0 ? blink.speed : 10.0f, blink.sound);
}

}  // namespace

// This is a linear search by id that returns null when nothing matches. The pointer points into
// _trophies, so it is invalid once a push_back reallocates the vector.
Trophy* CGlove::FindTrophy(int id) {
    for (Trophy& trophy : _trophies)
        if (trophy.id == id) return &trophy;
    return nullptr;
}

// Both checks must hold: the id is a valid base and no trophy has it yet. This keeps at most one
// trophy per artefact, and its page is copied from the artefact's description.
void CGlove::AddTrophy(int base_id) {
    ASSERT_THROW_IF_FAILED(IsValidBase(base_id));
    ASSERT_THROW_IF_FAILED(!FindTrophy(base_id));
    const ArtefactDesc& desc = GetDesc(base_id);
    Trophy trophy;
    trophy.id = base_id;
    trophy.page = desc.page;
    _trophies.push_back(std::move(trophy));
}

// The first n trophies in room order become collected and visible, and the rest become neither.
// With n of 0 or less all are hidden; with n past the size all are shown. Sprites and effects are
// left untouched.
void CGlove::ShowTrophies(int n) {
    for (size_t i = 0; i < _trophies.size(); ++i) {
        const bool shown = static_cast<int>(i) < n;
        _trophies[i].collected = shown;
        _trophies[i].visible = shown;
    }
}

// Flags and arrival effects are cleared, but sprites are kept for the next drawing. The page
// control goes back to page 0 only when it has pages.
void CGlove::ResetTrophyRoom() {
    for (Trophy& trophy : _trophies) {
        trophy.collected = false;
        trophy.visible = false;
        trophy.effect.reset();
    }
    if (_page_control && _page_control->GetPageCount() > 0) _page_control->SetPage(0);
}

// The room is emptied first, so any trophy missing from the saved node stays hidden. Entries whose
// id fails to read, or names no trophy, are skipped; a repeated id marks the same trophy again.
void CGlove::DeserializeTrophyRoom(const CXMLNode& node) {
    ResetTrophyRoom();
    if (!node.IsValid()) {
        CLogger::Instance().Log(1, "Warning: CGlove: no saved player data for the trophy room; it stays empty.");
        return;
    }
    const CXMLNodeList entries = node.SelectNodes("TrophyRoom/Trophy");
    const CLogRepeatLimit repeats;
    for (int i = 0; i < entries.GetLength(); ++i) {
        int id = -1;
        if (ReadRequiredSavedInt(entries.GetItem(i), "saved trophy " + std::to_string(i), "id", INT_MIN, INT_MAX, id,
                                 "it is ignored") != SavedRead::kSound)
            continue;
        Trophy* trophy = FindTrophy(id);
        if (!trophy) {
            CLogger::Instance().Log(2, "Warning: CGlove: the saved trophy id %d is not in the trophy room; ignored.",
                                    id);
            continue;
        }
        trophy->collected = true;
        trophy->visible = true;
    }
}

uint32_t CGlove::GetTrophyPage() const { return _page_control ? _page_control->GetPage() : 0; }

// The first visible trophy in room order that covers the mouse gives its page. With no mouse, or
// no trophy under it, page 0 is used.
void CGlove::UpdatePageUnderMouse() {
    if (!_page_control || _page_control->GetPageCount() == 0) return;
    uint32_t page = 0;
    if (const IMouseController* mouse = gui::Mouse()) {
        const float x = static_cast<float>(mouse->GetX()), y = static_cast<float>(mouse->GetY());
        for (const Trophy& trophy : _trophies) {
            if (trophy.visible && IsUnderMouse(GetDesc(trophy.id), x, y)) {
                page = static_cast<uint32_t>(trophy.page);
                break;
            }
        }
    }
    // A page the control lacks shows the room's own page.
    _page_control->SetPage(page < _page_control->GetPageCount() ? page : 0);
}

// The page is updated before the control draws, so it describes this frame's trophy under the
// mouse. Flying fragments are drawn last, over the room.
void CGlove::RenderTrophyRoom() {
    for (Trophy& trophy : _trophies) {
        if (!trophy.visible) continue;
        // The picture is made when the trophy is first drawn.
        if (!trophy.object) trophy.object = TrophySprite(GetDesc(trophy.id));
        trophy.object->Render();
        if (trophy.effect) trophy.effect->Render();
    }
    UpdatePageUnderMouse();
    if (_page_control) _page_control->Draw(false);
    RenderFlyingFragments();
}

// Finished effects are dropped. An arrival is handled before a new flight may start, and a flight
// starts only when nothing is flying and the active artefact is colored.
void CGlove::UpdateTrophyRoom() {
    for (Trophy& trophy : _trophies) {
        if (!trophy.visible || !trophy.effect) continue;
        trophy.effect->Update();
        if (!trophy.effect->IsActive()) trophy.effect.reset();
    }
    if (UpdateFlyingFragments()) OnTreasureArrived();
    if (_flying.empty() && IsColored(_active)) StartTreasureFlight(true);
}

// Nothing happens unless the active artefact is valid and has a color record. ReleaseColor runs
// even when no trophy matches the artefact.
void CGlove::OnTreasureArrived() {
    if (!IsValidBase(_active)) return;
    ArtefactRecord& record = Record(_active);
    if (!ASSERT(record.color.get())) return;
    if (Trophy* trophy = FindTrophy(_active)) {
        const ArtefactDesc& desc = GetDesc(_active);
        trophy->object = TrophySprite(desc);
        trophy->effect = ArrivalBlink(desc);
        trophy->collected = true;
        trophy->visible = true;
    }
    ReleaseColor(record);
}

// The room is busy while any effect is active, while fragments fly, or while the active artefact
// is still colored.
bool CGlove::IsTrophyRoomIdle() const {
    for (const Trophy& trophy : _trophies)
        if (trophy.effect && trophy.effect->IsActive()) return false;
    // A completed artefact still waits to fly in.
    return _flying.empty() && !IsColored(_active);
}
