/*
 * Drives the episode selector. Each Refresh counts the episodes in the episodes file, shows the
 * button of each one the active player has unlocked, reloads the best scores from the store,
 * builds one text per table cell and then selects an episode. The column templates "ID_NUM",
 * "ID_PLAYER" and "ID_SCORE" are hidden at Load and only lend their x positions, while the player
 * column's font height and y set the row spacing. Store calls go through GuardStoreCall, which
 * returns a given fallback value when the call fails. Clicks and Escape set results that the
 * selector scene polls, and the hiscore texts owned here are drawn after the controls.
 */
#include "frontend/selection_dialog.h"

#include <cstdio>
#include <exception>

#include "engine/logger.h"
#include "engine/printf_arg.h"
#include "engine/vector2.h"
#include "engine/xml_file.h"
#include "engine/xml_node_list.h"
#include "graphics/fit_name.h"
#include "graphics/font_keeper.h"
#include "graphics/static_text.h"
#include "profiles/store_guard.h"
#include "gui/base_control.h"
#include "frontend/trophy_room.h"
#include "gui/menu_label.h"
#include "platform/virtual_keys.h"
#include "profiles/game_start_request.h"

namespace {

const char* const kEpisodesFile = "Levels\\Episodes.xml";
const char* const kEpisodeButton = "ID_MIS_IMAGE_";
const char* const kEpisodeArrow = "ID_MIS_ARROW_";

std::string Numbered(const char* prefix, int32_t index) { return prefix + std::to_string(index); }

}  // namespace

CSelectionDialog::CSelectionDialog(ITrophyRoom& room, CUserProfiles* profiles) : _room(room), _store(profiles) {}

CSelectionDialog::~CSelectionDialog() = default;

CUserProfiles& CSelectionDialog::Profiles() const { return _store ? *_store : g_profiles; }

bool CSelectionDialog::Load(const CXMLNode& node) {
    const bool loaded = CBaseDialog::Load(node);
    for (const char* id : {"ID_NUM", "ID_PLAYER", "ID_SCORE"}) ShowControl(id, false);
    if (const auto* player = dynamic_cast<const CMenuLabel*>(FindControl("ID_PLAYER"))) {
        // Row spacing is the font height of the player caption; for example, a height of 20 and a
        // y of 300 put the rows at 300, 320 and 340.
        _row_height = static_cast<int32_t>(CFontKeeper::Instance().GetLabel(player->GetCaption()).style.height);
        _first_row_y = static_cast<int32_t>(player->GetY());
    }
    return loaded;
}

void CSelectionDialog::Clear() {
    _hiscore_texts.clear();
    CBaseDialog::Clear();
}

void CSelectionDialog::ShowControl(const std::string& id, bool show) const {
    if (CBaseControl* control = FindControl(id)) control->SetVisible(show);
}

void CSelectionDialog::Refresh(bool came_from_menu) {
    CBaseDialog::Activate();
    RefreshEpisodes();
    _top_scores.clear();
    // When the guarded call fails, any partly filled scores are dropped and the table shows no
    // rows.
    if (!GuardStoreCall("CSelectionDialog::Refresh", false, [&] {
            Profiles().GetTopScores(_top_scores, kTopScores);
            return true;
        }))
        _top_scores.clear();
    BuildHiscoreTexts();

    _came_from_menu = came_from_menu ? 1 : 0;
    // Only one way back is shown: ID_BACK after coming from the menu, ID_MENU otherwise.
    ShowControl("ID_BACK", came_from_menu);
    ShowControl("ID_MENU", !came_from_menu);

    // An episode given in the start request takes priority; for example, resuming a game sets it
    // to the suspended episode plus one.
    int32_t episode = g_GameStartRequest.episode;
    if (episode == GameStartRequest::kNoEpisode) {
        // The newest episode the player has unlocked; none keeps the selection.
        episode = _selected_episode;
        // For example, with 4 episodes of which 0 and 1 are unlocked, the loop checks 3, 2 and 1
        // and stops at 1.
        for (int32_t i = static_cast<int32_t>(_episode_count) - 1; i >= 0; --i)
            if (IsEpisodeAvailable(i)) {
                episode = i;
                break;
            }
    }
    SelectEpisode(episode);
}

bool CSelectionDialog::RefreshEpisodes() {
    int count = 0;
    try {
        CXMLFile file(kEpisodesFile);
        // Only the number of Episode nodes is used, and any exception while reading the file
        // counts as no episodes.
        count = file.SelectNodes("//Episodes/Episode").GetLength();
    } catch (const std::exception&) {
        count = 0;  // the file opener has logged why
    }
    if (count <= 0) {
        CLogger::Instance().Log(2, "Error: %s. File=%s, Line=%d", "No episodes!", __FILE__, __LINE__);
        // With no episodes, the previous count and button visibility are kept.
        return false;
    }
    _episode_count = static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        const std::string id = Numbered(kEpisodeButton, i);
        // A missing button is logged but neither stops the loop nor lowers the count.
        if (HasControl(id)) ShowControl(id, IsEpisodeAvailable(i));
        else CLogger::Instance().Log(2, "Error: the selector has no button for episode %d!", i);
    }
    return true;
}

bool CSelectionDialog::IsEpisodeAvailable(int32_t episode) {
    int32_t result = 0;
    // read has three values: -1 when the guarded call failed, 0 when the store gave no answer, and
    // 1 when result holds the availability.
    const int read = GuardStoreCall("CSelectionDialog::IsEpisodeAvailable", -1, [&] {
        return Profiles().GetEpisodeAvailability(Profiles().GetActivePlayer(), episode, result) ? 1 : 0;
    });
    // Every player has the first episode, whatever a failing store says.
    if (read < 0) return episode == 0;
    if (read == 0) {
        LogFailedCheck("Assert", "g_profiles.GetEpisodeAvailability(active_user, num, result)", __FILE__, __LINE__);
        return false;
    }
    return result != 0;
}

void CSelectionDialog::BuildHiscoreTexts() {
    _hiscore_texts.clear();
    for (size_t r = 0; r < _top_scores.size(); ++r) {
        const float y = static_cast<float>(_row_height * static_cast<int32_t>(r) + _first_row_y);
        // Rank numbers are 1-based, so r = 0 prints 1.
        AddHiscoreText("PlayerNumber", "ID_NUM", y, PrintfArg(static_cast<int>(r) + 1));
        const std::string& name = _top_scores[r].name;
        CStaticText& name_text = AddHiscoreText("PlayerName", "ID_PLAYER", y, PrintfArg::MakeString(name));
        // The score is laid out before the name is fitted, because the name's right bound depends
        // on where KeepScoreInPanel leaves the score.
        CStaticText& score_text = AddHiscoreText("PlayerScore", "ID_SCORE", y, PrintfArg(_top_scores[r].score));
        // Only the gap before the score bounds the name; the column places its left.
        FitName(name_text, NameSlot::kFirst, name, -kNoBound, KeepScoreInPanel(score_text) - kNameScoreGap);
    }
    // The table's own note for an empty table, when the panel has one.
    if (HasControl("ID_NO_SCORES")) ShowControl("ID_NO_SCORES", _top_scores.empty());
}

CStaticText& CSelectionDialog::AddHiscoreText(const std::string& label, const std::string& column, float y,
                                              const PrintfArg& arg) {
    const CBaseControl* templ = FindControl(column);
    auto text = std::make_unique<CStaticText>();
    // A missing column template puts the text at x 0.
    text->SetLabel(label, CVector2(templ ? templ->GetX() : 0.0f, y));
    text->SetArgs(&arg, nullptr);
    _hiscore_texts.push_back(std::move(text));
    // The returned reference stays valid as more texts are added, because the vector holds
    // unique_ptrs and the texts themselves never move.
    return *_hiscore_texts.back();
}

float CSelectionDialog::KeepScoreInPanel(CStaticText& score) const {
    const CFloatRect bounds = score.GetBounds();
    const CBaseControl* panel = HasControl("ID_SCORES_PANEL") ? FindControl("ID_SCORES_PANEL") : nullptr;
    const CBaseControl* first_column = HasControl("ID_NUM") ? FindControl("ID_NUM") : nullptr;
    // Without the panel or the first column there is no right margin to keep, so the score stays
    // where it is.
    if (!panel || !first_column) return bounds.left;
    // The panel's right margin mirrors its left one.
    const float right = panel->GetX() + panel->GetWidth() - (first_column->GetX() - panel->GetX());
    if (bounds.right <= right) return bounds.left;
    // A score ending at 500 gets a shift of -20: it is moved 20 to the left, and its left edge is
    // reported 20 lower.
    const float shift = right - bounds.right;
    score.SetLabel(score.GetAlias(), CVector2(score.GetPosition().x + shift, score.GetPosition().y));
    return bounds.left + shift;
}

void CSelectionDialog::SelectEpisode(int32_t index) {
    // The index is stored as given; if it matches no episode, no arrow is shown.
    _selected_episode = index;
    for (int32_t j = 0; j < static_cast<int32_t>(_episode_count); ++j) {
        const std::string id = Numbered(kEpisodeArrow, j);
        if (HasControl(id)) ShowControl(id, j == index);
    }
}

int32_t CSelectionDialog::EpisodeOfButton(const std::string& id) {
    const std::string prefix = kEpisodeButton;
    // Only ids that start with the button prefix qualify.
    if (id.compare(0, prefix.size(), prefix) != 0) return -1;
    int32_t episode = -1;
    char rest = 0;
    // "%d%c" matches 2 items when anything follows the number, so "ID_MIS_IMAGE_2" gives 2, while
    // "ID_MIS_IMAGE_2a" and a bare "ID_MIS_IMAGE_" give -1.
    if (std::sscanf(id.c_str() + prefix.size(), "%d%c", &episode, &rest) != 1 || episode < 0) return -1;
    return episode;
}

void CSelectionDialog::OnClick(CBaseControl* control) {
    const std::string& id = control->GetId();
    if (id == "ID_BACK" || id == "ID_MENU") {
        SetResult(kResultBack);
    } else if (id == "ID_OK") {
        SetResult(kResultPlay);
    } else if (id == "ID_LOAD") {
        SetResult(kResultLoad);
    } else if (const int32_t episode = EpisodeOfButton(id); episode >= 0) {
        // A click on the selected episode plays it; a click on another episode selects it only if
        // the player has won the game, and otherwise does nothing.
        if (episode == _selected_episode) {
            SetResult(kResultPlay);
        } else if (GuardStoreCall("CSelectionDialog::OnClick", false,
                                  [&] { return Profiles().IsGameWon(Profiles().GetActivePlayer()); })) {
            // Only a player who has won may look back at any episode and its trophies.
            SelectEpisode(episode);
            _room.ShowTrophies(episode);
        }
    }
}

void CSelectionDialog::OnKeyDown(int key) {
    // Escape means Back only after coming from the menu, and then skips the base handler;
    // otherwise the base dialog handles the key.
    if (key == plat::VK_ESCAPE && _came_from_menu) {
        SetResult(kResultBack);
        return;
    }
    CBaseDialog::OnKeyDown(key);
}

void CSelectionDialog::Draw(bool skip_update) {
    CBaseDialog::Draw(skip_update);
    RenderHiscores();
}

void CSelectionDialog::RenderHiscores() {
    for (const auto& text : _hiscore_texts) text->Render();
}
