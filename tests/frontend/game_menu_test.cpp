// The main menu scene on the shipped data with a real profile store: the
// splash gating, the first run's name, the states and what each panel answer
// leads to, the player a delete or a known name leaves active kept for the
// next start, the resume offer, the next-episode mark and the new game's
// confirmation and its words.
#include "frontend/game_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/start_up.h"
#include "graphics/font_keeper.h"
#include "gui/base_control.h"
#include "gui/menu_label.h"
#include "gui/menu_list_box.h"
#include "platform/messages.h"
#include "scene_test_support.h"

using namespace scene_test;
using State = CGameMenu::MenuState;

namespace {

class GameMenuTest : public SceneTest {
protected:
    // A menu past its splashes, entered as at start-up.
    void Enter() { Enter(menu); }
    static void Enter(CGameMenu& m) {
        m.Init();
        while (m.IsSplashShowing()) m.OnKeyDown(plat::VK_ESCAPE);
        m.Reset();
    }
    void Command(const char* id) { Command(menu, id); }
    static void Command(CGameMenu& m, const char* id) {
        CMainDialog& main = m.GetMainPanel();
        main.OnClick(main.FindControl(id));
        m.Update();
    }
    // The name the main panel greets, as drawn.
    static std::string Greeting(CGameMenu& m) {
        CMainDialog& main = m.GetMainPanel();
        Frame([&] { main.Draw(false); });
        return Control<CMenuLabel>(main, "ID_SELECTED_USER")->GetStaticText().GetArgA().GetString();
    }
    // The next start: the settings and the store read afresh, the player
    // chosen as start-up chooses it, and the name its menu greets.
    std::string GreetingAfterRestart() {
        CUserProfiles restarted;
        restarted.OpenProfiles();
        CGameSettings::Instance().Invalidate();
        GameOptions options;
        EXPECT_TRUE(CGameSettings::Instance().LoadSettings(options));
        restarted.SetActivePlayer(ChooseActivePlayer(options.player, restarted.GetPlayerCount()));
        CGameMenu next(room, &restarted);
        Enter(next);
        EXPECT_EQ(next.GetState(), State::Main);
        return Greeting(next);
    }
    bool Shown(CBaseDialog& panel) const { return menu.GetPanelManager().IsShown(&panel); }
    bool SwitchedTo(const std::string& scene) const {
        return menu.GetRequest() == AScene::kRequestSwitch && menu.GetNextScene() == scene && !menu.IsActive() &&
               g_GameStartRequest.start_flag == 1;
    }

    CGameMenu menu {room, &store};
};

TEST_F(GameMenuTest, TheSplashesEndOnlyByEscSpaceOrAMouseButton) {
    menu.Init();
    ASSERT_TRUE(menu.IsSplashShowing());
    ASSERT_NE(menu.GetSplash(), nullptr);
    ASSERT_GE(menu.GetSplash()->GetDescriptions().size(), 2u);
    menu.OnKeyDown('A');
    menu.OnKeyDown(plat::VK_RETURN);
    EXPECT_EQ(menu.GetSplash()->GetCurrent(), 0u);
    menu.OnKeyDown(plat::VK_SPACE);
    EXPECT_EQ(menu.GetSplash()->GetCurrent(), 1u);

    // A held button skips one splash a frame: the last one goes at once.
    Button(true);
    Frame([&] { menu.Update(); });
    EXPECT_FALSE(menu.IsSplashShowing());
    EXPECT_EQ(menu.GetSplash(), nullptr);
    EXPECT_NE(NewLog().find("Destroying Logo..."), std::string::npos);
    Button(false);
    Frame();
}

TEST_F(GameMenuTest, AFirstRunAsksForANameInPlaceAndThenShowsTheMainPanel) {
    ASSERT_EQ(store.GetPlayerCount(), 0u);
    // Under the splashes the name panel is ready, and the pointer stays hidden
    // until they are gone.
    menu.Init();
    menu.Reset();
    ASSERT_TRUE(menu.IsSplashShowing());
    EXPECT_FALSE(core().GetMouse()->IsCursorVisible());
    while (menu.IsSplashShowing()) menu.OnKeyDown(plat::VK_ESCAPE);
    EXPECT_TRUE(core().GetMouse()->IsCursorVisible());
    EXPECT_EQ(menu.GetState(), State::Profiles);
    CAddUserDialog& first = menu.GetFirstPlayerPanel();
    EXPECT_TRUE(Shown(first));
    Frame([&] { menu.Render(); });
    const CPanelSlide* slide = menu.GetPanelManager().GetSlide(&first);
    EXPECT_TRUE(!slide || !slide->IsMoving()) << "shown in place, settled after one frame";
    EXPECT_FALSE(Shown(menu.GetMainPanel()));
    EXPECT_TRUE(menu.GetPanelManager().GetSampleQueue().IsEmpty()) << "without a sound";

    // Esc and an empty name keep the panel.
    first.OnKeyDown(plat::VK_ESCAPE);
    first.SetResult(0);
    Type(first, plat::VK_RETURN);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Profiles);

    for (char c : std::string("ANN")) Type(first, c);
    Type(first, plat::VK_RETURN);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Main);
    EXPECT_TRUE(Shown(menu.GetMainPanel()));
    ASSERT_EQ(store.GetPlayerCount(), 1u);
    EXPECT_NE(TempFolder::Read(ConfigPath()).find("player=\"0\""), std::string::npos);
    EXPECT_EQ(room.resets, 1) << "a new game is prepared";
    EXPECT_EQ(g_GameStartRequest.mode, 0);
    EXPECT_EQ(g_GameStartRequest.episode, GameStartRequest::kNoEpisode);
}

TEST_F(GameMenuTest, TheMainPanelsCommandsLeadToTheirStates) {
    AddPlayer("ANN");
    Enter();
    ASSERT_EQ(menu.GetState(), State::Main);
    EXPECT_TRUE(Shown(menu.GetMainPanel()));

    Command("ID_OPTIONS");
    EXPECT_EQ(menu.GetState(), State::Options);
    EXPECT_TRUE(Shown(menu.GetOptionsPanel()));
    menu.GetOptionsPanel().SetResult(COptionsDialog::kResultBack);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Main);
    EXPECT_EQ(menu.GetOptionsPanel().GetResult(), 0);

    Command("ID_SELECT_PROFILE");
    EXPECT_EQ(menu.GetState(), State::Profiles);
    EXPECT_TRUE(Shown(menu.GetProfilePanel()));
    menu.GetProfilePanel().SetResult(CProfileDialog::kResultBack);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Main);

    // Exit closes the main window, whose end posts the loop's quit.
    Drain();
    Command("ID_EXIT");
    EXPECT_EQ(menu.GetMenuResult(), CGameMenu::MenuResult::None);
    EXPECT_NE(NewLog().find("User pressed exit button..."), std::string::npos);
    bool quit = false;
    plat::Message m;
    while (window()->PeekMessage(&m)) quit = quit || m.message == plat::WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST_F(GameMenuTest, ThePlayerPanelsOpenAndCloseOverTheList) {
    AddPlayer("ANN");
    AddPlayer("BO");
    Enter();
    Command("ID_SELECT_PROFILE");
    CProfileDialog& list = menu.GetProfilePanel();

    list.SetResult(CProfileDialog::kResultAdd);
    menu.Update();
    EXPECT_TRUE(Shown(menu.GetAddUserPanel()));
    menu.GetAddUserPanel().SetResult(CAddUserDialog::kResultBack);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Profiles);

    Click(list, "ID_DELETE");
    menu.Update();
    EXPECT_TRUE(Shown(menu.GetDeleteConfirmation()));
    menu.GetDeleteConfirmation().OnKeyDown(plat::VK_ESCAPE);
    menu.Update();
    EXPECT_EQ(store.GetPlayerCount(), 2u) << "Esc answers no";
    EXPECT_EQ(menu.GetDeleteConfirmation().GetResult(), 0);

    Click(list, "ID_DELETE");
    menu.Update();
    Click(menu.GetDeleteConfirmation(), "ID_YES");
    menu.Update();
    EXPECT_EQ(store.GetPlayerCount(), 1u);
    EXPECT_EQ(menu.GetState(), State::Profiles);

    // Choosing the player stores it and goes back with a new game prepared.
    list.SetResult(CProfileDialog::kResultChosen);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Main);
    EXPECT_EQ(room.resets, 1);
}

// The settings keep the active player as a row of the list. A delete above
// it moves it up a row, and a delete of it hands the menu to the first
// player: the next start (the settings and the store read afresh, the player
// chosen as start-up chooses it) greets whom this run greeted, not whoever
// came to stand in the row stored before.
TEST_F(GameMenuTest, ADeleteKeepsTheGreetedPlayerForTheNextStart) {
    const struct {
        uint32_t active, deleted;
        const char* greeted;
        const char* stored;
    } cases[] = {{2, 1, "Dan", "player=\"1\""}, {1, 1, "O'Neil", "player=\"0\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.greeted);
        for (uint32_t n = store.GetPlayerCount(); n > 0; --n) ASSERT_TRUE(store.DeletePlayer(0));
        for (const char* name : {"O'Neil", "Cara", "Dan"}) AddPlayer(name);
        CGameMenu m(room, &store);
        Enter(m);
        // Chosen in the list, and so stored, as a player makes a player active.
        Command(m, "ID_SELECT_PROFILE");
        CProfileDialog& list = m.GetProfilePanel();
        CMenuListBox* rows = Control<CMenuListBox>(list, "ID_PROF_LIST");
        rows->Select(c.active);
        Click(list, "ID_OK");
        m.Update();
        ASSERT_NE(TempFolder::Read(ConfigPath()).find("player=\"" + std::to_string(c.active) + "\""),
                  std::string::npos);

        Command(m, "ID_SELECT_PROFILE");
        rows->Select(c.deleted);
        Click(list, "ID_DELETE");
        m.Update();
        Click(m.GetDeleteConfirmation(), "ID_YES");
        m.Update();
        ASSERT_EQ(store.GetPlayerCount(), 2u);
        Click(list, "ID_BACK");
        m.Update();
        ASSERT_EQ(m.GetState(), State::Main);
        EXPECT_EQ(Greeting(m), c.greeted);
        EXPECT_NE(TempFolder::Read(ConfigPath()).find(c.stored), std::string::npos);

        EXPECT_EQ(GreetingAfterRestart(), c.greeted);
    }
}

// A known name typed in "New player" makes that player active as a choice in
// the list does: the panel stays, and the next start greets that player too.
TEST_F(GameMenuTest, AKnownNameTypedAsANewPlayerIsGreetedAfterARestart) {
    for (const char* name : {"Anna", "Bob"}) AddPlayer(name);
    Enter();
    // Bob chosen, and so stored.
    Command("ID_SELECT_PROFILE");
    CProfileDialog& list = menu.GetProfilePanel();
    Control<CMenuListBox>(list, "ID_PROF_LIST")->Select(1);
    Click(list, "ID_OK");
    menu.Update();
    ASSERT_NE(TempFolder::Read(ConfigPath()).find("player=\"1\""), std::string::npos);

    Command("ID_SELECT_PROFILE");
    Click(list, "ID_ADD");
    menu.Update();
    CAddUserDialog& add = menu.GetAddUserPanel();
    ASSERT_TRUE(Shown(add));
    window()->InjectText("Anna");
    Drain();
    Frame([&] { add.Draw(false); });
    Type(add, plat::VK_RETURN);
    menu.Update();
    EXPECT_TRUE(Shown(add)) << "the panel stays";
    EXPECT_EQ(menu.GetState(), State::Profiles);
    ASSERT_EQ(store.GetPlayerCount(), 2u);
    EXPECT_EQ(store.GetActivePlayer(), 0u);
    EXPECT_EQ(Control<CMenuListBox>(list, "ID_PROF_LIST")->GetSelected(), 0u) << "the list shows whom it chose";
    EXPECT_EQ(add.GetResult(), 0);

    add.OnKeyDown(plat::VK_ESCAPE);
    menu.Update();
    Click(list, "ID_BACK");
    menu.Update();
    ASSERT_EQ(menu.GetState(), State::Main);
    EXPECT_EQ(Greeting(menu), "Anna");
    EXPECT_NE(TempFolder::Read(ConfigPath()).find("player=\"0\""), std::string::npos);
    EXPECT_EQ(GreetingAfterRestart(), "Anna");
}

// The delete confirmation says what a delete does: the player goes with the
// saved game, and the player's best scores and best level times stay; the
// answer yes does what the words said.
TEST_F(GameMenuTest, TheDeleteConfirmationSaysWhatADeleteDoes) {
    const uint32_t ann = AddPlayer("ANN");
    ASSERT_TRUE(store.AddHiscore(ann, 43210));
    ASSERT_TRUE(store.SetLevelTime(ann, 0, 0, 1));
    Suspend(1, 2);
    AddPlayer("BO");
    Enter();
    Command("ID_SELECT_PROFILE");
    CProfileDialog& list = menu.GetProfilePanel();
    Control<CMenuListBox>(list, "ID_PROF_LIST")->Select(ann);
    Click(list, "ID_DELETE");
    menu.Update();
    CProfileDeleteConfirmationDialog& confirmation = menu.GetDeleteConfirmation();
    ASSERT_TRUE(Shown(confirmation));
    const std::string alias = Control<CMenuLabel>(confirmation, "ID_TEXT")->GetCaption();
    struct Words {
        int language;
        std::vector<const char*> phrases;
    };
    // Lower case, as the words may open a sentence or stand in one.
    const Words languages[] = {{0, {"saved game", "best scores", "times stay"}},
                               {1, {"gespeichertes spiel", "bestwerte bleiben stehen"}}};
    for (const Words& w : languages) {
        SelectLanguage(w.language);
        std::string words = CFontKeeper::Instance().GetLabel(alias).text;
        std::transform(words.begin(), words.end(), words.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        for (const char* phrase : w.phrases)
            EXPECT_NE(words.find(phrase), std::string::npos) << phrase << ": " << words;
    }
    SelectLanguage(0);

    Click(confirmation, "ID_YES");
    menu.Update();
    ASSERT_EQ(store.GetPlayerCount(), 1u);
    EXPECT_EQ(list.GetNames(), std::vector<std::string> {"BO"});
    std::vector<ScoreRecord> top;
    store.GetTopScores(top, 1);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "ANN");
    EXPECT_EQ(top[0].score, 43210);
    int32_t holder = -1;
    ASSERT_TRUE(store.GetBestLevelTime(0, 0, holder));
    std::string name;
    EXPECT_EQ(store.GetPlayerNameById(name, holder), "ANN");
}

TEST_F(GameMenuTest, PlayWithoutASuspendedGameStartsANewGameInTheSelector) {
    const uint32_t ann = AddPlayer("ANN");
    // A state left over from an old game must not move the new game on.
    ASSERT_TRUE(store.SetPlayerState(ann, 1));
    Enter();
    Command("ID_ARCADE");
    EXPECT_TRUE(SwitchedTo("Selector"));
    EXPECT_EQ(g_GameStartRequest.mode, 0);
    EXPECT_EQ(g_GameStartRequest.episode, GameStartRequest::kNoEpisode);
    EXPECT_EQ(g_GameStartRequest.level, 0);
    EXPECT_EQ(store.GetPlayerState(ann), 0);
    EXPECT_EQ(room.resets, 1);
}

// Columns of the player's row renamed under the running game, as a file
// damaged after the start leaves them: the menu logs each failing read of the
// store and starts a new game.
TEST_F(GameMenuTest, AStoreThatFailsAfterTheStartIsLoggedAndPlayStartsANewGame) {
    AddPlayer("ANN");
    Suspend(2, 4);
    store.Database().execute("alter table playerData rename column suspended to suspendedGone");
    store.Database().execute("alter table playerData rename column state to stateGone");
    Enter();
    EXPECT_NO_THROW(Command("ID_ARCADE"));
    EXPECT_TRUE(SwitchedTo("Selector"));
    EXPECT_EQ(g_GameStartRequest.mode, 0);
    const std::string log = NewLog();
    EXPECT_NE(log.find("(CGameMenu::OnArcade)"), std::string::npos) << log;
    EXPECT_NE(log.find("(CGameMenu::ClearPlayerState)"), std::string::npos) << log;
}

TEST_F(GameMenuTest, TheResumeOfferShowsWhereTheSavedGameStandsAndLoadsIt) {
    // The "next episode" mark stands only beside a game stored at an
    // episode's end (its last level, at the won figures); beside another it
    // is held with a line, and the stored level is offered.
    g_GameStartRequest.level_counts = {10, 10, 10, 10, 10};
    const struct {
        const char* name;
        const char* player;
        int state;
        int stored_level;
        int mode;
        int32_t episode, level;
        const char* scene;
        bool held;
    } cases[] = {{"in play", "ANN", 0, 4, 1, 2, 4, "Game", false},
                 {"at the episode's end, marked", "BO", 1, 9, 2, 3, 0, "Selector", false},
                 {"in play, marked", "CY", 1, 4, 1, 2, 4, "Game", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameMenu m(room, &store);
        const uint32_t player = AddPlayer(c.player);
        Suspend(2, c.stored_level, 1200, 3, c.stored_level == 9);
        ASSERT_TRUE(store.SetPlayerState(player, c.state));
        const size_t log_before = NewLog().size();
        m.Init();
        while (m.IsSplashShowing()) m.OnKeyDown(plat::VK_ESCAPE);
        m.Reset();
        m.GetMainPanel().OnClick(m.GetMainPanel().FindControl("ID_ARCADE"));
        m.Update();
        EXPECT_EQ(m.GetState(), State::Resume);
        EXPECT_TRUE(m.GetPanelManager().IsShown(&m.GetResumePanel()));
        EXPECT_EQ(g_GameStartRequest.mode, c.mode) << "known before the player answers";
        EXPECT_EQ(m.GetResumePanel().GetEpisode(), c.episode);
        EXPECT_EQ(m.GetResumePanel().GetLevel(), c.level);
        EXPECT_EQ(m.GetRequest(), AScene::kRequestNone);

        const int restores = room.restores;
        Click(m.GetResumePanel(), "ID_LOAD");
        m.Update();
        EXPECT_EQ(room.restores, restores + 1);
        EXPECT_EQ(room.restored_node, "Suspended");
        EXPECT_EQ(m.GetRequest(), AScene::kRequestSwitch);
        EXPECT_EQ(m.GetNextScene(), c.scene);
        EXPECT_EQ(g_GameStartRequest.mode, c.mode);
        EXPECT_TRUE(HasSuspendedGame());
        const bool said = NewLog().find("next-episode mark stands beside", log_before) != std::string::npos;
        EXPECT_EQ(said, c.held);
        EXPECT_EQ(store.GetPlayerState(player), c.held ? 0 : c.state);
    }
    g_GameStartRequest.level_counts.clear();
}

// The "next episode" mark moves Continue on to the next episode only beside
// a game the game stored at an episode's end, whose won figures its resume
// keeps: sealed, at the last level of an episode that has a next one, at the
// won figures, on a board at the level's end. Beside any other it is held with
// a line, and Continue resumes the stored level. The trophies come back only
// from a sealed text; an unsealed one starts with an empty trophy room.
TEST_F(GameMenuTest, TheNextEpisodeMarkStandsOnlyBesideAGameKeptAtAnEpisodesEnd) {
    g_GameStartRequest.level_counts = {10, 10, 10, 10, 10};
    const std::string end = kLevelEndBoard;
    const struct {
        const char* name;
        int episode, level;
        bool won;
        std::string board;
        bool sealed, honoured;
    } cases[] = {
        {"at an episode's end", 2, 9, true, end, true, true},
        {"at the game's last episode's end", 4, 9, true, end, true, false},
        {"unsealed, at an episode's end", 2, 9, true, end, false, false},
        {"without won figures", 2, 9, false, end, true, false},
        // Only the last stage keeps the won figures: the stages before it
        // (in play, then past the goal on the way to the level's end) do not.
        {"at an episode's last level, in play", 2, 9, true, "<GameField stage=\"0\" level_timer=\"61000\"/>", true,
         false},
        {"past the goal, at stage 1", 2, 9, true, "<GameField stage=\"1\" level_timer=\"61000\"/>", true, false},
        {"past the goal, at stage 2", 2, 9, true, "<GameField stage=\"2\" level_timer=\"61000\"/>", true, false},
        {"as the level starts", 2, 9, true, "<GameField level_is_starting=\"1\" stage=\"3\" level_timer=\"61000\"/>",
         true, false},
        {"won in no time", 2, 9, true, "<GameField stage=\"3\" level_timer=\"0\"/>", true, false},
        {"without a board", 2, 9, true, "", true, false},
    };
    const uint32_t ann = AddPlayer("ANN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = SuspendedText(c.episode, c.level, 1200, 3, c.won, c.board);
        StoreSuspended(c.sealed ? stored_test::Sealed(text) : text);
        ASSERT_TRUE(store.SetPlayerState(ann, 1));
        const size_t log_before = NewLog().size();
        CGameMenu m(room, &store);
        Enter(m);
        Command(m, "ID_ARCADE");
        ASSERT_EQ(m.GetState(), State::Resume);
        EXPECT_EQ(g_GameStartRequest.mode, c.honoured ? 2 : 1);
        EXPECT_EQ(m.GetResumePanel().GetEpisode(), c.honoured ? c.episode + 1 : c.episode);
        EXPECT_EQ(m.GetResumePanel().GetLevel(), c.honoured ? 0 : c.level);
        const bool said = NewLog().find("next-episode mark stands beside", log_before) != std::string::npos;
        EXPECT_EQ(said, !c.honoured);
        EXPECT_EQ(store.GetPlayerState(ann), c.honoured ? 1 : 0);

        const int restores = room.restores, resets = room.resets;
        Click(m.GetResumePanel(), "ID_LOAD");
        m.Update();
        EXPECT_EQ(m.GetNextScene(), c.honoured ? "Selector" : "Game");
        EXPECT_EQ(room.restores - restores, c.sealed ? 1 : 0);
        EXPECT_EQ(room.resets - resets, c.sealed ? 0 : 1);
    }
    g_GameStartRequest.level_counts.clear();
}

TEST_F(GameMenuTest, ANewGameFromTheResumeOfferIsConfirmedAndLocksTheLaterEpisodes) {
    const uint32_t ann = AddPlayer("ANN");
    for (int e = 1; e < 5; ++e) store.UpdateEpisodeAvailability(ann, e, 1);
    Suspend(3, 0);
    ASSERT_TRUE(store.SetPlayerState(ann, 1));
    Enter();
    Command("ID_ARCADE");
    CLoadSuspendedDialog& offer = menu.GetResumePanel();

    // "New game", then no: the offer is up again.
    Click(offer, "ID_BACK");
    menu.Update();
    EXPECT_TRUE(Shown(menu.GetNewGameConfirmation()));
    menu.GetNewGameConfirmation().OnKeyDown(plat::VK_ESCAPE);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Resume);
    EXPECT_EQ(menu.GetRequest(), AScene::kRequestNone);

    Click(offer, "ID_BACK");
    menu.Update();
    Click(menu.GetNewGameConfirmation(), "ID_YES");
    menu.Update();
    EXPECT_TRUE(SwitchedTo("Selector"));
    EXPECT_EQ(g_GameStartRequest.mode, 0);
    EXPECT_EQ(g_GameStartRequest.episode, GameStartRequest::kNoEpisode);
    EXPECT_FALSE(HasSuspendedGame());
    EXPECT_EQ(store.GetPlayerState(ann), 0);
    EXPECT_EQ(Available(0), 1);
    for (int e = 1; e < 5; ++e) EXPECT_EQ(Available(e), 0) << e;
}

TEST_F(GameMenuTest, APlayerWhoHasWonKeepsEveryEpisodeAndBackReturnsToTheMainPanel) {
    const uint32_t ann = AddPlayer("ANN");
    for (int e = 1; e < 5; ++e) store.UpdateEpisodeAvailability(ann, e, 1);
    ASSERT_TRUE(store.SetGameWon(ann, true));
    Suspend(1, 2);
    Enter();
    Command("ID_ARCADE");
    menu.GetResumePanel().OnKeyDown(plat::VK_ESCAPE);
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::Main);

    Command("ID_ARCADE");
    Click(menu.GetResumePanel(), "ID_BACK");
    menu.Update();
    Click(menu.GetNewGameConfirmation(), "ID_YES");
    menu.Update();
    for (int e = 0; e < 5; ++e) EXPECT_EQ(Available(e), 1) << e;
}

// The new-game question says what the new game takes: the saved game, and,
// from a player who has not won the game, the trophies and every episode but
// the first; the answer yes does what the words said.
TEST_F(GameMenuTest, TheNewGameConfirmationSaysWhatANewGameTakes) {
    struct Words {
        int language;
        const char *saved_game, *trophies, *episodes;
    };
    // Lower case, as the words may open a sentence or stand in one.
    const Words languages[] = {{0, "saved game", "trophies", "only the first episode stays open"},
                               {1, "gespeichertes spiel", "troph", "nur die erste episode bleibt offen"}};
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "a player who has won" : "a player who has not won");
        const uint32_t player = AddPlayer(won ? "WINNER" : "ANN");
        ASSERT_TRUE(store.SetGameWon(player, won));
        for (int e = 1; e < 5; ++e) store.UpdateEpisodeAvailability(player, e, 1);
        Suspend(2, 0);
        CGameMenu m(room, &store);
        Enter(m);
        Command(m, "ID_ARCADE");
        Click(m.GetResumePanel(), "ID_BACK");
        m.Update();
        CConfirmationDialog& question = m.GetNewGameConfirmation();
        ASSERT_TRUE(m.GetPanelManager().IsShown(&question));
        const std::string alias = Control<CMenuLabel>(question, "ID_TEXT")->GetCaption();
        for (const Words& w : languages) {
            SelectLanguage(w.language);
            std::string words = CFontKeeper::Instance().GetLabel(alias).text;
            std::transform(words.begin(), words.end(), words.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            EXPECT_NE(words.find(w.saved_game), std::string::npos) << words;
            EXPECT_EQ(words.find(w.trophies) != std::string::npos, !won) << words;
            EXPECT_EQ(words.find(w.episodes) != std::string::npos, !won) << words;
        }
        SelectLanguage(0);

        Click(question, "ID_YES");
        m.Update();
        EXPECT_FALSE(HasSuspendedGame());
        EXPECT_EQ(Available(0), 1);
        for (int e = 1; e < 5; ++e) EXPECT_EQ(Available(e), won ? 1 : 0) << e;
    }
}

// A store that cannot say whether the player has won (its column renamed, as
// a file damaged after the start leaves it) counts the player as won: the
// question names the saved game alone, and yes locks no episode of a player
// who may have won them all. Each failing read is logged.
TEST_F(GameMenuTest, ANewGameWhoseWinTheStoreCannotSayLocksNothing) {
    const uint32_t ann = AddPlayer("ANN");
    ASSERT_TRUE(store.SetGameWon(ann, true));
    for (int e = 1; e < 5; ++e) store.UpdateEpisodeAvailability(ann, e, 1);
    Suspend(2, 0);
    store.Database().execute("alter table playerData rename column game_won to gameWonGone");
    Enter();
    Command("ID_ARCADE");
    Click(menu.GetResumePanel(), "ID_BACK");
    menu.Update();
    CConfirmationDialog& question = menu.GetNewGameConfirmation();
    ASSERT_TRUE(Shown(question));
    const std::string alias = Control<CMenuLabel>(question, "ID_TEXT")->GetCaption();
    EXPECT_EQ(CFontKeeper::Instance().GetLabel(alias).text, "Your saved game will be lost.");

    Click(question, "ID_YES");
    menu.Update();
    EXPECT_TRUE(SwitchedTo("Selector"));
    EXPECT_FALSE(HasSuspendedGame());
    for (int e = 0; e < 5; ++e) EXPECT_EQ(Available(e), 1) << e;
    EXPECT_NE(NewLog().find("(CGameMenu::UpdateResume)"), std::string::npos);
    // The win itself stays, and with it the trophies of every episode.
    store.Database().execute("alter table playerData rename column gameWonGone to game_won");
    EXPECT_TRUE(store.IsGameWon(ann));
}

}  // namespace
