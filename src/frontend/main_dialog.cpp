/*
 * Runs the main menu panel: clicks on its buttons become a command the menu scene reads through
 * GetCommand, and the label "ID_SELECTED_USER" is drawn here with the active player's name. Load
 * turns that label to owner drawing, so each frame OnCustomDraw receives its text object. The
 * greeting is laid out again only when the active player or the selected language differs from the
 * one last laid out, and it is rendered every frame. Activate clears both the command and the
 * shown player, so the first draw after opening always lays the greeting out anew.
 */
#include "frontend/main_dialog.h"

#include "engine/float_rect.h"
#include "engine/mouse_controller_interface.h"
#include "engine/vector2.h"
#include "graphics/fit_name.h"
#include "graphics/font_keeper.h"
#include "graphics/static_text.h"
#include "gui/base_control.h"
#include "gui/gui_services.h"
#include "gui/menu_label.h"
#include "gui/menu_panel.h"
#include "profiles/user_profiles.h"

namespace {
const char* const kPanel = "ID_PANEL";
}  // namespace

CMainDialog::CMainDialog(CUserProfiles* profiles) : _profiles(profiles) {}

// A null store, the constructor's default, means the global g_profiles.
CUserProfiles& CMainDialog::Profiles() const { return _profiles ? *_profiles : g_profiles; }

bool CMainDialog::Load(const CXMLNode& node) {
    const bool loaded = CBaseDialog::Load(node);
    if (auto* label = dynamic_cast<CMenuLabel*>(FindControl("ID_SELECTED_USER"))) label->SetOwnerDraw(true);
    return loaded;
}

void CMainDialog::Activate() {
    CBaseDialog::Activate();
    if (IMouseController* mouse = gui::Mouse()) mouse->ResetButtons();
    _command = kNone;
    _shown_player = kNone;
}

void CMainDialog::OnClick(CBaseControl* control) {
    const std::string& id = control->GetId();
    // Ids other than these four leave the command as it was.
    if (id == "ID_ARCADE") _command = kArcade;
    else if (id == "ID_OPTIONS") _command = kOptions;
    else if (id == "ID_EXIT") _command = kExit;
    else if (id == "ID_SELECT_PROFILE") _command = kSelectProfile;
}

void CMainDialog::OnCustomDraw(CBaseControl* control, int /*row*/, int x, int y, const std::string& text,
                               CStaticText* text_object) {
    if (!text_object || control->GetId() != "ID_SELECTED_USER") return;
    // Cast to signed so it can be compared with _shown_player; kNone (-1) there never matches a
    // player index, which forces the first layout.
    const int32_t active = static_cast<int32_t>(Profiles().GetActivePlayer());
    const int language = CFontKeeper::Instance().GetSelectedLanguage();
    if (active != _shown_player || language != _shown_language) {
        _shown_player = active;
        _shown_language = language;
        std::string name;
        Profiles().GetPlayerName(name, static_cast<uint32_t>(active));
        // The label is placed at the row's position before the name is fitted, so the fit measures
        // the text where it will be drawn.
        text_object->SetLabel(text, CVector2(static_cast<float>(x), static_cast<float>(y)));
        ShowName(*text_object, name);
    }
    text_object->Render();
}

void CMainDialog::ShowName(CStaticText& greeting, const std::string& name) const {
    const auto* panel = HasControl(kPanel) ? dynamic_cast<const CMenuPanel*>(FindControl(kPanel)) : nullptr;
    // Without the panel the box runs from -kNoBound to kNoBound, so the name is kept whole.
    const CFloatRect box = panel ? panel->GetInnerRect() : CFloatRect(-kNoBound, 0.0f, kNoBound, 0.0f);
    FitName(greeting, NameSlot::kFirst, name, box.left, box.right);
}
