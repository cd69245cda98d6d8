/*
 * At Load the dialog's label controls become text placements, and each Show rebuilds the tally as
 * one single-counter group per line. Draw drives it per frame: AdvanceTally starts at most one
 * waiting group, then the groups update, so a group finishing in one frame's update sees its
 * successor started on the next Draw.
 */
#include "game/statistics_dialog.h"

#include <algorithm>
#include <cstdio>

#include "engine/keyboard_controller_interface.h"
#include "engine/mouse_controller_interface.h"
#include "engine/random.h"
#include "game/int_counter.h"
#include "game/milliseconds_to_string.h"
#include "game/print_string_1s.h"
#include "game/print_string_2s.h"
#include "game/time_counter.h"
#include "gui/gui_services.h"
#include "gui/menu_label.h"
#include "gui/menu_panel.h"
#include "platform/virtual_keys.h"

namespace {

using namespace ComplexCounter;

// Each of these ids gets an entry in the placement map at Load, an empty placement when the dialog
// lacks the label, so GetPlacement never falls back for them.
constexpr const char* kLineIds[] = {"ID_SCORE_I",       "ID_TIME_S",         "ID_BEST_TIME_S",
                                    "ID_ACE_TIME_S",    "ID_NO_TIME_BONUS",  "ID_BONUS_ACE_TIME_S"};

// The label's alias and place, and the label taken out of the dialog.
bool TakePlacement(CBaseDialog& dialog, const std::string& id, TextPlacement& placement) {
    // A control that is not a menu label still counts: it gives an empty text, keeps its position
    // and is removed all the same.
    if (!dialog.HasControl(id)) return false;
    const CBaseControl* control = dialog.FindControl(id);
    const auto* label = dynamic_cast<const CMenuLabel*>(control);
    placement.text = label ? label->GetCaption() : std::string();
    placement.position = CVector2(control->GetX(), control->GetY());
    dialog.RemoveControl(id);
    return true;
}

}  // namespace

bool CStatisticsDialog::Load(const CXMLNode& node) {
    const bool loaded = CBaseDialog::Load(node);
    _placements.clear();
    for (const char* id : kLineIds) {
        TextPlacement placement;
        TakePlacement(*this, id, placement);
        _placements[id] = placement;
    }
    _tips.clear();
    // Tips are numbered from ID_TIPS_0 upward, and the first missing id ends the search: with
    // ID_TIPS_0 and ID_TIPS_2 but no ID_TIPS_1, only one tip is kept.
    for (int i = 0;; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "ID_TIPS_%d", i);
        TextPlacement placement;
        if (!TakePlacement(*this, id, placement)) break;
        _tips.push_back(placement);
    }
    TakeBestTimeBox();
    return loaded;
}

void CStatisticsDialog::TakeBestTimeBox() {
    // Reset to unbounded first, so a reload without a frame or a best-time label keeps no bounds
    // from an earlier Load.
    _best_time_left = -kNoBound;
    _best_time_right = kNoBound;
    const TextPlacement& line = GetPlacement("ID_BEST_TIME_S");
    const auto* frame = HasControl("ID_FRAME") ? dynamic_cast<const CMenuPanel*>(FindControl("ID_FRAME")) : nullptr;
    if (!frame || line.text.empty()) return;
    // The line's offset from the frame's left edge, never below zero, becomes the right margin: a
    // frame at x 100, 400 wide, with the line at x 130 gives a right bound of 470.
    const float margin = std::max(0.0f, line.position.x - frame->GetX());
    _best_time_left = frame->GetInnerRect().left;
    _best_time_right = frame->GetX() + frame->GetWidth() - margin;
}

const TextPlacement& CStatisticsDialog::GetPlacement(const std::string& id) const {
    static const TextPlacement kNone;
    const auto it = _placements.find(id);
    return it != _placements.end() ? it->second : kNone;
}

void CStatisticsDialog::AddLine(std::shared_ptr<CBaseCounter> counter) {
    // Shown at once with its starting value; it counts once started.
    counter->SetVisible(true);
    auto group = std::make_shared<CGroupCounter>();
    group->Add(std::move(counter));
    _groups.push_back(std::move(group));
}

void CStatisticsDialog::Show(const LevelStatistics& statistics) {
    CBaseDialog::Activate();
    _statistics = statistics;
    _skip = 0;
    if (IMouseController* mouse = gui::Mouse()) mouse->ResetButtons();
    _groups.clear();

    const LevelStatistics& s = _statistics;
    AddLine(std::make_shared<CIntCounter>(0, s.score, GetPlacement("ID_SCORE_I"), nullptr));
    AddLine(std::make_shared<CTimeCounter>(0, s.time, GetPlacement("ID_TIME_S"), nullptr));
    AddLine(std::make_shared<CTimeCounter>(0, s.ace_time, GetPlacement("ID_ACE_TIME_S"), nullptr));
    // Only an exact zero bonus shows the no-bonus text; any other value, a negative one too, is
    // counted up.
    if (s.time_bonus == 0)
        AddLine(std::make_shared<CPrintString1s>(std::string(), GetPlacement("ID_NO_TIME_BONUS"), nullptr));
    else
        AddLine(std::make_shared<CIntCounter>(0, s.time_bonus, GetPlacement("ID_BONUS_ACE_TIME_S"), nullptr));
    auto best = std::make_shared<CPrintString2s>(MillisecondsToString(static_cast<uint32_t>(s.best_time)),
                                                 s.best_player, GetPlacement("ID_BEST_TIME_S"), nullptr);
    // Only the shown name is cut; the statistics keep the whole one.
    best->FitName(NameSlot::kSecond, s.best_player, _best_time_left, _best_time_right);
    AddLine(std::move(best));
    ChooseTip();
}

void CStatisticsDialog::ChooseTip() {
    // A dialog without tips shows none.
    if (_tips.empty()) return;
    const TextPlacement& tip = _tips[static_cast<size_t>(fx::Range(0, static_cast<int>(_tips.size())))];
    _tip_text.SetLabel(tip.text, tip.position);
}

void CStatisticsDialog::AdvanceTally() {
    if (_groups.empty()) return;
    if (!_groups.front()->AllStarted()) {
        _groups.front()->StartAll(true);
        return;
    }
    for (size_t i = 1; i < _groups.size(); ++i) {
        CGroupCounter& next = *_groups[i];
        if (next.AllStarted()) continue;
        const CGroupCounter& previous = *_groups[i - 1];
        // Whether or not this group is started, the return ends the scan, so at most one group
        // starts per call and later groups wait.
        if (previous.AllStarted() && previous.AllFinished()) next.StartAll(true);
        return;
    }
}

void CStatisticsDialog::Draw(bool skip_update) {
    // With skip_update set, the tally neither advances nor reacts to the skip press below.
    if (!skip_update) AdvanceTally();
    CBaseDialog::Draw(skip_update);
    for (const auto& group : _groups) group->UpdateAll();
    if (!_tip_text.GetAlias().empty()) _tip_text.Render();

    const IMouseController* mouse = gui::Mouse();
    const IKeyboardController* keyboard = gui::Keyboard();
    const bool skip_pressed = (mouse && mouse->IsButtonPressed(0)) || (keyboard && keyboard->IsKeyPressed(plat::VK_SPACE));
    if (skip_pressed && !_skip && !skip_update)
        for (const auto& group : _groups) group->StartAll(true);
}

void CStatisticsDialog::OnClick(CBaseControl* control) {
    // Any other clicked control leaves the result unset.
    if (control->GetId() == "ID_OK") SetResult(kYes);
}

void CStatisticsDialog::OnKeyDown(int key) {
    // The base dialog handles the key first; both letter cases then answer.
    CBaseDialog::OnKeyDown(key);
    if (key == 'Y' || key == 'y') SetResult(kYes);
    if (key == 'N' || key == 'n') SetResult(kNo);
}
