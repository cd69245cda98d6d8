// The main panel on the shipped node: each button gives its command, opening
// the panel clears the command, and the greeting names the active player,
// laid out again when another player becomes active, and cut to stay inside
// the panel's rim.
#include "frontend/main_dialog.h"

#include <gtest/gtest.h>

#include "gui/menu_label.h"
#include "gui/menu_panel.h"
#include "menu_test_support.h"

using namespace menu_test;

namespace {

using MainDialogTest = MenuTest;

TEST_F(MainDialogTest, ButtonsGiveTheirCommands) {
    CMainDialog d(&store);
    d.Load(DialogNode("MainDialog"));
    const std::pair<const char*, int> cases[] = {
        {"ID_ARCADE", CMainDialog::kArcade},
        {"ID_OPTIONS", CMainDialog::kOptions},
        {"ID_EXIT", CMainDialog::kExit},
        {"ID_SELECT_PROFILE", CMainDialog::kSelectProfile},
    };
    for (const auto& [id, command] : cases) {
        d.Activate();
        EXPECT_EQ(d.GetCommand(), CMainDialog::kNone);
        Click(d, id);
        EXPECT_EQ(d.GetCommand(), command) << id;
        Click(d, "ID_TITLE");  // other controls leave it
        EXPECT_EQ(d.GetCommand(), command) << id;
    }
}

TEST_F(MainDialogTest, GreetingNamesTheActivePlayer) {
    ASSERT_TRUE(store.AddPlayer("ANN"));
    ASSERT_TRUE(store.AddPlayer("BO"));
    CMainDialog d(&store);
    d.Load(DialogNode("MainDialog"));
    d.Activate();
    auto* label = Control<CMenuLabel>(d, "ID_SELECTED_USER");
    ASSERT_TRUE(label->IsOwnerDraw());
    Frame([&] { d.Draw(false); });
    const CStaticText& text = label->GetStaticText();
    EXPECT_EQ(text.GetAlias(), "SelectedUser");
    EXPECT_EQ(text.GetArgA().GetString(), "BO");
    EXPECT_EQ(text.GetPosition().x, label->GetX());

    store.SetActivePlayer(0);
    Frame([&] { d.Draw(false); });
    EXPECT_EQ(label->GetStaticText().GetArgA().GetString(), "ANN");
}

// The widest name the name box takes overran the rim on both sides. The cut
// follows the language: the German greeting is the longer one.
TEST_F(MainDialogTest, TheGreetingStaysInsideThePanelsRimInEveryLanguage) {
    const std::string widest(12, 'W');
    ASSERT_TRUE(store.AddPlayer("BO"));
    ASSERT_TRUE(store.AddPlayer(widest));
    CMainDialog d(&store);
    d.Load(DialogNode("MainDialog"));
    d.Activate();
    const auto* panel = Control<CMenuPanel>(d, "ID_PANEL");
    const CFloatRect inner = panel->GetInnerRect();
    ASSERT_GT(inner.left, panel->GetX());
    ASSERT_LT(inner.right, panel->GetX() + panel->GetWidth());
    CStaticText& text = Control<CMenuLabel>(d, "ID_SELECTED_USER")->GetStaticText();
    for (const int language : {0, 1, 0}) {
        SCOPED_TRACE(language);
        // Switched under the open panel, as the options panel does it.
        SelectLanguage(language);
        CStaticText::InvalidateAll();
        Frame([&] { d.Draw(false); });
        const CFloatRect bounds = text.GetBounds();
        EXPECT_GE(bounds.left, inner.left);
        EXPECT_LE(bounds.right, inner.right);
        const std::string shown = text.GetArgA().GetString();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.back(), '\x85');
        EXPECT_EQ(widest.rfind(shown.substr(0, shown.size() - 1), 0), 0u);
    }
    // A short name is shown whole; the stored name stays whole.
    store.SetActivePlayer(0);
    Frame([&] { d.Draw(false); });
    EXPECT_EQ(text.GetArgA().GetString(), "BO");
    std::string stored;
    EXPECT_EQ(store.GetPlayerName(stored, 1), widest);
}

}  // namespace
