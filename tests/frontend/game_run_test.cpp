// The program's application over the real game scene, field and data, run
// frame by frame headless with input injected through the core's window: a
// start into level 1 from the command line with the debug keys on, a real
// match, the pause, a won level with its statistics, an exit in the middle of
// a level and the resume of that game.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "frontend/game_menu.h"
#include "game/game_state_desc.h"
#include "game_run_support.h"
#include "levels/log_complaints.h"

namespace {

using menu_test::GameRunTest;

TEST_F(GameRunTest, ALevelIsPlayedWonLeftAndResumed) {
    StartApp();
    ASSERT_EQ(app_->GetFirstScene(), "Game");
    ASSERT_TRUE(game().IsActive());
    ASSERT_NO_FATAL_FAILURE(ReachPlay());

    // A real match: the two cells of a move the field reports.
    ASSERT_NO_FATAL_FAILURE(MakeAMatch());

    // Esc pauses; Esc in the pause dialog resumes.
    Press(plat::VK_ESCAPE);
    EXPECT_EQ(game().GetState(), gsPause);
    ASSERT_TRUE(StepUntil([&] { return game().PanelManager().IsReady(&game().PauseDialog()); }, 200));
    Press(plat::VK_ESCAPE);
    EXPECT_EQ(game().GetState(), gsDefault);

    // F9 wins the level: its statistics, then level 2.
    const int32_t score_before = game().GetScore();
    Press(plat::VK_F1 + 8);
    EXPECT_EQ(game().GetState(), gsNextLevel);
    EXPECT_TRUE(game().PanelManager().IsShown(&game().StatisticsDialog()));
    ASSERT_TRUE(ContinueToLevel(1));
    EXPECT_GE(game().GetScore(), score_before);
    ASSERT_NO_FATAL_FAILURE(ReachStartedPlay());

    // The program ends in the middle of level 2: the game is the player's suspended game.
    const int32_t score = game().GetScore();
    const int32_t lives = game().GetLives();
    app_->Exit();
    std::vector<uint8_t> stored;
    ASSERT_TRUE(g_profiles.GetPlayerSuspendedGame(player_, stored));
    GameStateDesc desc;
    ASSERT_TRUE(PARSERS::ParseGameState(stored, desc));
    EXPECT_EQ(desc.episode, 0);
    EXPECT_EQ(desc.level, 1);
    EXPECT_EQ(desc.score, score);
    EXPECT_EQ(desc.lives, lives);
    ASSERT_FALSE(Balls(stored).empty());

    // A later run resumes it (start request mode 1) with the same level, score, lives and board.
    app_.reset();
    g_Game.Reset();
    g_GameStartRequest = GameStartRequest {};
    g_GameStartRequest.episode = 0;
    g_GameStartRequest.mode = 1;
    StartApp();
    EXPECT_EQ(game().GetEpisodeNumber(), 0);
    EXPECT_EQ(game().GetLevelNumber(), 1);
    EXPECT_EQ(game().GetScore(), score);
    EXPECT_EQ(game().GetLives(), lives);
    std::vector<uint8_t> resumed;
    ASSERT_TRUE(game().SerializeState(resumed));
    EXPECT_EQ(Balls(resumed), Balls(stored));
    Step();
    EXPECT_TRUE(game().IsActive());
}

// F9 pressed while the level starts (as "vovaro 0 1" shows its tiles) wins
// it once it has started. Quit at the figures, Play, Continue comes back at
// them in silence, with the score and lives they showed: the time bonus is in
// the score once, and the next level starts with it.
TEST_F(GameRunTest, F9AtTheLevelsStartWinsItOnceStartedAndTheGameResumesAtItsFigures) {
    g_GameStartRequest.level = 1;
    StartApp();
    ASSERT_TRUE(field().IsLevelStarting());
    Press(plat::VK_F1 + 8);
    EXPECT_EQ(game().GetState(), gsDefault) << "won while the level still started";
    // The level's start takes time on the game's clock, as the main loop gives it.
    ASSERT_TRUE(StepUntil(
        [&] {
            GameClock().Advance(g_FramePeriod);
            return game().GetState() == gsNextLevel;
        },
        3000));
    EXPECT_FALSE(field().IsLevelStarting());
    EXPECT_EQ(field().GetStage(), 3);
    const int32_t score = game().GetScore();
    const int32_t lives = game().GetLives();
    ASSERT_GT(game().StatisticsDialog().GetStatistics().time_bonus, 0);
    app_->Exit();

    // Play, Continue in a new run of the program.
    app_.reset();
    g_Game.Reset();
    ShutdownFieldGlobals();
    ASSERT_TRUE(InitFieldGlobals());
    const size_t mark = data_test::ReadLog().size();
    g_GameStartRequest = GameStartRequest {};
    g_GameStartRequest.episode = 0;
    g_GameStartRequest.mode = 1;
    StartApp();
    Step();
    for (const std::string& line : log_test::Complaints(data_test::ReadLog().substr(mark)))
        EXPECT_FALSE(std::regex_search(line, std::regex("saved|suspended", std::regex::icase))) << line;
    EXPECT_EQ(game().GetLevelNumber(), 1);
    EXPECT_EQ(game().GetState(), gsNextLevel);
    EXPECT_EQ(game().GetScore(), score);
    EXPECT_EQ(game().GetLives(), lives);
    ASSERT_TRUE(ContinueToLevel(2));
    EXPECT_EQ(game().GetScore(), score);
    EXPECT_EQ(game().GetLives(), lives);
}

// F8 wins the level as its own, at the episode's first level and at its last
// (as "vovaro 0 0" and "vovaro 0 9" start them): its time is stored as that
// level's, and the game goes on with the same level, not the next one nor
// the episode's end. Won again by F8 and quit at the figures, Play, Continue
// comes back at them in silence, with the score and lives they showed.
TEST_F(GameRunTest, F8WinsTheLevelAsItsOwnPlaysItAgainAndTheGameQuitAtItsFiguresResumesThere) {
    const auto win_by_f8 = [&] {
        // The level's time runs on the game's clock, as the main loop gives it.
        for (int frame = 0; frame < 60; ++frame) {
            GameClock().Advance(g_FramePeriod);
            ASSERT_NO_FATAL_FAILURE(Step());
        }
        Press(plat::VK_F1 + 7);
        ASSERT_TRUE(StepUntil(
            [&] {
                GameClock().Advance(g_FramePeriod);
                return game().GetState() == gsNextLevel;
            },
            3000));
    };
    for (const int level : {0, 9}) {
        SCOPED_TRACE(level);
        ASSERT_NO_FATAL_FAILURE(NewRun(level, 0));
        ASSERT_NO_FATAL_FAILURE(ReachPlay());
        EXPECT_EQ(game().IsLastLevel(), level == 9);
        ASSERT_NO_FATAL_FAILURE(win_by_f8());
        EXPECT_EQ(game().GetLevelNumber(), level);
        EXPECT_EQ(game().StatisticsDialog().GetStatistics().level, level);
        int32_t time = 0;
        EXPECT_TRUE(g_profiles.GetPlayerLevelTime(player_, 0, level, time));
        EXPECT_GT(time, 0);
        int32_t holder = -1;
        EXPECT_FALSE(g_profiles.GetBestLevelTime(0, level - 1, holder)) << "player " << holder;
        ASSERT_TRUE(ContinueToLevel(level)) << "state " << game().GetState() << ", level " << game().GetLevelNumber();
        ASSERT_NO_FATAL_FAILURE(ReachPlay());

        ASSERT_NO_FATAL_FAILURE(win_by_f8());
        const int32_t score = game().GetScore();
        const int32_t lives = game().GetLives();
        app_->Exit();
        const size_t mark = data_test::ReadLog().size();
        ASSERT_NO_FATAL_FAILURE(NewRun(0, 1));
        Step();
        // Nothing said of the stored game, its level or its board (a new run
        // of the program in one process has lines of its own).
        for (const std::string& line : log_test::Complaints(data_test::ReadLog().substr(mark)))
            EXPECT_FALSE(std::regex_search(line, std::regex("saved|suspended|level", std::regex::icase))) << line;
        EXPECT_EQ(game().GetLevelNumber(), level);
        EXPECT_EQ(game().GetState(), gsNextLevel);
        EXPECT_EQ(game().GetScore(), score);
        EXPECT_EQ(game().GetLives(), lives);
    }
}

// A new player's game from the command line "vovaro 0 7": the level's start
// drops its first rows with kinds planned so that no line forms, and the
// score is still 0 once the start is over. A few seeds, each a new run of
// the program.
TEST_F(GameRunTest, ANewPlayersStartOfEpisode1Level8ScoresNothing) {
    for (const uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        ASSERT_TRUE(InitFieldGlobals());
        // A player who has played nothing and seen no hint.
        ASSERT_TRUE(g_profiles.AddPlayer("New" + std::to_string(seed)));
        player_ = g_profiles.GetActivePlayer();
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = 0;
        g_GameStartRequest.level = 7;
        app_ = std::make_unique<CBrakmoor>(c3DGame::Instance());
        app_->SetGameSeed(seed);
        app_->Init();
        ASSERT_EQ(game().GetLevelNumber(), 7);
        ASSERT_TRUE(field().IsLevelStarting());
        // The start takes time on the game's clock, as the main loop gives it.
        ASSERT_TRUE(StepUntil(
            [&] {
                GameClock().Advance(g_FramePeriod);
                return !field().IsLevelStarting();
            },
            3000));
        EXPECT_EQ(game().GetScore(), 0);
    }
}

// A stored game that names no level of the game (here an episode of -1) is
// refused by Continue, said in the log by its attribute and set aside once:
// the menu comes back, and the next Play starts a new game in the selector.
TEST_F(GameRunTest, AStoredGameThatNamesNoLevelIsSetAsideAndTheNextPlayStartsAfresh) {
    const std::string text =
        "<Suspended><GameState episode=\"-1\" level=\"4\" score=\"900\" lives=\"3\"/></Suspended>";
    ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(player_, std::vector<uint8_t>(text.begin(), text.end())));
    // Continue in the menu's resume offer.
    g_GameStartRequest = GameStartRequest {};
    g_GameStartRequest.episode = 0;
    g_GameStartRequest.mode = 1;
    testing::internal::CaptureStderr();
    StartApp();
    Step();
    Step();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Error: there is no level"), std::string::npos) << said;
    CGameMenu* menu = app_->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsActive());
    const std::string log = NewLog();
    EXPECT_NE(log.find("the saved game's episode -1 is not 0 to"), std::string::npos) << log;
    EXPECT_NE(log.find("the suspended game names no level of the game; it is set aside"), std::string::npos);
    std::vector<uint8_t> stored;
    EXPECT_FALSE(g_profiles.GetPlayerSuspendedGame(player_, stored));

    // Play: no resume offer, a new game in the selector.
    menu->GetMainPanel().OnClick(menu->GetMainPanel().FindControl("ID_ARCADE"));
    menu->Update();
    EXPECT_NE(menu->GetState(), CGameMenu::MenuState::Resume);
    EXPECT_EQ(menu->GetNextScene(), "Selector");
    EXPECT_EQ(g_GameStartRequest.mode, 0);
    EXPECT_EQ(g_GameStartRequest.episode, GameStartRequest::kNoEpisode);
}

TEST_F(GameRunTest, ADamagedStoredGameIsReportedOnceWhenTheGameResumesItNotByTheMenusOffer) {
    const std::string text =
        "<Suspended><GameState episode=\"0\" level=\"1\" score=\"abc\" lives=\"-1\"/></Suspended>";
    ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(player_, std::vector<uint8_t>(text.begin(), text.end())));
    g_GameStartRequest = GameStartRequest {};
    g_GameStartRequest.episode = GameStartRequest::kNoEpisode;
    StartApp();
    CGameMenu* menu = app_->GetMenu();
    ASSERT_NE(menu, nullptr);
    // Play: the resume offer reads the stored game without a word.
    menu->GetMainPanel().OnClick(menu->GetMainPanel().FindControl("ID_ARCADE"));
    menu->Update();
    ASSERT_EQ(menu->GetState(), CGameMenu::MenuState::Resume);
    EXPECT_EQ(data_test::CountOf(NewLog(), "the saved game's score"), 0);
    EXPECT_EQ(data_test::CountOf(NewLog(), "the saved game's lives"), 0);
    // Continue: the game scene reads it and says so, once for each figure.
    menu->GetResumePanel().OnClick(menu->GetResumePanel().FindControl("ID_LOAD"));
    ASSERT_TRUE(StepUntil([&] { return g_Game.Get() && game().IsActive(); }, 600));
    EXPECT_EQ(data_test::CountOf(NewLog(), "the saved game's score"), 1) << NewLog();
    EXPECT_EQ(data_test::CountOf(NewLog(), "the saved game's lives"), 1);
}

}  // namespace
