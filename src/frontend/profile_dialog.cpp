/*
 * Keeps the player list panel in step with the profile store and turns clicks and keys into
 * results that the caller reads. Refresh rebuilds three parallel sequences in one pass: a list row
 * per player, the full names in _profiles, and in _shown the names as cut to fit the row.
 * OnCustomDraw then prints row r's label with _shown[r]. Deleting happens in two steps:
 * "ID_DELETE" only records the selected row in _marked and reports kResultDelete, and
 * DeleteMarked, called after confirmation, removes that player and refreshes. Back, OK and Delete
 * are enabled only while the store has an active player.
 */
#include "frontend/profile_dialog.h"

#include "engine/logger.h"
#include "engine/mouse_controller_interface.h"
#include "engine/vector2.h"
#include "graphics/fit_name.h"
#include "graphics/font_keeper.h"
#include "graphics/static_text.h"
#include "gui/base_control.h"
#include "gui/gui_services.h"
#include "gui/menu_list_box.h"
#include "platform/virtual_keys.h"
#include "profiles/store_guard.h"
#include "profiles/user_profiles.h"

namespace {
const char* const kRowLabel = "UserName";
}  // namespace

CProfileDialog::CProfileDialog(CUserProfiles* profiles) : _store(profiles) {}

CUserProfiles& CProfileDialog::Profiles() const { return _store ? *_store : g_profiles; }

CMenuListBox* CProfileDialog::List() const { return dynamic_cast<CMenuListBox*>(FindControl("ID_PROF_LIST")); }

void CProfileDialog::Activate() {
    CBaseDialog::Activate();
    if (IMouseController* mouse = gui::Mouse()) mouse->ResetButtons();
    // Cleared so a delete marked on an earlier visit cannot be confirmed after the panel reopens.
    _marked = -1;
    Refresh();
}

void CProfileDialog::Refresh() {
    CUserProfiles& profiles = Profiles();
    CMenuListBox* list = List();
    _profiles.clear();
    _shown.clear();
    if (list) {
        list->Clear();
        // The rows are printed here, with the names as the label's argument.
        list->SetOwnerDraw(1);
    }
    std::string name;
    for (uint32_t i = 0; i < profiles.GetPlayerCount(); ++i) {
        if (list) list->AddItem(kRowLabel);
        _profiles.push_back(profiles.GetPlayerName(name, i));
        // Without the list control the full name stands as the shown name, which keeps _shown as
        // long as _profiles.
        _shown.push_back(list ? RowName(*list, name) : name);
    }
    const bool has_active = profiles.HasActivePlayer();
    // A row is selected only when there is an active player; otherwise the selection is left to
    // the list.
    if (list && has_active) list->SelectAndScroll(profiles.GetActivePlayer());
    for (const char* id : {"ID_BACK", "ID_OK", "ID_DELETE"})
        if (CBaseControl* button = FindControl(id)) button->SetEnabled(has_active);
}

std::string CProfileDialog::RowName(const CMenuListBox& list, const std::string& name) {
    // Every row is as wide as the first: a text laid out there measures them all.
    CStaticText row;
    row.SetLabel(kRowLabel, CVector2(list.GetTextLeft(), list.GetY()));
    // Only the right edge bounds the cut; -kNoBound leaves the left side open.
    FitName(row, NameSlot::kFirst, name, -kNoBound, list.GetTextRight());
    // The cut name is read back as the label's first argument.
    return row.GetArgA().GetString();
}

bool CProfileDialog::Choose(int64_t index) {
    // The index is int64_t so that a negative index stays negative for this check instead of
    // wrapping to a large unsigned value.
    if (index < 0 || index >= static_cast<int64_t>(Profiles().GetPlayerCount())) return false;
    Profiles().SetActivePlayer(static_cast<uint32_t>(index));
    SetResult(kResultChosen);
    return true;
}

void CProfileDialog::OnCustomDraw(CBaseControl* control, int row, int x, int y, const std::string& text,
                                  CStaticText* /*text_object*/) {
    if (control->GetId() != "ID_PROF_LIST") return;
    // Rows beyond the names built by Refresh draw nothing.
    if (!ASSERT(row >= 0 && (size_t)row < _profiles.size())) return;
    CFontKeeper::Instance().PrintLabel(static_cast<float>(x), static_cast<float>(y), text,
                                       _shown[static_cast<size_t>(row)]);
}

void CProfileDialog::OnItemClick(CBaseControl* control, int32_t index) {
    if (control->GetId() == "ID_PROF_LIST") Choose(index);
}

void CProfileDialog::OnClick(CBaseControl* control) {
    const std::string& id = control->GetId();
    if (id == "ID_BACK") {
        SetResult(kResultBack);
    } else if (id == "ID_OK") {
        CMenuListBox* list = List();
        if (ASSERT(list)) Choose(list->GetSelected());
    } else if (id == "ID_ADD") {
        SetResult(kResultAdd);
    } else if (id == "ID_DELETE") {
        CMenuListBox* list = List();
        // A selection past the last player marks nothing and sets no result.
        if (!list || list->GetSelected() >= Profiles().GetPlayerCount()) return;
        _marked = static_cast<int32_t>(list->GetSelected());
        SetResult(kResultDelete);
    }
}

void CProfileDialog::OnKeyDown(int key) {
    CBaseDialog::OnKeyDown(key);
    // Without an active player there is nothing to go back to.
    if (key == plat::VK_ESCAPE && Profiles().HasActivePlayer()) SetResult(kResultBack);
}

void CProfileDialog::DeleteMarked() {
    if (_marked == -1) return;
    // false is the value the guard yields when the store call fails; the result is not used here.
    GuardStoreCall("CProfileDialog::DeleteMarked", false,
                   [&] { return Profiles().DeletePlayer(static_cast<uint32_t>(_marked)); });
    // A second confirmation must not delete the player that moved up into the row.
    _marked = -1;
    // The rows and both name lists are rebuilt so that row indices match the store again.
    Refresh();
}
