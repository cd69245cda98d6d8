// The menu's state machine: what the scene does with its panels' answers.
#include <exception>
#include <string>
#include <vector>

#include "engine/engine_core_interface.h"
#include "engine/logger.h"
#include "engine/mouse_controller_interface.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "frontend/game_menu.h"
#include "frontend/trophy_room.h"
#include "game/game_state_desc.h"
#include "game/stored_game_seal.h"
#include "game/music_channel.h"
#include "gui/gui_services.h"
#include "gui/menu_label.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "profiles/game_settings.h"
#include "profiles/game_start_request.h"
#include "profiles/store_guard.h"
#include "profiles/user_profiles.h"

namespace {

// Where the pointer goes whenever the main panel becomes current: on the play button.
constexpr int kCursorRight = 150;
// Both offsets are screen pixels from the centre. On a 1024x768 screen the pointer lands at
// (512+150, 384+160) = (662, 544).
constexpr int kCursorDown = 160;

// The new-game question's words: the saved game alone, or with the trophies
// and the episodes past the first for a player who has not won the game.
constexpr const char* kNewGameText = "NewGame_Text";
// These are label keys that OfferNewGame hands to SetCaption, and NewGameLocksEpisodes picks
// between them.
constexpr const char* kNewGameLocksText = "NewGame_Text_Locks";

}  // namespace

// The main panel's slide directions mirror each other when it comes back from the players' view
// and when it comes back from the resume offer. From Options they are left unchanged, and
// UpdateOptions sets them itself after this call.
void CGameMenu::ActivateMainPanel() {
    if (_state == MenuState::Profiles) SetMainDirections(-1, 1);
    else if (_state == MenuState::Resume) SetMainDirections(1, -1);
    _state = MenuState::Main;
    _main_panel.Activate();
    ShowCursor(!SplashActive());
    // Without an engine core or a mouse, the pointer is left where it is.
    if (g_EngineCore)
        if (IMouseController* mouse = g_EngineCore->GetMouse())
            mouse->SetPosition(g_EngineCore->GetScreenWidth() / 2 + kCursorRight,
                               g_EngineCore->GetScreenHeight() / 2 + kCursorDown, 0);
}

void CGameMenu::ActivateProfiles() {
    CLogger::Instance().Log(0, "Activating ProfilesDialog...");
    if (_state == MenuState::Main) {
        SetMainDirections(-1, 1);
        _panel_manager.FireActiveTransition(4);
    }
    _state = MenuState::Profiles;
    _profile_panel.Activate();
    // Activating the two name panels empties their edits and names each time the players' view
    // opens.
    _add_user_panel.Activate();
    _first_player_panel.Activate();
    _delete_confirmation.Activate();
    if (!Profiles().HasActivePlayer()) {
        // The panel manager is muted only for this one ShowPanel call, which puts the first-player
        // name panel up when no player is active yet.
        _panel_manager.SetMute(1);
        _panel_manager.ShowPanel(&_first_player_panel, true);
        _panel_manager.SetMute(0);
    }
    // The pointer stays hidden while the splashes show (the first run's
    // name panel comes up under them).
    ShowCursor(!SplashActive());
}

void CGameMenu::ActivateOptions() {
    if (_state == MenuState::Main) SetMainDirections(-1, 1);
    _options_panel.Activate();
    _state = MenuState::Options;
    _panel_manager.FireActiveTransition(5);
    CLogger::Instance().Log(0, "Activating OptionsDialog...");
}

// Runs when the play button is pressed. A false answer from the guarded store call skips the
// resume offer and heads straight for a fresh game through the selector. Otherwise the stored text
// is parsed, the next-episode mark is judged, and the resume offer slides in with the start mode
// already chosen.
void CGameMenu::OnArcade() {
    std::vector<uint8_t> suspended_data;
    // A store that cannot be read offers a new game.
    if (!GuardStoreCall("CGameMenu::OnArcade", false,
                        [&] { return Profiles().GetPlayerSuspendedGame(ActivePlayer(), suspended_data); })) {
        PrepareNewGame();
        ClearPlayerState();
        _result = MenuResult::ToSelector;
        return;
    }
    GameStateDesc suspended_state;
    // The game scene reports what is damaged when it resumes the game, and
    // a text that places no player there.
    PARSERS::ParseGameState(suspended_data, suspended_state, false);
    CLogger::Instance().Log(0, "Activating LoadSuspendedDialog...");
    if (_state == MenuState::Main) SetMainDirections(1, -1);
    const bool next_episode = JudgeNextEpisodeMark(suspended_data, suspended_state);
    _next_episode_due = next_episode ? 1 : 0;
    // Mode 2 goes on to the next episode and mode 1 resumes the stored level. UpdateResume sets
    // the same pair again when the offer is accepted.
    g_GameStartRequest.mode = next_episode ? 2 : 1;
    _state = MenuState::Resume;
    _resume_panel.Setup(suspended_state, next_episode);
    _panel_manager.SetPanelDirections(&_resume_panel, CVector2(-1, 0), CVector2(1, 0));
    _panel_manager.FireActiveTransition(6);
}

// Clears the trophy room and resets the shared start request to a fresh game with no episode
// chosen. UpdateFirstPlayer overwrites episode and level afterwards for a held start, and the
// resume paths set mode again.
void CGameMenu::PrepareNewGame() {
    _room.ResetForNewGame();
    g_GameStartRequest.start_flag = 1;
    g_GameStartRequest.mode = 0;
    g_GameStartRequest.episode = GameStartRequest::kNoEpisode;
    g_GameStartRequest.level = 0;
}

// State 0 is written only when the stored state reads as something else. A read that the guard
// answers with 0 leaves the store untouched.
void CGameMenu::ClearPlayerState() {
    if (Profiles().HasActivePlayer() &&
        GuardStoreCall("CGameMenu::ClearPlayerState", 0, [&] { return Profiles().GetPlayerState(ActivePlayer()); }) != 0)
        Profiles().SetPlayerState(ActivePlayer(), 0);
}

// Settings that cannot be loaded are not saved back, so a GameOptions that was never filled is
// never written.
void CGameMenu::StoreActivePlayer() {
    GameOptions options;
    if (!CGameSettings::Instance().LoadSettings(options)) return;
    options.player = static_cast<int32_t>(ActivePlayer());
    CGameSettings::Instance().SaveSettings(options);
}

bool CGameMenu::JudgeNextEpisodeMark(const std::vector<uint8_t>& suspended_data,
                                     const GameStateDesc& suspended_state) {
    const int32_t state =
        GuardStoreCall("CGameMenu::OnArcade", 0, [&] { return Profiles().GetPlayerState(ActivePlayer()); });
    // Only state 1 counts as the mark, and a failed read is taken as 0.
    if (state != 1) return false;
    if (IsStoredAtEpisodeEnd(suspended_data, suspended_state, g_GameStartRequest.level_counts)) return true;
    // The mark is set only as a game stored at an episode's end goes back to
    // the menu: beside any other game (one whose won figures the resume would
    // not keep among them) it would skip the stored level.
    CLogger::Instance().Log(2, "Error: the player's next-episode mark stands beside a game stored at episode %d, "
                            "level %d, not at an episode's end; it is held, and Continue resumes the stored level.",
                            suspended_state.episode, suspended_state.level);
    GuardStoreCall("CGameMenu::OnArcade", false, [&] { return Profiles().SetPlayerState(ActivePlayer(), 0); });
    // The stored game is then offered as an ordinary resume of its own level (mode 1).
    return false;
}

// Runs when the resume offer is accepted and reads the stored text afresh rather than reusing
// OnArcade's copy. A failed read returns without touching the room.
void CGameMenu::RestoreSuspendedTrophies() {
    std::vector<uint8_t> suspended_data;
    if (!GuardStoreCall("CGameMenu::RestoreSuspendedTrophies", false,
                        [&] { return Profiles().GetPlayerSuspendedGame(ActivePlayer(), suspended_data); }))
        return;
    // The trophies of a text the game did not write are none of the player's;
    // the game scene says so when it reads the text.
    if (CheckStoredGameSeal(suspended_data) != StoredGameSeal::kSealed) {
        _room.ResetForNewGame();
        return;
    }
    // A parse error is logged and the room keeps whatever it held. Only errors derived from
    // std::exception are caught here.
    try {
        CXMLFile xml;
        xml.Parse(std::string(suspended_data.begin(), suspended_data.end()));
        const CXMLNode node = xml.SelectSingleNode("//Suspended");
        // A text without a Suspended node restores nothing.
        if (node.IsValid()) _room.Restore(node);
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: the trophies of the suspended game cannot be read (%s)!", e.what());
    }
}

// Runs once per frame. Any mouse button ends the splashes, the current state's handler reads its
// panels' answers, and ActOnResult turns a chosen result into a scene switch or a quit. The scene
// always answers that it goes on.
bool CGameMenu::Update() {
    if (_splash_showing)
        if (IMouseController* mouse = gui::Mouse(); mouse && mouse->IsAnyButtonDown()) EndSplash();
    switch (_state) {
        case MenuState::Main: UpdateMain(); break;
        case MenuState::Options: UpdateOptions(); break;
        case MenuState::Profiles: UpdateProfiles(); break;
        case MenuState::Resume: UpdateResume(); break;
    }
    ActOnResult();
    return true;
}

void CGameMenu::UpdateMain() {
    switch (_main_panel.GetCommand()) {
        case CMainDialog::kArcade: OnArcade(); break;
        case CMainDialog::kOptions: ActivateOptions(); break;
        // Exit only sets the result. ActOnResult closes the window later in the same frame.
        case CMainDialog::kExit:
            _result = MenuResult::Quit;
            CLogger::Instance().Log(0, "User pressed exit button...");
            break;
        case CMainDialog::kSelectProfile: ActivateProfiles(); break;
        default: break;
    }
}

// Acts only on Back. The result is reset first so that the next frame does not go back again. The
// main panel's directions are set after ActivateMainPanel, because from Options that call leaves
// them unchanged, and then the options panel slides out.
void CGameMenu::UpdateOptions() {
    if (_options_panel.GetResult() != COptionsDialog::kResultBack) return;
    _options_panel.SetResult(0);
    ActivateMainPanel();
    SetMainDirections(-1, 1);
    _panel_manager.ShowPanel(&_options_panel, false);
}

void CGameMenu::UpdateProfiles() {
    UpdateProfileList();
    UpdateAddUser();
    UpdateFirstPlayer();
    UpdateDeleteConfirmation();
}

// Each handled answer is reset to 0 so that it is acted on once. Choosing a player stores it in
// the settings, returns to the main panel and prepares a new game. Add and Delete slide their
// panel over the list, while the state stays Profiles.
void CGameMenu::UpdateProfileList() {
    switch (_profile_panel.GetResult()) {
        case CProfileDialog::kResultChosen:
            StoreActivePlayer();
            ActivateMainPanel();
            _panel_manager.ShowPanel(&_profile_panel, false);
            _profile_panel.SetResult(0);
            PrepareNewGame();
            break;
        case CProfileDialog::kResultBack:
            ActivateMainPanel();
            _panel_manager.ShowPanel(&_profile_panel, false);
            _profile_panel.SetResult(0);
            break;
        case CProfileDialog::kResultAdd:
            _add_user_panel.Activate();
            _panel_manager.SetPanelDirections(&_add_user_panel, CVector2(0, 1), CVector2(0, -1));
            _panel_manager.FireActiveTransition(4);
            _profile_panel.SetResult(0);
            break;
        case CProfileDialog::kResultDelete:
            _delete_confirmation.Activate();
            _panel_manager.SetPanelDirections(&_delete_confirmation, CVector2(0, 1), CVector2(0, -1));
            _panel_manager.FireActiveTransition(5);
            _profile_panel.SetResult(0);
            break;
        default: break;
    }
}

bool CGameMenu::TakeSelectedPlayer(CAddUserDialog& panel) {
    if (panel.GetResult() != CAddUserDialog::kResultSelected) return false;
    // The next start greets whom this one greets.
    StoreActivePlayer();
    _profile_panel.Refresh();
    panel.SetResult(0);
    return true;
}

// A new player leads to the main panel with both the name panel and the list slid away and a fresh
// game prepared. Back closes only the name panel and leaves the list up.
void CGameMenu::UpdateAddUser() {
    if (TakeSelectedPlayer(_add_user_panel)) return;
    switch (_add_user_panel.GetResult()) {
        case CAddUserDialog::kResultAdded:
            StoreActivePlayer();
            ActivateMainPanel();
            _panel_manager.SetPanelDirections(&_add_user_panel, CVector2(0, 1), CVector2(-1, 0));
            _panel_manager.ShowPanel(&_add_user_panel, false);
            _panel_manager.ShowPanel(&_profile_panel, false);
            _add_user_panel.SetResult(0);
            PrepareNewGame();
            break;
        case CAddUserDialog::kResultBack:
            _panel_manager.ShowPanel(&_add_user_panel, false);
            _add_user_panel.SetResult(0);
            break;
        default: break;
    }
}

void CGameMenu::UpdateFirstPlayer() {
    if (TakeSelectedPlayer(_first_player_panel)) return;
    // The first player cannot leave the panel without a name.
    if (_first_player_panel.GetResult() != CAddUserDialog::kResultAdded) return;
    StoreActivePlayer();
    ActivateMainPanel();
    _panel_manager.ShowPanel(&_first_player_panel, false);
    _panel_manager.ShowPanel(&_main_panel, true);
    _first_player_panel.SetResult(0);
    PrepareNewGame();
    // Without a held start the menu stays on the main panel. With one, the held episode and level
    // replace what PrepareNewGame cleared, and the game starts directly without going through the
    // selector.
    if (!_held_start) return;
    g_GameStartRequest.episode = _held_start->episode;
    g_GameStartRequest.level = _held_start->level;
    _held_start.reset();
    _result = MenuResult::ToGame;
}

// Either answer closes the confirmation and leaves the player list up. A delete also saves the
// active player again.
void CGameMenu::UpdateDeleteConfirmation() {
    switch (_delete_confirmation.GetResult()) {
        case CConfirmationDialog::kResultYes:
            _profile_panel.DeleteMarked();
            // The settings keep the active player by its row, which a delete
            // above it moves, and a delete of it hands to the first player.
            StoreActivePlayer();
            _panel_manager.SetPanelDirections(&_delete_confirmation, CVector2(0, 1), CVector2(0, -1));
            _panel_manager.ShowPanel(&_delete_confirmation, false);
            _delete_confirmation.SetResult(0);
            break;
        case CProfileDeleteConfirmationDialog::kResultNo:
            _panel_manager.ShowPanel(&_delete_confirmation, false);
            _delete_confirmation.SetResult(0);
            break;
        default: break;
    }
}

// Reads both the resume offer and the new-game question every frame, then clears both results at
// the end. Each answer is therefore acted on once, even in a frame where neither was handled.
void CGameMenu::UpdateResume() {
    switch (_resume_panel.GetResult()) {
        case CLoadSuspendedDialog::kResultLoad:
            RestoreSuspendedTrophies();
            // Accepting goes to the selector when the next-episode mark held, and to the game
            // itself otherwise.
            if (_next_episode_due) {
                _result = MenuResult::ToSelector;
                g_GameStartRequest.mode = 2;
            } else {
                _result = MenuResult::ToGame;
                g_GameStartRequest.mode = 1;
            }
            break;
        case CLoadSuspendedDialog::kResultNewGame: OfferNewGame(); break;
        case CLoadSuspendedDialog::kResultBack:
            ActivateMainPanel();
            _panel_manager.ShowPanel(&_resume_panel, false);
            break;
        default: break;
    }
    switch (_new_game_confirmation.GetResult()) {
        // Yes erases the saved game and starts afresh through the selector. For a player who has
        // not won, episodes from 1 up are locked while episode 0 stays open: with episode_count 3,
        // episodes 1 and 2 are locked.
        case CConfirmationDialog::kResultYes: {
            const uint32_t active_player = ActivePlayer();
            if (!Profiles().ErasePlayerSuspendedGame(active_player))
                LogFailedCheck("Assert", "g_profiles.ErasePlayerSuspendedGame( active_player )", __FILE__, __LINE__);
            if (NewGameLocksEpisodes())
                for (int32_t e = 1; e < g_GameStartRequest.episode_count; ++e)
                    Profiles().UpdateEpisodeAvailability(active_player, e, 0);
            PrepareNewGame();
            ClearPlayerState();
            _result = MenuResult::ToSelector;
            g_GameStartRequest.mode = 0;
            break;
        }
        case CConfirmationDialog::kResultNo: _panel_manager.ShowPanel(&_new_game_confirmation, false); break;
        default: break;
    }
    _resume_panel.SetResult(0);
    _new_game_confirmation.SetResult(0);
}

bool CGameMenu::NewGameLocksEpisodes() {
    // Unknown counts as won: the player's episodes are never locked on a guess.
    return !GuardStoreCall("CGameMenu::UpdateResume", true, [&] { return Profiles().IsGameWon(ActivePlayer()); });
}

// Without an ID_TEXT label, the question keeps its current caption and still slides in.
void CGameMenu::OfferNewGame() {
    // The question says what this player's new game takes.
    if (auto* text = dynamic_cast<CMenuLabel*>(_new_game_confirmation.FindControl("ID_TEXT")))
        text->SetCaption(NewGameLocksEpisodes() ? kNewGameLocksText : kNewGameText);
    _panel_manager.FireTransition(&_resume_panel, 2);
}

// Hands over to the scene manager: the next scene is named, a switch is requested and this scene
// deactivates itself. start_flag is raised for whichever scene comes next.
void CGameMenu::SwitchTo(const char* scene) {
    SetNextScene(scene);
    SetRequest(kRequestSwitch);
    SetActive(0);
    g_GameStartRequest.start_flag = 1;
}

// Quit is reset to None once the close message is sent, so the message goes out once. The switch
// results stay set because the scene has already deactivated itself. The menu music stops only
// when going straight to the game, and going to the selector leaves it playing.
void CGameMenu::ActOnResult() {
    switch (_result) {
        case MenuResult::Quit:
            if (g_EngineCore)
                if (plat::Window* window = g_EngineCore->GetHWND()) window->SendMessage(plat::WM_CLOSE, 0, 0);
            _result = MenuResult::None;
            break;
        case MenuResult::ToSelector: SwitchTo("Selector"); break;
        case MenuResult::ToGame:
            SwitchTo("Game");
            g_MenuMusic.Stop();
            break;
        default: break;
    }
}
