#pragma once
// The program's application over the real game scene, field and data, run
// frame by frame headless with input injected through the core's window, as
// the main loop runs it; the player "Tester" has seen every hint, and the
// debug keys are on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stored/sealed_text.h"
#include "engine/game_clock.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/field_globals.h"
#include "field/game_field.h"
#include "field/level_cfg.h"
#include "field/move_record.h"
#include "frontend/brakmoor.h"
#include "game/c3d_game.h"
#include "game/hint_dialog.h"
#include "game/hints_manager.h"
#include "game/live_scene_field.h"
#include "menu_test_support.h"
#include "platform/messages.h"
#include "profiles/app_params.h"
#include "profiles/game_start_request.h"

namespace menu_test {

class GameRunTest : public menu_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(InitFieldGlobals());
        g_profiles.OpenProfiles();
        ASSERT_TRUE(g_profiles.AddPlayer("Tester"));
        player_ = g_profiles.GetActivePlayer();
        // Hints would stop play for a click; this player has seen them all.
        std::vector<int32_t> hints;
        CHintsManager::Instance().CollectUnshownHints(player_, hints);
        for (int32_t id : hints) g_profiles.SetHintShown(player_, id, true);
        // As the command line "0 0" with the "keys" setting on.
        g_AppParams.keys = 1;
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = 0;
        g_GameStartRequest.level = 0;
    }
    void TearDown() override {
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        g_AppParams.keys = 0;
        g_GameStartRequest = GameStartRequest {};
        MenuTest::TearDown();
    }

    void StartApp(std::optional<uint32_t> seed = std::nullopt) {
        app_ = std::make_unique<CBrakmoor>(c3DGame::Instance());
        if (seed) app_->SetGameSeed(*seed);
        app_->Init();
    }
    // A new run of the program: "vovaro 0 <level>" (mode 0) or Play, Continue
    // (mode 1), its field's globals made anew.
    void NewRun(int level, int mode, std::optional<uint32_t> seed = std::nullopt) {
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        ASSERT_TRUE(InitFieldGlobals());
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = 0;
        g_GameStartRequest.level = level;
        g_GameStartRequest.mode = mode;
        StartApp(seed);
    }
    // Play, Continue: `text` as the player's stored game, resumed into the
    // game scene by a new run of the program (its field's globals, the trophy
    // room among them, made anew; the run before stores its own game as it
    // ends, so the stored game is set after it).
    void ResumeStoredGame(const std::string& text, int episode, int level) {
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        ASSERT_TRUE(InitFieldGlobals());
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(player_, stored_test::SealedBytes(text)));
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = episode;
        g_GameStartRequest.level = level;
        g_GameStartRequest.mode = 1;
        StartApp();
    }
    c3DGame& game() { return *g_Game.Get(); }
    CGameField& field() { return dynamic_cast<CLiveSceneField&>(game().Field()).GetField(); }

    // One frame of the main loop: the window's messages (keys to the
    // application), the update, the drawing.
    void Step() {
        plat::Message msg;
        while (window()->PeekMessage(&msg))
            if (msg.message == plat::WM_KEYDOWN) app_->OnKeyDown(static_cast<uint16_t>(msg.wParam & 0xFFFF));
        ASSERT_TRUE(app_->Update());
        Frame([&] { app_->Render(); });
    }
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            Step();
            if (HasFatalFailure()) return false;
        }
        return done();
    }
    void Press(int vk) {
        window()->InjectKey(vk, true);
        Step();
        window()->InjectKey(vk, false);
        Step();
    }
    void ClickAt(float x, float y) {
        MoveTo(static_cast<int>(x), static_cast<int>(y));
        Step();
        Button(true);
        Step();
        Button(false);
        Step();
    }
    void ClickControl(CBaseDialog& dialog, const std::string& id) {
        CBaseControl* control = dialog.FindControl(id);
        ASSERT_NE(control, nullptr);
        ClickAt(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
    }
    // Continue on the won level's figures, until level `level` (0-based) is in play.
    bool ContinueToLevel(int level) {
        return StepUntil(
            [&] {
                if (game().PanelManager().IsReady(&game().StatisticsDialog()))
                    ClickControl(game().StatisticsDialog(), "ID_OK");
                return game().GetLevelNumber() == level && game().GetState() == gsDefault;
            },
            3000);
    }
    // Play is open: the level stands and the episode's start dialog is gone.
    bool InPlay() {
        if (game().GetState() != gsDefault || field().NeedShowBeginEpisode()) return false;
        std::vector<MoveRecord> moves;
        return field().FindAvailableMoves(moves) && !moves.empty();
    }
    // Closes the episode's start dialog when it stands, then waits for play.
    void ReachPlay() {
        for (int i = 0; i < 3000 && !InPlay(); ++i) {
            if (game().PanelManager().IsReady(&game().StartEpisodeDialog())) ClickControl(game().StartEpisodeDialog(), "ID_OK");
            Step();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(InPlay());
    }
    // Play is open and the level's start is over: its last row rests.
    void ReachStartedPlay() {
        ASSERT_NO_FATAL_FAILURE(ReachPlay());
        // The start takes time on the game's clock, as the main loop gives it.
        ASSERT_TRUE(StepUntil(
            [&] {
                GameClock().Advance(g_FramePeriod);
                return !field().IsLevelStarting();
            },
            3000));
    }
    // Closes the hint that stands, if one does.
    void CloseHint() {
        CHintsManager& hints = CHintsManager::Instance();
        if (game().GetState() != gsHint || !hints.IsHintActive()) return;
        ClickControl(*hints.GetDialog(static_cast<size_t>(hints.GetActiveIndex())), "ID_CONTINUE");
        StepUntil([&] { return game().GetState() == gsDefault; }, 200);
    }
    // Clicks the two cells of a reported move until the score rises; a hint
    // that comes up between the clicks is closed and the swap begun again.
    void MakeAMatch() {
        for (int attempt = 0; attempt < 10 && game().GetScore() == 0; ++attempt) {
            CloseHint();
            std::vector<MoveRecord> moves;
            ASSERT_TRUE(field().FindAvailableMoves(moves));
            float ax = 0, ay = 0, bx = 0, by = 0;
            ASSERT_TRUE(g_LevelCFG->CellCenterToScr(moves.front().from, ax, ay));
            ASSERT_TRUE(g_LevelCFG->CellCenterToScr(moves.front().to, bx, by));
            ClickAt(ax, ay);
            if (game().GetState() != gsDefault) continue;
            ClickAt(bx, by);
            StepUntil([&] { return game().GetScore() > 0 || game().GetState() == gsHint; }, 300);
        }
        EXPECT_GT(game().GetScore(), 0);
    }
    static std::set<std::pair<int, int>> Balls(const std::vector<uint8_t>& text) {
        CXMLFile xml;
        xml.Parse(text);
        std::set<std::pair<int, int>> balls;
        const CXMLNodeList list = xml.SelectNodes("//Suspended/BallsField/Ball");
        for (int i = 0; i < list.GetLength(); ++i)
            balls.emplace(list.GetItem(i).GetAttributeInt("cell_index", -1), list.GetItem(i).GetAttributeInt("graph_type", -1));
        return balls;
    }

    uint32_t player_ = 0;
    std::unique_ptr<CBrakmoor> app_;
};

}  // namespace menu_test
