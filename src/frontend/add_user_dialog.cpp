/*
 * Turns the text of the ID_USER_NAME edit into a result code for the owning scene. OK, or a frame
 * in which the edit has lost its active state, trims the text, then either selects a player with
 * that name or adds a new one, and stores the outcome with SetResult. Back and Escape answer
 * kResultBack.
 */
#include "frontend/add_user_dialog.h"

#include "gui/base_control.h"
#include "gui/base_menu_edit.h"
#include "platform/virtual_keys.h"
#include "profiles/user_profiles.h"

CAddUserDialog::CAddUserDialog(CUserProfiles* profiles) : _store(profiles) {}

// A null store given to the constructor falls back to the program-wide g_profiles.
CUserProfiles& CAddUserDialog::Profiles() const { return _store ? *_store : g_profiles; }

CBaseMenuEdit* CAddUserDialog::Edit() const { return dynamic_cast<CBaseMenuEdit*>(FindControl("ID_USER_NAME")); }

void CAddUserDialog::Activate() {
    CBaseDialog::Activate();
    _name.clear();
    if (CBaseMenuEdit* edit = Edit()) {
        edit->SetEnabled(true);
        edit->SetActive(true);
        edit->SetVisible(true);
        edit->ClearText();
    }
}

bool CAddUserDialog::TakeName() {
    CBaseMenuEdit* edit = Edit();
    if (!edit) return false;
    // Reactivating the edit first keeps Draw from calling OnOk again on every frame, whether or
    // not the name is taken.
    edit->SetActive(true);
    _name = edit->GetText();
    // "ANN " is the player ANN: blanks at the end are not part of a name.
    while (!_name.empty() && _name.back() == ' ') _name.pop_back();
    return !_name.empty();
}

int CAddUserDialog::AddOrSelectPlayer() {
    CUserProfiles& profiles = Profiles();
    std::string existing;
    // Names compare exactly, so case and inner blanks count, and the first matching row is the one
    // selected.
    for (uint32_t i = 0; i < profiles.GetPlayerCount(); ++i) {
        if (profiles.GetPlayerName(existing, i) == _name) {
            profiles.SetActivePlayer(i);
            return kResultSelected;
        }
    }
    return profiles.AddPlayer(_name) ? kResultAdded : 0;
}

void CAddUserDialog::OnOk() {
    if (!TakeName()) return;
    // A 0 from a failed add leaves the result as it was, so the panel stays open.
    if (const int result = AddOrSelectPlayer()) SetResult(result);
}

void CAddUserDialog::OnClick(CBaseControl* control) {
    const std::string& id = control->GetId();
    if (id == "ID_OK") {
        OnOk();
    } else if (id == "ID_BACK") {
        _name.clear();
        SetResult(kResultBack);
    }
}

void CAddUserDialog::OnKeyDown(int key) {
    CBaseDialog::OnKeyDown(key);
    if (key == plat::VK_ESCAPE) SetResult(kResultBack);
}

void CAddUserDialog::Draw(bool skip_update) {
    CBaseDialog::Draw(skip_update);
    const CBaseMenuEdit* edit = HasControl("ID_USER_NAME") ? Edit() : nullptr;
    if (edit && !edit->IsActive()) OnOk();
}
