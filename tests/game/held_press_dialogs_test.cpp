// The game scene's dialogs over a stand-in field, each brought up while the
// left button is held (the press that lost the life, won the level, closed the
// dialog before): the held press released over the dialog's button does
// nothing, and a fresh click on it answers at once. The game over, which
// answers a press as it goes down, answers none that goes down in the poll
// of its first update. A press on the field where the pause's buttons will
// settle, made as the pause slides in, is none of its buttons' clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/hint_dialog.h"
#include "game/hints_manager.h"
#include "game/pause_dialog.h"
#include "gui/panel_slide.h"
#include "platform/virtual_keys.h"
#include "game_scene_test_support.h"

namespace game_test {
namespace {

struct DialogCase {
    const char* name;
    std::function<void()> bring;             // brings the dialog up
    std::function<CBaseDialog*()> dialog;
    std::function<bool()> ready;             // up and taking input
    const char* button;                      // null: a click anywhere on the dialog answers
    std::function<bool()> answered;
};

class HeldPressDialogsTest : public GameSceneTest {
protected:
    // The pointer on the centre of the dialog's button (of the whole dialog without one).
    static void PointAt(const CBaseDialog& d, const char* button) {
        CFloatRect r;
        if (button) {
            const CBaseControl* c = d.FindControl(button);
            r = CFloatRect(c->GetX(), c->GetY(), c->GetX() + c->GetWidth(), c->GetY() + c->GetHeight());
        } else {
            ASSERT_TRUE(d.GetBounds(r));
        }
        MoveTo(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
    }
    bool PanelReady(CBaseDialog& d) const { return game->PanelManager().IsReady(&d); }

    std::vector<DialogCase> Cases() {
        static CHintsManager& hints = CHintsManager::Instance();
        return {
            {"a life lost",
             [&] {
                 game->SetLives(3);
                 game->SetState(gsLifeLost);
             },
             [&] { return &game->DyingDialog(); }, [&] { return PanelReady(game->DyingDialog()); }, "ID_OK",
             [&] { return game->DyingDialog().GetResult() == CDyingDialog::kContinue || game->GetState() == gsDefault; }},
            {"the level's figures", [&] { game->SetState(gsNextLevel); },
             [&] { return &game->StatisticsDialog(); }, [&] { return PanelReady(game->StatisticsDialog()); }, "ID_OK",
             [&] {
                 return game->StatisticsDialog().GetResult() == CStatisticsDialog::kYes ||
                        game->GetLevelNumber() != 0;
             }},
            {"the episode's start", [&] { field->begin_episode = true; },
             [&] { return &game->StartEpisodeDialog(); }, [&] { return PanelReady(game->StartEpisodeDialog()); },
             "ID_OK",
             [&] {
                 return game->StartEpisodeDialog().GetResult() == CEpisodeDialog::kContinue || !field->begin_episode;
             }},
            {"the episode's end", [&] { game->SetState(gsNextEpisode); },
             [&] { return &game->EpisodeCompleteDialog(); },
             [&] { return PanelReady(game->EpisodeCompleteDialog()); }, "ID_OK",
             [&] {
                 return game->EpisodeCompleteDialog().GetResult() == CEpisodeDialog::kContinue ||
                        !game->PanelManager().IsShown(&game->EpisodeCompleteDialog());
             }},
            {"the game over",
             [&] {
                 game->GameOverDialog().SetTickSource([] { return 0u; });  // no time-out meanwhile
                 game->SetLives(1);
                 game->SetState(gsLifeLost);
             },
             [&] { return &game->GameOverDialog(); }, [&] { return PanelReady(game->GameOverDialog()); }, nullptr,
             [&] {
                 return game->GameOverDialog().GetResult() == CTimeOutDialog::kDone ||
                        game->GetPendingRequest() == prGameOver || game->GetNextScene() == "Menu";
             }},
            {"a hint",
             [&] {
                 std::vector<int32_t> unseen;
                 hints.CollectUnshownHints(g_profiles.GetActivePlayer(), unseen);
                 ASSERT_FALSE(unseen.empty());
                 field->hint_placeable = true;
                 game->PendingHints() = {unseen.front()};
             },
             [&] { return hints.GetDialog(static_cast<size_t>(hints.GetActiveIndex())); },
             [&] { return game->GetState() == gsHint && hints.IsHintActive(); }, "ID_CONTINUE",
             [&] { return !hints.IsHintActive(); }},
        };
    }
};

TEST_F(HeldPressDialogsTest, APressHeldWhileADialogComesUpIsNotItsClick) {
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        NewScene();
        Start(0, 0);
        ASSERT_EQ(game->GetState(), gsDefault);
        Step();
        Button(true);
        Step();
        c.bring();
        ASSERT_TRUE(StepUntil(c.ready));
        CBaseDialog* dialog = c.dialog();
        ASSERT_NE(dialog, nullptr);
        PointAt(*dialog, c.button);
        for (int i = 0; i < 3; ++i) Step();
        Button(false);
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_FALSE(c.answered());

        Button(true);
        Step();
        Button(false);
        ASSERT_TRUE(StepUntil(c.answered, 5));
        ReleaseInput();
    }
}

TEST_F(HeldPressDialogsTest, TheGameOverAnswersNoPressThatGoesDownInThePollOfItsFirstUpdate) {
    const std::vector<DialogCase> cases = Cases();
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [](const DialogCase& c) { return std::string(c.name) == "the game over"; });
    ASSERT_NE(found, cases.end());
    const DialogCase& game_over = *found;
    NewScene();
    Start(0, 0);
    Step();
    game_over.bring();
    // Settled, and not yet updated.
    ASSERT_TRUE(StepUntil(game_over.ready));
    PointAt(*game_over.dialog(), nullptr);
    Button(true);
    Step();
    Button(false);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_FALSE(game_over.answered());

    Button(true);
    Step();
    Button(false);
    EXPECT_TRUE(StepUntil(game_over.answered, 5));
    ReleaseInput();
}

TEST_F(HeldPressDialogsTest, APressWhereThePauseWillSettleMadeWhileItIsFarAwayLeavesItStanding) {
    // The panels slide at the shipped speed, some 34 frames across the screen.
    CPanelSlide::SetGameVariables(g_GameCFG.GetIfBuilt());
    struct StillSpeed {
        ~StillSpeed() { CPanelSlide::SetGameVariables(nullptr); }
    } still;
    for (const char* button : {"ID_GAME", "ID_MENU"}) {
        SCOPED_TRACE(button);
        NewScene();
        Start(0, 0);
        Step();
        game->OnKeyDown(plat::VK_ESCAPE);
        ASSERT_EQ(game->GetState(), gsPause);
        CPauseDialog& pause = game->PauseDialog();
        // On bare screen (the field) where the button settles, the panel a
        // few frames into its slide, held until it has settled.
        PointAt(pause, button);
        for (int i = 0; i < 9; ++i) Step();
        ASSERT_FALSE(PanelReady(pause));
        Button(true);
        ASSERT_TRUE(StepUntil([&] { return PanelReady(pause); }));
        for (int i = 0; i < 5; ++i) Step();
        Button(false);
        for (int i = 0; i < 5; ++i) Step();
        EXPECT_EQ(game->GetState(), gsPause);
        EXPECT_TRUE(game->PanelManager().IsActivePanel(&pause));
        EXPECT_FALSE(game->PanelManager().IsShown(&game->LeaveGameDialog()));

        // A fresh click on it answers.
        Button(true);
        Step();
        Button(false);
        EXPECT_TRUE(StepUntil([&] { return !game->PanelManager().IsActivePanel(&pause); }, 5));
        ReleaseInput();
    }
}

}  // namespace
}  // namespace game_test
