/*
 * Runs the "Game" scene's life: construction registers the scene as the global game-scene link and
 * as its panels' state source, Init loads the dialogs, banners, background, life samples, panel
 * registrations and episode list, Reset picks the episode and level from the start request at each
 * switch, and Update and Render drive the field, panels and state machine each frame. Update runs
 * its four parts under separate guards, so a part that throws is logged with its checkpoint number
 * and the later parts still run. Score and lives are kept in _game_var, and g_Game owns the scene
 * object.
 */
#include "game/c3d_game.h"

#include "engine/engine_core_interface.h"
#include "engine/fault_translation.h"
#include "engine/logger.h"
#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/game_cfg.h"
#include "field/game_flags.h"
#include "field/level_cfg.h"
#include "game/background.h"
#include "game/game_services.h"
#include "game/hints_manager.h"
#include "game/scene_field.h"
#include "game/won_level_figures.h"
#include "graphics/explosion.h"
#include "graphics/font_keeper.h"
#include "gui/sample_queue.h"
#include "profiles/game_start_request.h"

namespace {

const char* const kPanelSample = "int_panel_open";
// Frames the lives display blinks after a bonus life.
constexpr uint32_t kBonusLifeBlinkFrames = 150;

// Inside a catch block of the update: the part's number, then what was caught.
void LogCheckPoint(int part) {
    CLogger::Instance().Log(2, "CheckPoint - %d", part);
    LogCurrentException("c3DGame::Update");
}

}  // namespace

// _level_start_flags is made here, so LevelStartFlags() can dereference it before Init has run.
c3DGame::c3DGame(std::unique_ptr<ISceneField> field)
    : AScene("Game"), _field(std::move(field)), _level_start_flags(std::make_unique<CGameFlags>()) {
    _panels.SetStateSource(this);
    SetGameSceneLink(this);
}

c3DGame::~c3DGame() {
    // Cleared only while the link still points here, so destroying an older scene never unlinks a
    // newer one.
    if (GetGameSceneLink() == this) SetGameSceneLink(nullptr);
}

void c3DGame::Init() {
    CLogger& log = CLogger::Instance();
    log.Log(0, " ");
    log.LogBold(0, "Starting GAME main init ...");
    if (CGameCfg* cfg = g_GameCFG.GetIfBuilt()) cfg->LoadGameConfig();
    // A negative selected language means the font keeper is not ready; Init stops here, with no
    // dialogs, background, samples, panels or episodes loaded.
    if (CFontKeeper::Instance().GetSelectedLanguage() < 0) {
        log.Log(2, "Error: %s. File=%s, Line=%d", "font keeper still was not created!", __FILE__, __LINE__);
        return;
    }

    log.Log(0, "Creating interface panels...");
    {
        // One parse of Dialogs.xml serves every load in this block and is released when the block
        // ends.
        const CXMLFile dialogs("Settings\\Dialogs.xml");
        auto load = [&dialogs](CBaseDialog& dialog, const char* path) {
            dialog.Load(dialogs.SelectSingleNode(path));
        };
        load(_pause_dialog, "//Dialogs/PauseDialog");
        load(_leave_game_dialog, "//Dialogs/LeaveGameDialog");
        load(_statistics_dialog, "//Dialogs/StatisticsDialog");
        load(_game_over_dialog, "//Dialogs/GameOverDialog");
        load(_dying_dialog, "//Dialogs/DyingDialog");
        load(_help_dialog, "//Dialogs/HelpDialog");
        _panels.LoadFromDialogs();
        load(_episode_complete_dialog, "//Dialogs/EpisodeCompleteDialog");
        load(_start_episode_dialog, "//Dialogs/StartEpisodeDialog");
        load(_credits_dialog, "//Dialogs/CreditsDialog");
    }

    _screen_fade.SetSpeed(10);
    _screen_shaker.Reset();
    _level_start_message.Init();
    _game_message.Init();

    log.Log(0, "Creating background container...");
    _background = CreateBackground();

    _life_up_sample = "lives_up";
    _life_down_sample = "lives_down";
    // Without a sound keeper the sample names are still set, so AddLife and LoseLife keep their
    // own null check.
    if (ISoundKeeper* keeper = game::SoundKeeper()) {
        keeper->LoadSample(_life_up_sample);
        keeper->LoadSample(_life_down_sample);
    }

    RegisterPanels();
    LoadEpisodes();
    log.LogBold(0, "GAME initialized.");
}

void c3DGame::RegisterPanels() {
    // Every panel gets the same pair of slide directions and the same sample for opening and
    // closing; only restore_previous differs, set to 1 for the leave-game, help and credits
    // dialogs.
    const struct {
        CBaseDialog* dialog;
        uint8_t restore_previous;
    } panels[] = {
        {&_pause_dialog, 0},          {&_leave_game_dialog, 1},       {&_help_dialog, 1},
        {&_statistics_dialog, 0},     {&_episode_complete_dialog, 0}, {&_start_episode_dialog, 0},
        {&_dying_dialog, 0},          {&_game_over_dialog, 0},        {&_credits_dialog, 1},
    };
    for (const auto& p : panels) {
        _panel_manager.AddPanel(p.dialog, p.restore_previous);
        _panel_manager.SetPanelDirections(p.dialog, CVector2(0, 1), CVector2(0, -1));
        _panel_manager.SetPanelSounds(p.dialog, kPanelSample, kPanelSample);
    }
    // The pause dialog's kMenu command opens the leave-game dialog.
    _panel_manager.AddTransition(&_pause_dialog, &_leave_game_dialog, CPauseDialog::kMenu, 0, CVector2(0, 0));
    // The credits are glass: the help leaves while they show and comes back
    // with the activity when they close.
    _panel_manager.AddTransition(&_help_dialog, &_credits_dialog, CHelpDialog::kCredits, 1, CVector2(0, 1));
}

// Runs at every switch to the scene: its reset-needed flag stays set.
void c3DGame::Reset() {
    _debug_win_key = 0;
    // kNoEpisode means no particular level was asked for, so the game starts at episode 0, level
    // 0.
    if (g_GameStartRequest.episode != GameStartRequest::kNoEpisode) {
        _game_var.episode = g_GameStartRequest.episode;
        _game_var.level = g_GameStartRequest.level;
    } else {
        _game_var.episode = 0;
        _game_var.level = 0;
    }
    // Queued samples from the previous game are dropped before BeforeInit sets up the new one.
    g_SampleQueue.Clear();
    BeforeInit();
}

bool c3DGame::Update() {
    // The flag is cleared before leaving, so a refused start sends the scene to the menu once.
    if (_start_refused) {
        _start_refused = 0;
        LeaveScene("Menu");
        return true;
    }
    // The outer catch only sees what escapes the inner handlers, such as a throw from
    // LogCheckPoint itself; it logs and rethrows.
    try {
        try {
            ProcessFieldInput();
            WinLevelByDebugKey();
            UpdatePanelCommands();
            UpdateLevelStart();
            _field->UpdateArtefacts();
        } catch (...) {
            LogCheckPoint(100);
        }
        try {
            UpdateStateHandler();
        } catch (...) {
            LogCheckPoint(101);
        }
        try {
            // A frozen game still updates its field while the field is shown.
            if (!IsFrozen() || _field_shown) _field->Update();
        } catch (...) {
            LogCheckPoint(102);
        }
        try {
            if (_pending_request != prNone) AdvanceOrLeave();
        } catch (...) {
            LogCheckPoint(103);
        }
    } catch (...) {
        CLogger::Instance().Log(2, "Error: checkpoint 4");
        throw;
    }
    return true;
}

void c3DGame::Render() {
    try {
        // The blink is judged on the counter before this frame's increment, against the end frame
        // AddScore set.
        _lives_blink = LivesBlinkAt(_bonus_life_end, _frame_counter) ? 1 : 0;
        ++_frame_counter;
        _music.Update();
    } catch (...) {
        CLogger::Instance().Log(2, "Error: checkpoint 1");
        throw;
    }
    try {
        if (g_EngineCore) g_EngineCore->Clear(0);
        if (_screen_shaker.IsActive()) _screen_shaker.Render();
        if (_background) _background->RenderLow(1, _frame_counter);
        _panels.Render(!HudTakesPointer());
        // Artefacts are drawn even while the field itself is hidden.
        if (_field_shown) _field->Render();
        _field->RenderArtefacts();
        if (_explosions) _explosions->Update();
        if (_background) _background->RenderHigh(1, _frame_counter);
        // The banners stand over the board, the dialogs (the hint's and the
        // panels) over the banners, and the fade over everything.
        if (!_screen_fade.IsActive() && _level_start_message.IsShown()) _level_start_message.Render();
        if (_state == gsGameOver && _game_message.IsShown()) _game_message.Render();
        if (_state == gsHint) CHintsManager::Instance().Render();
        _panel_manager.Render();
        _screen_fade.Render();
        _field->RenderFlyingFragments();
    } catch (...) {
        CLogger::Instance().Log(2, "Error: checkpoint 2");
        throw;
    }
}

void c3DGame::OnActivate(bool active) {
    // Losing focus pauses the game; gaining it back does nothing, so the pause stays until the
    // player closes it.
    if (!active) SetState(gsPause);
}

void c3DGame::Destroy() {
    CLogger& log = CLogger::Instance();
    log.Log(0, " ");
    log.LogBold(0, "Destroying GAME...");
    if (_game_running) {
        // Serialize runs before DestroyLevel, while the level it saves still exists.
        Serialize();
        DestroyLevel();
        _game_running = 0;
    }
    log.Log(0, "Background ...");
    _background.reset();
    log.Log(0, "Destroying Dialogs...");
    _pause_dialog.Clear();
    _statistics_dialog.Clear();
    _episode_complete_dialog.Clear();
    _game_over_dialog.Clear();
    _dying_dialog.Clear();
    _panels.Clear();
    _help_dialog.Clear();
    _credits_dialog.Clear();
    _field->ClearArtefacts();
    log.LogBold(0, "GAME Destroyed.");
    log.Log(0, " ");
}

std::string c3DGame::GetEpisodeName() const {
    // Episode 2 looks up the label "mission_2"; the alias uses the 0-based number.
    const std::string alias = "mission_" + std::to_string(_game_var.episode);
    return CFontKeeper::Instance().GetLabel(alias).text;
}

void c3DGame::ShowDanger() {
    // The danger effect plays only in the default state, never under a dialog or hint.
    if (_state == gsDefault) _panels.LifeIndicator().PlayDanger();
}

bool c3DGame::GetToolProgress(int tool, int& amount) {
    ToolValue value {tool, 0};
    // On failure `amount` is left untouched.
    if (!_panels.GetToolProgress(value)) return false;
    amount = value.value;
    return true;
}

// ---- score and lives

void c3DGame::AddScore(int points) {
    int score_for_life = 0;
    GetGameCfgInt("score_for_life", score_for_life);
    // Without a positive step there are no bonus lives (and nothing to divide by).
    const int before = score_for_life > 0 ? _game_var.score / score_for_life : 0;
    _game_var.score += points;
    // The score never goes below zero; a loss makes after less than before, so no life is taken
    // back.
    if (_game_var.score < 0) _game_var.score = 0;
    const int after = score_for_life > 0 ? _game_var.score / score_for_life : 0;
    // Several steps crossed at once add that many lives, but the effect and sample play once.
    if (after - before < 1) return;
    _game_var.lives += after - before;
    _panels.LifeIndicator().PlayAddLife();
    _bonus_life_end = _frame_counter + kBonusLifeBlinkFrames;
    if (ISoundKeeper* keeper = game::SoundKeeper()) keeper->PlaySample("bonus_life");
}

int32_t c3DGame::AddLife() {
    if (!_life_up_sample.empty())
        if (ISoundKeeper* keeper = game::SoundKeeper()) keeper->PlaySample(_life_up_sample);
    // Lives have no upper bound here.
    return ++_game_var.lives;
}

int32_t c3DGame::LoseLife() {
    --_game_var.lives;
    // At 0 lives a loss gives -1, which is clamped back to 0 silently, without the sample.
    if (_game_var.lives >= 0) {
        if (!_life_down_sample.empty())
            if (ISoundKeeper* keeper = game::SoundKeeper()) keeper->PlaySample(_life_down_sample);
    } else {
        _game_var.lives = 0;
    }
    return _game_var.lives;
}

void c3DGame::ResetLives() {
    // The count is 3 before the config's start_lives is read.
    int start_lives = 3;
    GetGameCfgInt("start_lives", start_lives);
    _game_var.lives = start_lives;
}

void c3DGame::ResetGame() {
    _game_var.score = 0;
    // -1: the new game has no row in the best scores yet, so RaiseHiscore will make one.
    _hiscore_entry = -1;
    ResetLives();
    // All three tools start empty and disabled.
    for (int tool : {kToolHammer, kToolEgg, kToolFeather}) {
        ResetToolProgress(tool);
        EnableTool(tool, false);
    }
}

void c3DGame::ComputeLevelStatistics(LevelStatistics& out) {
    LevelStatistics statistics = _field->GetLevelStatistics();
    // The field's figures are stamped with the game's episode and level before settling.
    statistics.episode = _game_var.episode;
    statistics.level = _game_var.level;
    int ace_seconds = 0;
    GetLevelCfgInt("ace_time", ace_seconds);
    // The settled points go through AddScore, so they can earn bonus lives. _time_bonus_paid and
    // _won_level_score are passed along so that a resumed won level is not paid twice.
    AddScore(SettleWonLevel(statistics, ace_seconds, _time_bonus_paid, _won_level_score));
    // `out` is written only after settling is complete.
    out = statistics;
}

// ---- the holder

CGameHolder g_Game;

// Defaulted here, where c3DGame is a complete type for the unique_ptr.
CGameHolder::~CGameHolder() = default;

// Called with no argument it destroys the scene; RunGame does this before ShutdownFieldGlobals.
void CGameHolder::Reset(std::unique_ptr<c3DGame> game) { _game = std::move(game); }
