// The game scene's state machine over a stand-in field: keys and focus in
// every state, pause and help, lost lives, the end of a level, an episode and
// the game, the hints, the panel's commands and the debug keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene_manager.h"
#include "field/game_flags.h"
#include "game/game_state_desc.h"
#include "game/hints_manager.h"
#include "game_scene_test_support.h"
#include "levels/log_complaints.h"
#include "platform/virtual_keys.h"

namespace game_test {
namespace {

// Drives the game scene through its state machine by calling OnKeyDown, OnActivate, SetState,
// dialog SetResult and Update or Step, then checks the state, the pending request, the shown
// panels and the calls the field recorded. StartPlaying and Enter put the scene in a known state
// before each case, and Told counts the state notifications the field received since field->states
// was last cleared. Tests that use debug keys set the global g_AppParams.keys to 1 and put it back
// to 0 at their end, so later tests run with the keys off. Stored reads back player 0's suspended
// game so a test can parse what the scene saved.
class GameSceneStateTest : public GameSceneTest {
protected:
    // Episode 0, level 0, in play.
    void StartPlaying() {
        Start(0, 0);
        ASSERT_EQ(game->GetState(), gsDefault);
        // Clearing here makes Told count only the notifications caused after the level has
        // started.
        field->states.clear();
    }
    // Brings the running game into `state` the way play does.
    void Enter(int state) {
        // With 3 lives, the life taken on entering gsLifeLost leaves 2, so the state stays
        // gsLifeLost instead of falling through to gsGameOver, as happens when only 1 life is
        // left.
        if (state == gsLifeLost) game->SetLives(3);
        game->SetState(state);
        ASSERT_EQ(game->GetState(), state);
    }
    static std::vector<uint8_t> Stored() {
        std::vector<uint8_t> data;
        // A failed read yields an empty vector rather than whatever the call left in the buffer.
        if (!g_profiles.GetPlayerSuspendedGame(0, data)) data.clear();
        return data;
    }
    // For example, a last life lost in one SetState call is counted as 2 for gsGameOver.
    int Told(int state) const { return static_cast<int>(std::count(field->states.begin(), field->states.end(), state)); }
};

// One table row: the state to start from, the key pressed (unused by the focus test), and the
// state and pending request expected afterwards.
struct KeyCase {
    int state;
    uint16_t key;
    int want_state;
    int want_request;
};

TEST_F(GameSceneStateTest, EscAndF1ActOnlyWhereTheStateAllows) {
    // Esc pauses only from gsDefault and F1 opens help only from gsDefault; in gsGameOver, Esc
    // leaves the state as it is but sets prGameOver as the pending request.
    const KeyCase cases[] = {
        {gsDefault, plat::VK_ESCAPE, gsPause, prNone},     {gsNextLevel, plat::VK_ESCAPE, gsNextLevel, prNone},
        {gsNextEpisode, plat::VK_ESCAPE, gsNextEpisode, prNone}, {gsGameOver, plat::VK_ESCAPE, gsGameOver, prGameOver},
        {gsLifeLost, plat::VK_ESCAPE, gsLifeLost, prNone}, {gsHint, plat::VK_ESCAPE, gsHint, prNone},
        {gsHelp, plat::VK_ESCAPE, gsHelp, prNone},         {gsDefault, plat::VK_F1, gsHelp, prNone},
        {gsPause, plat::VK_F1, gsPause, prNone},           {gsNextLevel, plat::VK_F1, gsNextLevel, prNone},
        {gsLifeLost, plat::VK_F1, gsLifeLost, prNone},     {gsHint, plat::VK_F1, gsHint, prNone},
        {gsGameOver, plat::VK_F1, gsGameOver, prNone},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " key " << c.key);
        // Each row restarts the level so no state or request carries over from the row before.
        StartPlaying();
        // StartPlaying already leaves the scene in gsDefault, so Enter is skipped for that row.
        if (c.state != gsDefault) Enter(c.state);
        game->OnKeyDown(c.key);
        EXPECT_EQ(game->GetState(), c.want_state);
        EXPECT_EQ(game->GetPendingRequest(), c.want_request);
    }
}

TEST_F(GameSceneStateTest, FocusLossPausesOnlyWhereThePauseIsGranted) {
    // Only gsDefault and gsHint pause; gsGameWon and gsGameOver keep their states and are expected
    // to carry their own pending requests.
    const KeyCase cases[] = {
        // (key unused) state, state after, request after
        {gsDefault, 0, gsPause, prNone},       {gsHint, 0, gsPause, prNone},
        {gsNextLevel, 0, gsNextLevel, prNone}, {gsNextEpisode, 0, gsNextEpisode, prNone},
        {gsLifeLost, 0, gsLifeLost, prNone},   {gsGameWon, 0, gsGameWon, prGameWon},
        {gsHelp, 0, gsHelp, prNone},           {gsGameOver, 0, gsGameOver, prGameOver},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        StartPlaying();
        if (c.state != gsDefault) Enter(c.state);
        // Clearing after Enter means a gsPause notification can only come from the focus loss.
        field->states.clear();
        game->OnActivate(false);
        EXPECT_EQ(game->GetState(), c.want_state);
        EXPECT_EQ(game->GetPendingRequest(), c.want_request);
        // A granted pause notifies the field exactly once and also shows the pause dialog.
        EXPECT_EQ(Told(gsPause), c.want_state == gsPause ? 1 : 0);
        EXPECT_EQ(game->PanelManager().IsShown(&game->PauseDialog()), c.want_state == gsPause);
        // Regaining the focus does not resume.
        game->OnActivate(true);
        EXPECT_EQ(game->GetState(), c.want_state);
    }
    // A scene that never started a level pauses too.
    NewScene();
    game->OnActivate(false);
    EXPECT_EQ(game->GetState(), gsPause);
}

TEST_F(GameSceneStateTest, PauseIsRefusedWhileTheEpisodeStartDialogIsDue) {
    StartPlaying();
    // While begin_episode is set, Esc neither pauses nor sends the field any state.
    field->begin_episode = true;
    game->OnKeyDown(plat::VK_ESCAPE);
    EXPECT_EQ(game->GetState(), gsDefault);
    EXPECT_TRUE(field->states.empty());
    // The dialog comes, is answered and goes; then the pause is granted.
    Step();
    EXPECT_TRUE(game->PanelManager().IsShown(&game->StartEpisodeDialog()));
    EXPECT_EQ(game->LevelStartFlags().Get(CGameFlags::gfBeginEpisode), 3);
    game->StartEpisodeDialog().SetResult(CEpisodeDialog::kContinue);
    // ASSERT, so the test stops here if the field never clears begin_episode after the Continue
    // answer.
    ASSERT_TRUE(StepUntil([&] { return !field->begin_episode; }));
    game->OnKeyDown(plat::VK_ESCAPE);
    EXPECT_EQ(game->GetState(), gsPause);
}

TEST_F(GameSceneStateTest, HelpFromThePauseReturnsToItWithoutEnteringItAgain) {
    StartPlaying();
    game->OnKeyDown(plat::VK_ESCAPE);
    ASSERT_EQ(game->GetState(), gsPause);
    // The pause dialog's kHelp answer opens help and records gsPause as the state to return to.
    game->PauseDialog().SetResult(CPauseDialog::kHelp);
    Step();
    ASSERT_EQ(game->GetState(), gsHelp);
    EXPECT_EQ(game->GetSavedState(), gsPause);
    // An answer left on the pause dialog would be cleared by its entry actions.
    game->PauseDialog().SetResult(77);
    game->HelpDialog().SetResult(CHelpDialog::kBack);
    Step();
    EXPECT_EQ(game->GetState(), gsPause);
    EXPECT_EQ(game->PauseDialog().GetResult(), 77);
    // The single notification is the one from the Esc; coming back from help adds none.
    EXPECT_EQ(Told(gsPause), 1);
    // The credits take the help's place (they are glass, the help must not
    // show through them), and the help comes back when they close.
    game->PauseDialog().SetResult(CPauseDialog::kHelp);
    Step();
    game->HelpDialog().SetResult(CHelpDialog::kCredits);
    Step();
    CPanelManager& panels = game->PanelManager();
    EXPECT_TRUE(panels.IsShown(&game->CreditsDialog()));
    // The help dialog is hidden only once the credits are ready, so both can be shown for a few
    // steps.
    EXPECT_TRUE(StepUntil([&] { return panels.IsReady(&game->CreditsDialog()) && !panels.IsShown(&game->HelpDialog()); }));
    // The credits are answered with the help dialog's kBack value.
    game->CreditsDialog().SetResult(CHelpDialog::kBack);
    Step();
    EXPECT_EQ(game->GetState(), gsHelp);
    EXPECT_TRUE(StepUntil([&] { return !panels.IsShown(&game->CreditsDialog()) && panels.IsReady(&game->HelpDialog()); }));
    // Once the credits have gone, help is the active panel again and receives the next answer.
    EXPECT_TRUE(panels.IsActivePanel(&game->HelpDialog()));
    game->HelpDialog().SetResult(CHelpDialog::kBack);
    Step();
    EXPECT_EQ(game->GetState(), gsPause);
    // Help from play returns to play.
    StartPlaying();
    game->OnKeyDown(plat::VK_F1);
    game->HelpDialog().SetResult(CHelpDialog::kBack);
    Step();
    EXPECT_EQ(game->GetState(), gsDefault);
}

TEST_F(GameSceneStateTest, PauseAnswersResumeOrLeaveTheGame) {
    StartPlaying();
    game->OnKeyDown(plat::VK_ESCAPE);
    game->PauseDialog().SetResult(CPauseDialog::kResume);
    Step();
    EXPECT_EQ(game->GetState(), gsDefault);
    // Menu button of the panel: pause, then back.
    game->Panels().SetResult(CGamePanels::kResultMenu);
    Step();
    EXPECT_EQ(game->GetState(), gsPause);
    game->Panels().SetResult(CGamePanels::kResultMenu);
    Step();
    EXPECT_EQ(game->GetState(), gsDefault);
    // The leave question: stay, then leave for the menu.
    game->OnKeyDown(plat::VK_ESCAPE);
    game->PauseDialog().SetResult(CPauseDialog::kMenu);
    Step();
    // kMenu asks through LeaveGameDialog instead of leaving at once; kStay goes back to gsPause.
    EXPECT_TRUE(game->PanelManager().IsShown(&game->LeaveGameDialog()));
    game->LeaveGameDialog().SetResult(CLeaveGameDialog::kStay);
    Step();
    EXPECT_EQ(game->GetState(), gsPause);
    game->PauseDialog().SetResult(CPauseDialog::kMenu);
    Step();
    game->LeaveGameDialog().SetResult(CLeaveGameDialog::kLeave);
    // A single Update after kLeave deactivates the scene and requests a switch to "Menu".
    game->Update();
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->GetNextScene(), "Menu");
    EXPECT_EQ(game->GetRequest(), AScene::kRequestSwitch);
    EXPECT_EQ(g_GameStartRequest.level, 0);
    // Leaving clears the level in the field exactly once and resets the requested level to 0.
    EXPECT_EQ(field->Count("ClearLevel"), 1);
}

TEST_F(GameSceneStateTest, PanelToolsReachTheField) {
    StartPlaying();
    // Each tool result is consumed in one Update, which sets it back to 0 and calls the field
    // once.
    for (int result : {CGamePanels::kResultHammer, CGamePanels::kResultEgg, CGamePanels::kResultFeather}) {
        game->Panels().SetResult(result);
        game->Update();
        EXPECT_EQ(game->Panels().GetResult(), 0);
    }
    EXPECT_EQ(field->Count("TakeHammer"), 1);
    EXPECT_EQ(field->Count("UseEgg"), 1);
    EXPECT_EQ(field->Count("UseFeather"), 1);
}

TEST_F(GameSceneStateTest, LostLivesShowTheDialogUntilTheLastOneEndsTheGame) {
    StartPlaying();
    // With 2 lives, entering gsLifeLost takes one life, leaving 1, shows the dying dialog and
    // queues the field's life-lost steps.
    game->SetLives(2);
    field->end_steps_done = false;
    game->SetState(gsLifeLost);
    EXPECT_EQ(game->GetLives(), 1);
    EXPECT_TRUE(game->PanelManager().IsShown(&game->DyingDialog()));
    EXPECT_EQ(field->Count("QueueLifeLostSteps"), 1);
    Step();
    // The field stays shown until end_steps_done reports that its end steps are finished.
    EXPECT_TRUE(game->IsFieldShown());  // the end steps still run
    field->end_steps_done = true;
    Step();
    EXPECT_FALSE(game->IsFieldShown());
    game->DyingDialog().SetResult(CDyingDialog::kContinue);
    Step();
    EXPECT_EQ(game->GetState(), gsDefault);
    // Continue restarts the same level once and shows the field again.
    EXPECT_EQ(field->Count("RestartLevel"), 1);
    EXPECT_TRUE(game->IsFieldShown());

    // The last life: straight to the game over, no life-lost dialog.
    ASSERT_TRUE(StepUntil([&] { return !game->PanelManager().IsShown(&game->DyingDialog()); }));
    field->states.clear();
    // With 1 life left, the loss takes lives to 0 and SetState lands directly in gsGameOver.
    game->SetState(gsLifeLost);
    EXPECT_EQ(game->GetState(), gsGameOver);
    EXPECT_EQ(game->GetLives(), 0);
    EXPECT_FALSE(game->PanelManager().IsShown(&game->DyingDialog()));
    EXPECT_EQ(Told(gsGameOver), 2);
    EXPECT_EQ(game->GameMessage().GetAlias(), "GameOver");
    // The game over dialog appears one step after the state change, not during SetState.
    Step();
    EXPECT_TRUE(game->PanelManager().IsShown(&game->GameOverDialog()));
    game->GameOverDialog().SetResult(CTimeOutDialog::kDone);
    game->Update();
    EXPECT_EQ(game->GetNextScene(), "Menu");
    // After a game over the next start names no episode, unlike the 0 left by leaving from the
    // pause menu.
    EXPECT_EQ(g_GameStartRequest.level, GameStartRequest::kNoEpisode);
}

TEST_F(GameSceneStateTest, ASecondGameOverInOneRunShowsItsDialogAgain) {
    // Two rounds in one scene: the second game over must show its dialog just as the first did.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        StartPlaying();
        game->SetLives(1);
        game->SetState(gsLifeLost);
        Step();
        EXPECT_TRUE(game->PanelManager().IsShown(&game->GameOverDialog()));
        // Esc ends it before the dialog answers.
        game->OnKeyDown(plat::VK_ESCAPE);
        game->Update();
        EXPECT_EQ(game->GetNextScene(), "Menu");
    }
}

TEST_F(GameSceneStateTest, AWonLevelShowsTheStatisticsAndStartsTheNextLevel) {
    StartPlaying();
    field->end_steps_done = false;
    // VK_F1 + 8 is a debug key, so with g_AppParams.keys off it changes nothing.
    game->OnKeyDown(plat::VK_F1 + 8);  // debug keys are off
    EXPECT_EQ(game->GetState(), gsDefault);
    // Entering gsNextLevel shows the statistics and queues the field's level-end steps at once.
    game->SetState(gsNextLevel);
    EXPECT_TRUE(game->PanelManager().IsShown(&game->StatisticsDialog()));
    EXPECT_EQ(field->Count("QueueLevelEndSteps"), 1);
    game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
    Step();
    // A Yes answer does not advance the level while the field reports unfinished end steps.
    EXPECT_EQ(game->GetState(), gsNextLevel);  // the field's end steps first
    field->end_steps_done = true;
    ASSERT_TRUE(StepUntil([&] { return game->GetLevelNumber() == 1; }));
    EXPECT_EQ(game->GetState(), gsDefault);
    // Level 1 of episode 0 is reported as the last level, which is why the next test starts there.
    EXPECT_TRUE(game->IsLastLevel());
    EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_1.xml");
    EXPECT_TRUE(game->IsActive());
    // Starting the next level leaves no valid snapshot behind.
    EXPECT_FALSE(game->IsSnapshotValid());
}

TEST_F(GameSceneStateTest, TheLastLevelOfAnEpisodeOpensTheNextOneInTheSelector) {
    Start(0, 1);
    // Availability of episode 1 starts at 0 for player 0, so the check at the end shows that
    // finishing episode 0 raised it to 1.
    g_profiles.UpdateEpisodeAvailability(0, 1, 0);
    game->SetState(gsNextLevel);
    game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
    ASSERT_TRUE(StepUntil([&] { return game->GetState() == gsNextEpisode; }));
    EXPECT_TRUE(game->PanelManager().IsShown(&game->EpisodeCompleteDialog()));
    game->EpisodeCompleteDialog().SetResult(CEpisodeDialog::kContinue);
    // With artefacts busy, the scene stays active after the fade until the treasure flight ends.
    field->artefacts_idle = false;
    ASSERT_TRUE(StepUntil([&] { return field->Count("StartTreasureFlight") == 1 && !game->ScreenFade().IsActive(); }));
    EXPECT_TRUE(game->IsActive());  // the treasure still flies
    field->artefacts_idle = true;
    // One Update once the artefacts are idle is enough to switch to the selector at episode 1,
    // level 0.
    game->Update();
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->GetNextScene(), "Selector");
    EXPECT_EQ(g_GameStartRequest.episode, 1);
    EXPECT_EQ(game->GetEpisodeNumber(), 1);
    EXPECT_EQ(game->GetLevelNumber(), 0);
    int32_t available = 0;
    EXPECT_TRUE(g_profiles.GetEpisodeAvailability(0, 1, available));
    EXPECT_EQ(available, 1);
    // No game is completed, because another episode follows.
    EXPECT_EQ(g_GameCompleted, 0);
}

TEST_F(GameSceneStateTest, TheLastLevelOfTheLastEpisodeWinsTheGame) {
    // Episode 1, level 0 is the last level of the last episode, so winning it wins the game.
    Start(1, 0);
    game->SetState(gsNextLevel);
    game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
    ASSERT_TRUE(StepUntil([&] { return game->GetState() == gsNextEpisode; }));
    game->EpisodeCompleteDialog().SetResult(CEpisodeDialog::kContinue);
    ASSERT_TRUE(StepUntil([&] { return !game->IsActive(); }));
    EXPECT_EQ(game->GetState(), gsGameWon);
    EXPECT_EQ(game->GetNextScene(), "Selector");
    // Winning sets g_GameCompleted, marks player 0's game as won and leaves no suspended game.
    EXPECT_EQ(g_GameCompleted, 1);
    EXPECT_EQ(g_GameStartRequest.level, 0);
    EXPECT_TRUE(g_profiles.IsGameWon(0));
    std::vector<uint8_t> stored;
    EXPECT_FALSE(g_profiles.GetPlayerSuspendedGame(0, stored));
}

TEST_F(GameSceneStateTest, AHintWithoutAPlaceOnTheFieldStaysQueued) {
    StartPlaying();
    std::vector<int32_t> unseen;
    CHintsManager::Instance().CollectUnshownHints(0, unseen);
    ASSERT_FALSE(unseen.empty());
    // Only one unseen hint is queued, so the queue's size shows whether it was taken.
    game->PendingHints() = {unseen.front()};
    // While the field has no place for the hint, several updates leave it queued and the state in
    // gsDefault.
    for (int i = 0; i < 3; ++i) game->Update();
    EXPECT_EQ(game->GetState(), gsDefault);
    EXPECT_EQ(game->PendingHints().size(), 1u);
    field->hint_placeable = true;
    // Once a place exists, one Update takes the hint off the queue, enters gsHint, activates the
    // hint and freezes the scene.
    game->Update();
    EXPECT_EQ(game->GetState(), gsHint);
    EXPECT_TRUE(game->PendingHints().empty());
    EXPECT_TRUE(CHintsManager::Instance().IsHintActive());
    EXPECT_TRUE(game->IsFrozen());
}

TEST_F(GameSceneStateTest, DebugKeysActOnlyWithTheKeysSetting) {
    StartPlaying();
    // With g_AppParams.keys off, none of these debug keys reaches the field or the lives.
    for (uint16_t key : {uint16_t('1'), uint16_t('Q'), uint16_t('I'), uint16_t('K'), uint16_t(plat::VK_F1 + 8)})
        game->OnKeyDown(key);
    EXPECT_TRUE(field->bonuses.empty());
    EXPECT_TRUE(field->tools.empty());
    EXPECT_EQ(game->GetLives(), 3);
    EXPECT_EQ(game->GetState(), gsDefault);

    g_AppParams.keys = 1;
    for (uint16_t key : {'1', '2', '3', '5'}) game->OnKeyDown(key);
    // Digit keys give the field bonuses; by the expected vector, '1' gives 2, '2' gives 3, '3'
    // gives 1 and '5' gives 5.
    EXPECT_EQ(field->bonuses, (std::vector<int> {2, 3, 1, 5}));
    for (uint16_t key : {'E', 'Q', 'W'}) game->OnKeyDown(key);
    // E, Q and W each hand the field a tool with the same second value of 1000.
    EXPECT_EQ(field->tools, (std::vector<std::pair<int, int>> {{3, 1000}, {1, 1000}, {2, 1000}}));
    game->OnKeyDown('I');
    EXPECT_EQ(game->GetLives(), 4);
    game->OnKeyDown('K');
    game->OnKeyDown('M');
    EXPECT_EQ(field->Count("DebugPlaceBird"), 1);
    EXPECT_EQ(field->Count("DebugStartMixer"), 1);
    // F8: the level is won and the same level follows.
    game->OnKeyDown(plat::VK_F1 + 7);
    EXPECT_EQ(game->GetState(), gsNextLevel);
    game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
    ASSERT_TRUE(StepUntil([&] { return game->GetState() == gsDefault; }));
    EXPECT_EQ(game->GetLevelNumber(), 0);
    // g_AppParams is global, so the keys are switched off again for the tests that follow.
    g_AppParams.keys = 0;
}

// F8 and F9 pressed while the level still starts win it once the field has
// started it, not before (the game stored at the figures would start the
// level afresh under them); a key still waiting when the level is left is
// forgotten.
TEST_F(GameSceneStateTest, TheDebugWinWaitsUntilTheLevelHasStarted) {
    g_AppParams.keys = 1;
    for (const uint16_t key : {uint16_t(plat::VK_F1 + 7), uint16_t(plat::VK_F1 + 8)}) {
        SCOPED_TRACE(key);
        StartPlaying();
        field->calls.clear();
        // The field reports that the level has not started yet, so the key has to wait.
        field->level_started = false;
        game->OnKeyDown(key);
        // Three updates pass without a win while the level is still starting.
        for (int frame = 0; frame < 3; ++frame) game->Update();
        EXPECT_EQ(game->GetState(), gsDefault);
        EXPECT_EQ(field->Count("DebugWinLevel"), 0);
        field->level_started = true;
        // The first Update after the field reports the start performs the waiting win.
        game->Update();
        EXPECT_EQ(game->GetState(), gsNextLevel);
        EXPECT_EQ(field->Count("DebugWinLevel"), 1);
        EXPECT_EQ(game->GetLevelNumber(), 0);
    }
    StartPlaying();
    field->calls.clear();
    field->level_started = false;
    game->OnKeyDown(plat::VK_F1 + 8);
    // The level is left through prNextLevel while the F9 press is still waiting.
    game->SetPendingRequest(prNextLevel);
    game->Update();
    ASSERT_EQ(game->GetLevelNumber(), 1);
    field->level_started = true;
    for (int frame = 0; frame < 3; ++frame) game->Update();
    // The press belonged to level 0, so level 1 must not be won when it starts.
    EXPECT_EQ(game->GetState(), gsDefault) << "the next level is not won by the key of the one before";
    EXPECT_EQ(field->Count("DebugWinLevel"), 0);
    g_AppParams.keys = 0;
}

// F8 wins the level as its own: its figures, its time and the stored game
// name the won level, and the game going on from the figures plays that
// level again, at an episode's last level too (not the episode's end), its
// artefact holding the fragments of the levels before it. Quit at the
// figures of a level played again, the game resumes there in silence, and
// Continue goes on as from any won level's figures.
TEST_F(GameSceneStateTest, F8StoresTheWonLevelAsItsOwnAndTheSameLevelFollows) {
    constexpr uint16_t kF8 = plat::VK_F1 + 7;
    g_AppParams.keys = 1;
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        NewScene();
        Start(0, level);
        // The least time there is: the level's best, whatever was stored before.
        field->statistics.time = 1;
        game->OnKeyDown(kF8);
        ASSERT_EQ(game->GetState(), gsNextLevel);
        EXPECT_EQ(game->GetLevelNumber(), level);
        EXPECT_EQ(game->StatisticsDialog().GetStatistics().level, level);
        int32_t time = 0;
        EXPECT_TRUE(g_profiles.GetPlayerLevelTime(0, 0, level, time));
        EXPECT_EQ(time, 1);
        int32_t holder = -1;
        EXPECT_FALSE(g_profiles.GetBestLevelTime(0, -1, holder)) << "player " << holder;
        GameStateDesc desc;
        // At the figures, the stored game names the won level with a time bonus of 0 or more.
        ASSERT_TRUE(PARSERS::ParseGameState(Stored(), desc));
        EXPECT_EQ(desc.level, level);
        EXPECT_GE(desc.time_bonus, 0);

        // Cleared so that only the fragment counts handed over by the replay are seen.
        field->fragment_counts.clear();
        game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
        // Two loads: the first from Start and the second from playing the won level again.
        ASSERT_TRUE(StepUntil([&] { return field->loaded.size() == 2; }))
            << "state " << game->GetState() << ", level " << game->GetLevelNumber();
        EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_" + std::to_string(level) + ".xml");
        EXPECT_EQ(game->GetState(), gsDefault);
        EXPECT_EQ(game->GetLevelNumber(), level);
        EXPECT_EQ(game->IsLastLevel(), level == 1);
        // The replayed level gets one count equal to its number, for example 1 at level 1, which
        // follows the level 0 before it.
        EXPECT_EQ(field->fragment_counts, std::vector<int> {level});
        ASSERT_TRUE(PARSERS::ParseGameState(Stored(), desc));
        EXPECT_EQ(desc.level, level);
        EXPECT_LT(desc.time_bonus, 0) << "the level is stored as it starts again";

        // Winning again with F8 stores the game at the figures before the scene is destroyed.
        game->OnKeyDown(kF8);
        ASSERT_EQ(game->GetState(), gsNextLevel);
        game->Destroy();
        NewScene();
        // The log size is marked so that only text written while resuming is checked for
        // complaints.
        const size_t mark = data_test::ReadLog().size();
        // Starting with kNoEpisode resumes the stored game, which reopens the statistics of the
        // same level.
        Start(GameStartRequest::kNoEpisode, 0, 1);
        EXPECT_EQ(game->GetLevelNumber(), level);
        EXPECT_EQ(game->GetState(), gsNextLevel);
        EXPECT_TRUE(game->PanelManager().IsShown(&game->StatisticsDialog()));
        EXPECT_EQ(log_test::Complaints(data_test::ReadLog().substr(mark)), std::vector<std::string> {});
        game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
        // Continuing from the resumed figures goes to level 1 from level 0, and to the episode's
        // end from level 1.
        if (level == 0)
            EXPECT_TRUE(StepUntil([&] { return game->GetLevelNumber() == 1 && game->GetState() == gsDefault; }));
        else
            EXPECT_TRUE(StepUntil([&] { return game->GetState() == gsNextEpisode; }));
    }
    g_AppParams.keys = 0;
}

// F8 marks only the level it wins: the level played again after it, won by
// play, goes on to the next level, or at the episode's last level to the
// episode's end.
TEST_F(GameSceneStateTest, ALevelWonByPlayAfterAnF8ReplayGoesOn) {
    g_AppParams.keys = 1;
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        NewScene();
        Start(0, level);
        game->OnKeyDown(plat::VK_F1 + 7);
        ASSERT_EQ(game->GetState(), gsNextLevel);
        game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
        ASSERT_TRUE(StepUntil([&] { return field->loaded.size() == 2 && game->GetState() == gsDefault; }));
        // The F8 replay has to be running on the same level before it is won by play.
        ASSERT_EQ(game->GetLevelNumber(), level);

        // Entering gsNextLevel directly stands for a win by play, without the F8 key.
        Enter(gsNextLevel);
        game->StatisticsDialog().SetResult(CStatisticsDialog::kYes);
        if (level == 0) {
            // A third load shows that the next level was loaded, not the same level again.
            EXPECT_TRUE(StepUntil([&] { return field->loaded.size() == 3; }));
            EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_1.xml");
            EXPECT_EQ(game->GetLevelNumber(), 1);
        } else {
            EXPECT_TRUE(StepUntil([&] { return game->GetState() == gsNextEpisode; }))
                << "state " << game->GetState() << ", level " << game->GetLevelNumber();
        }
    }
    g_AppParams.keys = 0;
}

TEST_F(GameSceneStateTest, TheFieldGetsTheMouseExceptInStoppedStates) {
    const int states[] = {gsDefault, gsNextLevel, gsNextEpisode, gsHint, gsHelp, gsGameOver, gsLifeLost, gsPause};
    for (int state : states) {
        SCOPED_TRACE(state);
        StartPlaying();
        if (state != gsDefault) Enter(state);
        // Reset so that the count reflects only this state's single ProcessFieldInput call.
        field->ball_moves = 0;
        game->ProcessFieldInput();
        // In these three states the field gets no ball move; in every other listed state it gets
        // exactly one.
        const bool stopped = state == gsGameOver || state == gsLifeLost || state == gsPause;
        EXPECT_EQ(field->ball_moves, stopped ? 0 : 1);
    }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(GameSceneStateTest, EverySwitchToTheSceneStartsTheRequestedGame) {
    CSceneManager manager;
    // The manager drives the same scene object the fixture built, so field->loaded sees the
    // manager's starts.
    manager.AddScene(game.get());
    g_GameStartRequest.episode = 0;
    g_GameStartRequest.start_flag = 1;
    manager.ActivateScene("Game");
    ASSERT_EQ(field->loaded.size(), 1u);
    // prLeave makes the manager's next Update deactivate the scene.
    game->SetPendingRequest(prLeave);
    manager.Update();
    EXPECT_FALSE(game->IsActive());
    g_GameStartRequest.episode = 1;
    g_GameStartRequest.start_flag = 1;
    // Switching back reads g_GameStartRequest again, so episode 1 is loaded rather than the
    // earlier level restarted.
    manager.SwitchToScene("Game", "Menu");
    EXPECT_TRUE(game->IsActive());
    ASSERT_EQ(field->loaded.size(), 2u);
    EXPECT_EQ(field->loaded.back(), "Levels\\Episode_1\\Level_0.xml");
}

TEST_F(GameSceneStateTest, ALevelThatFailsToLoadLeavesForTheMenu) {
    // The field refuses the load, and the log mark limits the search to messages written by this
    // start.
    field->load_ok = false;
    const size_t mark = data_test::ReadLog().size();
    Start(0, 0);
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->GetNextScene(), "Menu");
    EXPECT_EQ(game->GetRequest(), AScene::kRequestSwitch);
    EXPECT_EQ(field->Count("ClearLevel"), 1);
    EXPECT_NE(data_test::ReadLog().substr(mark).find("could not be loaded"), std::string::npos);
    // Nothing of the broken level is stored as a game to resume, now or when the program ends.
    EXPECT_FALSE(game->IsGameRunning());
    std::vector<uint8_t> stored;
    EXPECT_FALSE(g_profiles.GetPlayerSuspendedGame(0, stored));
}

TEST_F(GameSceneStateTest, TheClickThatClosesADialogNeverReachesTheField) {
    StartPlaying();
    Enter(gsHint);
    // The press happens in gsHint, where a click closes the dialog.
    Button(true);
    Frame();
    game->ProcessFieldInput();
    // The dialog closes on this press; the button is still held in play.
    Enter(gsDefault);
    field->ball_moves = 0;
    Frame();
    game->ProcessFieldInput();
    // The held press gets no ball move, so the click that closed the dialog does not act on the
    // field.
    EXPECT_EQ(field->ball_moves, 0);
    Button(false);
    Frame();
    game->ProcessFieldInput();
    Button(true);
    Frame();
    game->ProcessFieldInput();
    // After the release, both calls move the ball, so a press is blocked only until its button has
    // been released.
    EXPECT_EQ(field->ball_moves, 2);
    // The test ends with the button released.
    Button(false);
    Frame();
}

}  // namespace
}  // namespace game_test
