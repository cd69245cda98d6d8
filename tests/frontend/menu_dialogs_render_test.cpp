// Every front-end dialog of the shipped Settings\Dialogs.xml and the shipped
// splash screens drawn through the real render device: on the read-back frame
// each panel shows its gold rim, each button its rim and caption, each bar and
// box its skin, each label its text; every caption of a button, page tab or
// check box of any dialog keeps clear of its rim, centred, the help and
// credits texts fit their pages and the confirmations' words their panels;
// the splashes fade over their background colours.
// Screenshots go to the pictures' folder "menu" (in the test's
// temporary folder, or under VOVARO_SHOTS_DIR to keep them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml_node_list.h"
#include "frontend/add_user_dialog.h"
#include "frontend/confirmation_dialog.h"
#include "frontend/game_complete_dialog.h"
#include "frontend/load_suspended_dialog.h"
#include "frontend/main_dialog.h"
#include "frontend/options_dialog.h"
#include "frontend/profile_delete_confirmation_dialog.h"
#include "frontend/profile_dialog.h"
#include "frontend/selection_dialog.h"
#include "frontend/splash_screens.h"
#include "gui/menu_button.h"
#include "gui/menu_check_box.h"
#include "gui/menu_image.h"
#include "gui/menu_label.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/menu_panel.h"
#include "gui/menu_track_bar.h"
#include "scene_test_support.h"

using namespace menu_test;

namespace {

constexpr uint32_t kBackground = 0xFF283040;

int R(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int G(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int B(uint32_t c) { return static_cast<int>(c & 0xFF); }
bool IsGold(uint32_t c) { return R(c) > 150 && R(c) > B(c) + 60 && G(c) > B(c); }
bool IsGrey(uint32_t c) { return R(c) > 90 && std::abs(R(c) - G(c)) < 12 && std::abs(G(c) - B(c)) < 12; }
bool IsText(uint32_t c) { return (R(c) > 215 && G(c) > 215 && B(c) > 215) || (R(c) > 220 && G(c) > 180 && B(c) < 140); }

class MenuDialogsRenderTest : public MenuTest {
protected:
    int Count(const std::vector<uint32_t>& px, int l, int t, int r, int b, bool (*pred)(uint32_t)) const {
        int n = 0;
        for (int y = std::max(t, 0); y < std::min(b, 600); ++y)
            for (int x = std::max(l, 0); x < std::min(r, 800); ++x) n += pred(At(px, x, y));
        return n;
    }
    // The dialog drawn until its panel has unfolded, then read back and saved.
    std::vector<uint32_t> Show(CBaseDialog& d, const std::string& shot) {
        for (int i = 0; i < 8; ++i) Frame([&] { d.Draw(false); }, kBackground);
        auto px = ReadBack();
        SavePng(px, shot);
        return px;
    }
    // Each kind of control where the dialog file puts it.
    void ExpectControlsDrawn(const CBaseDialog& d, const std::vector<uint32_t>& px) {
        for (size_t i = 0; i < d.GetControlCount(); ++i) {
            const CBaseControl* c = d.GetControl(i);
            if (!c->IsVisible()) continue;
            SCOPED_TRACE(c->GetId());
            const int l = static_cast<int>(c->GetX()), t = static_cast<int>(c->GetY());
            const int r = l + static_cast<int>(c->GetWidth()), b = t + static_cast<int>(c->GetHeight());
            if (dynamic_cast<const CMenuPanel*>(c)) {
                EXPECT_TRUE(IsGold(At(px, l + 3, (t + b) / 2))) << std::hex << At(px, l + 3, (t + b) / 2);
                EXPECT_TRUE(IsGold(At(px, r - 4, (t + b) / 2))) << std::hex << At(px, r - 4, (t + b) / 2);
                EXPECT_EQ(At(px, l - 2, (t + b) / 2), kBackground);
            } else if (dynamic_cast<const CMenuButton*>(c)) {
                EXPECT_TRUE(IsGold(At(px, l + 2, (t + b) / 2))) << std::hex << At(px, l + 2, (t + b) / 2);
                // A caption (white or gold under the pointer) or a gold glyph
                // inside the rim; grey when the button is disabled.
                const int inside = Count(px, l + 6, t + 6, r - 6, b - 6, IsText) +
                                   Count(px, l + 6, t + 6, r - 6, b - 6, c->IsEnabled() ? IsGold : IsGrey);
                EXPECT_GT(inside, 40);
            } else if (dynamic_cast<const CMenuTrackBar*>(c) || dynamic_cast<const CMenuCheckBox*>(c)) {
                EXPECT_GT(Count(px, l, t, r, b, IsGold), 40);
            } else if (auto* label = dynamic_cast<const CMenuLabel*>(c)) {
                if (label->GetCaption().empty()) continue;
                // Labels print from their point: centred ones about it, others to its right.
                EXPECT_GT(Count(px, l - 200, t - 30, l + 260, t + 34, IsText), 40);
            }
        }
    }
};

TEST_F(MenuDialogsRenderTest, MainOptionsAndProfilePanels) {
    ASSERT_TRUE(store.AddPlayer("ANN"));
    ASSERT_TRUE(store.AddPlayer("BORIS"));
    {
        CMainDialog d(&store);
        d.Load(DialogNode("MainDialog"));
        d.Activate();
        const auto px = Show(d, "main_dialog.png");
        ExpectControlsDrawn(d, px);
        // The title art above the panel.
        EXPECT_GT(Count(px, 144, 24, 656, 248, IsGold), 2000);
    }
    {
        COptionsDialog d;
        d.Load(DialogNode("OptionsDialog"));
        d.Activate();
        ExpectControlsDrawn(d, Show(d, "options_dialog.png"));
        Control<CMenuTrackBar>(d, "ID_LANG")->SetPosition(1);
        ExpectControlsDrawn(d, Show(d, "options_dialog_german.png"));
    }
    {
        CProfileDialog d(&store);
        d.Load(DialogNode("ProfileDialog"));
        d.Activate();
        const auto px = Show(d, "profile_dialog.png");
        ExpectControlsDrawn(d, px);
        // Two rows of names, the second one selected.
        const CBaseControl* list = d.FindControl("ID_PROF_LIST");
        const int l = static_cast<int>(list->GetX()), t = static_cast<int>(list->GetY());
        EXPECT_GT(Count(px, l + 30, t, l + 300, t + 30, IsText), 60);
        EXPECT_GT(Count(px, l + 30, t + 30, l + 300, t + 60, IsText), 60);
        EXPECT_EQ(Count(px, l + 30, t + 62, l + 300, t + 90, IsText), 0);
    }
}

// In both languages: the German texts are the longer ones.
TEST_F(MenuDialogsRenderTest, SmallPanelsAndTheGameCompletePanel) {
    for (const int language : {0, 1}) {
        SelectLanguage(language);
        const std::string suffix = language ? "_german.png" : ".png";
        const auto shoot = [&](CBaseDialog& d, const std::string& node, const std::string& shot,
                               const std::function<void()>& show) {
            SCOPED_TRACE(node + suffix);
            d.Load(DialogNode(node));
            show();
            ExpectControlsDrawn(d, Show(d, shot + suffix));
        };
        CAddUserDialog add(&store), first(&store);
        shoot(add, "AddUserDialog", "add_user_dialog", [&] { add.Activate(); });
        shoot(first, "StartAddUserDialog", "start_add_user_dialog", [&] { first.Activate(); });
        CLoadSuspendedDialog resume;
        shoot(resume, "LoadSuspendedDialog", "load_suspended_dialog", [&] { resume.Setup(1, 4, 2500, 3, false); });
        CConfirmationDialog new_game;
        shoot(new_game, "NewGameConfirmation", "new_game_confirmation", [&] { new_game.Activate(); });
        // The words for a player who has not won the game.
        Control<CMenuLabel>(new_game, "ID_TEXT")->SetCaption("NewGame_Text_Locks");
        ExpectControlsDrawn(new_game, Show(new_game, "new_game_confirmation_locks" + suffix));
        CProfileDeleteConfirmationDialog remove;
        shoot(remove, "ProfileDeleteConfirmationDialog", "delete_confirmation", [&] { remove.Activate(); });
        CGameCompleteDialog complete;
        shoot(complete, "GameCompleteDialog", "game_complete_dialog", [&] { complete.Activate(); });
        complete.SetPage(1);
        ExpectControlsDrawn(complete, Show(complete, "game_complete_dialog_page2" + suffix));
    }
}

// The selector's panel in both languages: the unlocked episodes' buttons with
// their pictures, the arrow at the selected one, and the best scores printed
// in their columns.
TEST_F(MenuDialogsRenderTest, SelectorPanel) {
    ASSERT_TRUE(store.AddPlayer("ANN"));
    for (int e = 0; e < 3; ++e) store.UpdateEpisodeAvailability(0, e, 1);
    store.AddHiscore(0, 98765);
    scene_test::FakeTrophyRoom room;
    for (const int language : {0, 1}) {
        SelectLanguage(language);
        CSelectionDialog d(room, &store);
        d.Load(DialogNode("ArcadeDialog"));
        d.Refresh(true);
        const auto px = Show(d, language ? "selector_panel_german.png" : "selector_panel.png");
        ExpectControlsDrawn(d, px);
        // The arrow at the third episode, none at the first.
        const CBaseControl* arrow = d.FindControl("ID_MIS_ARROW_2");
        const int ax = static_cast<int>(arrow->GetX()), ay = static_cast<int>(arrow->GetY());
        EXPECT_GT(Count(px, ax, ay, ax + 44, ay + 48, IsGold), 200);
        const CBaseControl* none = d.FindControl("ID_MIS_ARROW_0");
        EXPECT_EQ(Count(px, static_cast<int>(none->GetX()), static_cast<int>(none->GetY()),
                        static_cast<int>(none->GetX()) + 44, static_cast<int>(none->GetY()) + 48, IsGold),
                  0);
        // The first row of scores: the number, the name and the score.
        const int y = d.GetFirstRowY();
        for (const char* column : {"ID_NUM", "ID_PLAYER", "ID_SCORE"}) {
            const int x = static_cast<int>(d.FindControl(column)->GetX());
            EXPECT_GT(Count(px, x, y, x + 40, y + d.GetRowHeight(), IsText), 20) << column;
        }
    }
    SelectLanguage(0);
}

// How far a skin's rim reaches in from each edge of its control. The border
// pieces are drawn at their texture size, so the rim ends at the last texture
// column (row), counted from the piece's outer edge, that holds any ink.
struct Rim {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Rim MeasureRim(const FrameSkin& skin) {
    std::string file = skin.texture;
    std::replace(file.begin(), file.end(), '\\', '/');
    const std::string path = std::string(VOVARO_DATA_DIR) + "/" + file;
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
    const auto inked = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] != 0; };
    // The depth of the ink in a piece, seen from its outer edge: `across` runs
    // from that edge inward, `along` over the piece's length.
    const auto depth = [&](const FramePiece& piece, bool vertical_edge, bool outer_is_far) {
        const int l = static_cast<int>(piece.tex_rect.left), t = static_cast<int>(piece.tex_rect.top);
        const int r = static_cast<int>(piece.tex_rect.right), b = static_cast<int>(piece.tex_rect.bottom);
        const int across = vertical_edge ? r - l : b - t, along = vertical_edge ? b - t : r - l;
        int deepest = 0;
        for (int i = 0; i < across; ++i) {
            const int at = outer_is_far ? (vertical_edge ? r : b) - 1 - i : (vertical_edge ? l : t) + i;
            for (int j = 0; j < along; ++j)
                if (vertical_edge ? inked(at, t + j) : inked(l + j, at)) deepest = i + 1;
        }
        return deepest;
    };
    return {depth(skin.left, true, false), depth(skin.top, false, false), depth(skin.right, true, true),
            depth(skin.bottom, false, true)};
}

// A pixel whose channels all change by less than this is not drawn: the linear
// filter leaves a fringe of 1 to 3 levels around the glyphs' outline that no
// one sees on the glass.
constexpr int kDrawnLevels = 8;
// Clear glass a caption keeps inside its rim (and from a button's picture): as
// wide as the captions' 2-pixel shadow, so the rim never reads as part of a
// letter's shadow and a rounding of the caption's half-pixel centre does not
// close the gap.
constexpr int kCaptionMargin = 2;
// How much the clear glass left and right of a caption's letters may differ:
// one pixel for the parity of the glass's width less the letters', and one on
// each side for an edge column that the linear filter draws at part strength
// (a caption's centre falls on half pixels), which the level threshold counts
// or not. The letters' middle then lies within 1.5 pixels of the glass's
// middle, which no one sees; the font's centring alone, which counts the
// spacing after the last letter, leaves differences of 3 to 5.
constexpr int kCentring = 3;

// Pixels a drawing covers, inclusive.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    std::string Span() const {
        return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) + ".." +
               std::to_string(bottom);
    }
};

class CaptionFitTest : public MenuDialogsRenderTest {
protected:
    // The pixels that changed between two frames; with `lighter`, only those
    // that grew lighter (a white caption's letters, not their dark outline
    // and shadow).
    Box Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, bool lighter = false) const {
        Box box;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint32_t a = At(before, x, y), c = At(after, x, y);
                const bool drawn =
                    lighter ? (R(c) + G(c) + B(c)) - (R(a) + G(a) + B(a)) >= 3 * kDrawnLevels
                            : std::max({std::abs(R(a) - R(c)), std::abs(G(a) - G(c)), std::abs(B(a) - B(c))}) >=
                                  kDrawnLevels;
                if (!drawn) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }
    // What `draw` adds to the frame that `under` draws, and where it lightens it.
    std::pair<Box, Box> Added(const std::function<void()>& under, const std::function<void()>& draw) {
        Frame(under, kBackground);
        const auto before = ReadBack();
        Frame([&] { under(); draw(); }, kBackground);
        const auto after = ReadBack();
        return {Changed(before, after), Changed(before, after, true)};
    }
    // The right edge of the dialog's images that lie on a button, by their
    // rectangles (a tool's slot: the icons in it vary); -1 when none does.
    static int ImagesRight(const CBaseDialog& d, const CMenuButton& button) {
        int right = -1;
        for (size_t i = 0; i < d.GetControlCount(); ++i) {
            const CBaseControl* image = dynamic_cast<const CMenuImage*>(d.GetControl(i));
            if (image && image->GetX() >= button.GetX() && image->GetY() >= button.GetY() &&
                image->GetX() + image->GetWidth() <= button.GetX() + button.GetWidth() &&
                image->GetY() + image->GetHeight() <= button.GetY() + button.GetHeight())
                right = std::max(right, static_cast<int>(image->GetX() + image->GetWidth()) - 1);
        }
        return right;
    }
    // The caption of a button (already drawn once, so its caption is laid out)
    // over its frame and glyph: what it adds, its outline, descenders and
    // shadow included, keeps the margin from the rim's inner edge and from the
    // pictures on its left (the glyph as drawn, images up to `images_right`),
    // and its letters (the pixels it lightens: not the dark outline, nor the
    // shadow that falls to one side) stand in the middle of the glass between.
    void ExpectCaptionFits(CMenuButton& button, int images_right = -1) {
        const auto frame = [&] { button.GetFrameRenderer()->Render(); };
        const auto glyph = [&] {
            if (button.HasGlyph()) button.GetCurrentGlyph()->Render();
        };
        const auto pictured = [&] { frame(); glyph(); };
        const Box picture = Added(frame, glyph).first;
        const auto [caption, letters] = Added(pictured, [&] { button.GetCaptionText().Render(); });
        const Rim rim = MeasureRim(button.GetKind().skin);
        ASSERT_GT(rim.left, 0);
        ASSERT_FALSE(caption.Empty()) << button.GetCaption();
        const int l = static_cast<int>(button.GetX()), t = static_cast<int>(button.GetY());
        const int r = l + static_cast<int>(button.GetWidth()) - 1, b = t + static_cast<int>(button.GetHeight()) - 1;
        // The first and last clear pixels inside the rim, right of the pictures.
        const Box room {std::max({l + rim.left, picture.right + 1, images_right + 1}), t + rim.top, r - rim.right,
                        b - rim.bottom};
        const std::string where = "caption drawn over " + caption.Span() + ", letters over " + letters.Span() +
                                  "; clear inside the rim: " + room.Span();
        const std::pair<const char*, int> gaps[] = {{"left", caption.left - room.left},
                                                    {"top", caption.top - room.top},
                                                    {"right", room.right - caption.right},
                                                    {"bottom", room.bottom - caption.bottom}};
        for (const auto& [side, gap] : gaps)
            EXPECT_GE(gap, kCaptionMargin) << button.GetCaption() << ": " << side << " gap; " << where;
        EXPECT_LE(std::abs((letters.left - room.left) - (room.right - letters.right)), kCentring)
            << button.GetCaption() << ": off-centre; " << where;
        ++checked;
    }
    // A check box's caption stands right of its box (left-aligned, so there is
    // no middle to keep): it keeps the margin from the box, ends inside the
    // control (the part that takes the click) and inside the glass of the
    // panel around it.
    void ExpectCheckBoxCaptionFits(const CMenuCheckBox& check, const Box& glass) {
        C2DObject* box_sprite = check.GetBox();
        ASSERT_NE(box_sprite, nullptr);
        const Box box = Added([] {}, [&] { box_sprite->Render(); }).first;
        const CVector2 at = check.GetCaptionPosition();
        const Box caption = Added([&] { box_sprite->Render(); },
                                  [&] { CFontKeeper::Instance().PrintLabel(at.x, at.y, check.GetCaption()); }).first;
        ASSERT_FALSE(caption.Empty()) << check.GetCaption();
        const int right = std::min(static_cast<int>(check.GetX() + check.GetWidth()) - 1, glass.right);
        const std::string where = "caption drawn over " + caption.Span() + ", the box over " + box.Span() +
                                  ", the glass " + glass.Span();
        EXPECT_GE(caption.left - box.right - 1, kCaptionMargin) << check.GetCaption() << ": " << where;
        EXPECT_GE(right - caption.right, kCaptionMargin) << check.GetCaption() << ": " << where;
        EXPECT_GE(caption.top - glass.top, kCaptionMargin) << check.GetCaption() << ": " << where;
        EXPECT_GE(glass.bottom - caption.bottom, kCaptionMargin) << check.GetCaption() << ": " << where;
        ++checked;
    }
    int checked = 0;
};

// Every dialog and panel of the data files that holds controls: the menu's,
// the selector's and the game scene's dialogs, the hint bubbles and the
// trophy room.
struct DialogSource {
    const char* file;
    const char* nodes;
};
constexpr DialogSource kDialogSources[] = {{"Settings\\Dialogs.xml", "//Dialogs/*"},
                                           {"Settings\\Hints.xml", "//Hints/Hint"},
                                           {"Settings\\Artefact.xml", "//Base/TrophyRoom"}};

// The glass inside the rim of the panel that a control lies on (the whole screen when none).
Box PanelGlass(const CBaseDialog& d, const CBaseControl& c) {
    Box glass {0, 0, 799, 599};
    for (size_t i = 0; i < d.GetControlCount(); ++i) {
        const auto* panel = dynamic_cast<const CMenuPanel*>(d.GetControl(i));
        if (!panel || c.GetX() < panel->GetX() || c.GetY() < panel->GetY() ||
            c.GetX() + c.GetWidth() > panel->GetX() + panel->GetWidth() ||
            c.GetY() + c.GetHeight() > panel->GetY() + panel->GetHeight())
            continue;
        const CFloatRect inner = panel->GetInnerRect();
        glass = {static_cast<int>(inner.left), static_cast<int>(inner.top), static_cast<int>(inner.right) - 1,
                 static_cast<int>(inner.bottom) - 1};
    }
    return glass;
}

// The captions of every button (the selector's episode names beside their
// pictures, the tool names beside their icons), every page tab and every check
// box of every dialog, in every shipped language: the German texts are the
// longer ones, and the tab labels have descenders. Buttons that only some
// states show are drawn too.
TEST_F(CaptionFitTest, EveryButtonTabAndCheckBoxCaptionKeepsClearOfItsRimInEveryLanguage) {
    CXMLFile languages("Settings\\Languages.xml");
    const int language_count = languages.SelectNodes("//Languages/Language").GetLength();
    ASSERT_EQ(language_count, CFontKeeper::Instance().GetLanguageCount());
    for (int language = 0; language < language_count; ++language) {
        SelectLanguage(language);
        SCOPED_TRACE(CFontKeeper::Instance().GetLanguageName(language));
        for (const DialogSource& source : kDialogSources) {
            CXMLFile file(source.file);
            const CXMLNodeList nodes = file.SelectNodes(source.nodes);
            ASSERT_GT(nodes.GetLength(), 0) << source.file;
            for (int n = 0; n < nodes.GetLength(); ++n) {
                const CXMLNode node = nodes.GetItem(n);
                SCOPED_TRACE(std::string(source.file) + " " + node.GetName() + " " + node.GetAttribute("id", ""));
                CBaseDialog d;
                d.Load(node);
                for (size_t i = 0; i < d.GetControlCount(); ++i) d.GetControl(i)->SetVisible(true);
                Frame([&] { d.Draw(true); }, kBackground);
                for (size_t i = 0; i < d.GetControlCount(); ++i) {
                    CBaseControl* c = d.GetControl(i);
                    SCOPED_TRACE(c->GetId());
                    if (auto* button = dynamic_cast<CMenuButton*>(c); button && button->HasCaption()) {
                        ExpectCaptionFits(*button, ImagesRight(d, *button));
                    } else if (auto* pages = dynamic_cast<CMenuPageControl*>(c)) {
                        for (uint32_t p = 0; p < pages->GetPageCount(); ++p)
                            if (CMenuButton* tab = pages->GetPageAt(p).button.get())
                                ExpectCaptionFits(*tab);
                    } else if (auto* check = dynamic_cast<CMenuCheckBox*>(c)) {
                        ExpectCheckBoxCaptionFits(*check, PanelGlass(d, *check));
                    }
                }
            }
        }
    }
    // Some 70 captions a language: a walk that finds none checks nothing.
    EXPECT_GT(checked, 60 * language_count);
}

// Every text of the help and credits pages, in every shipped language, stays
// inside its page and clear of the page's pictures, of the other texts and of
// the tabs: each drawn alone, its outline and shadow included.
TEST_F(CaptionFitTest, HelpAndCreditsTextsFitTheirPagesInEveryLanguage) {
    for (int language = 0; language < CFontKeeper::Instance().GetLanguageCount(); ++language) {
        SelectLanguage(language);
        SCOPED_TRACE(CFontKeeper::Instance().GetLanguageName(language));
        for (const char* node : {"HelpDialog", "CreditsDialog"}) {
            CBaseDialog d;
            d.Load(DialogNode(node));
            auto* pages = Control<CMenuPageControl>(d, "ID_PAGES");
            ASSERT_NE(pages, nullptr);
            Frame([&] { d.Draw(true); }, kBackground);
            const Box page_area {static_cast<int>(pages->GetX()), static_cast<int>(pages->GetY()),
                                 static_cast<int>(pages->GetX() + pages->GetWidth()) - 1,
                                 static_cast<int>(pages->GetY() + pages->GetHeight()) - 1};
            std::vector<std::pair<std::string, Box>> tabs;
            for (uint32_t p = 0; p < pages->GetPageCount(); ++p) {
                CMenuButton& tab = *pages->GetPageAt(p).button;
                tabs.emplace_back("tab " + tab.GetCaption(), Added([] {}, [&] { tab.Draw(true); }).first);
            }
            for (uint32_t p = 0; p < pages->GetPageCount(); ++p) {
                SCOPED_TRACE(std::string(node) + " page " + std::to_string(p));
                CBaseDialog& page = *pages->GetPageAt(p).dialog;
                std::vector<std::pair<std::string, Box>> drawn = tabs;
                for (size_t i = 0; i < page.GetControlCount(); ++i) {
                    CBaseControl* c = page.GetControl(i);
                    drawn.emplace_back(c->GetId(), Added([] {}, [&] { c->Draw(true); }).first);
                }
                for (size_t i = tabs.size(); i < drawn.size(); ++i) {
                    const auto& [id, box] = drawn[i];
                    ASSERT_FALSE(box.Empty()) << id;
                    EXPECT_TRUE(box.left >= page_area.left && box.right <= page_area.right &&
                                box.top >= page_area.top && box.bottom <= page_area.bottom)
                        << id << " drawn over " << box.Span() << "; the page: " << page_area.Span();
                    for (size_t j = 0; j < i; ++j) {
                        const auto& [other_id, other] = drawn[j];
                        const bool apart = box.right < other.left || other.right < box.left ||
                                           box.bottom < other.top || other.bottom < box.top;
                        EXPECT_TRUE(apart) << id << " (" << box.Span() << ") runs into " << other_id << " ("
                                           << other.Span() << ")";
                    }
                }
            }
        }
    }
}

// The confirmations' words, each wording in every shipped language, stay on
// the glass of their panel and clear of its title and its buttons (drawn
// alone, their outline and shadow included).
TEST_F(CaptionFitTest, TheConfirmationsWordsStayOnTheirPanelClearOfTitleAndButtons) {
    struct Question {
        const char* node;
        std::vector<const char*> wordings;
    };
    const Question questions[] = {{"NewGameConfirmation", {"NewGame_Text", "NewGame_Text_Locks"}},
                                  {"ProfileDeleteConfirmationDialog", {"DeletePlayer_Text"}}};
    for (int language = 0; language < CFontKeeper::Instance().GetLanguageCount(); ++language) {
        SelectLanguage(language);
        SCOPED_TRACE(CFontKeeper::Instance().GetLanguageName(language));
        for (const Question& q : questions) {
            CBaseDialog d;
            d.Load(DialogNode(q.node));
            Frame([&] { d.Draw(true); }, kBackground);
            auto* text = Control<CMenuLabel>(d, "ID_TEXT");
            ASSERT_NE(text, nullptr) << q.node;
            CBaseControl* title = d.FindControl("ID_TITLE");
            const Box glass = PanelGlass(d, *text);
            const Box title_box = Added([] {}, [&] { title->Draw(true); }).first;
            for (const char* wording : q.wordings) {
                SCOPED_TRACE(std::string(q.node) + " " + wording);
                text->SetCaption(wording);
                const Box box = Added([] {}, [&] { text->Draw(true); }).first;
                ASSERT_FALSE(box.Empty());
                EXPECT_TRUE(box.left - glass.left >= kCaptionMargin && glass.right - box.right >= kCaptionMargin &&
                            box.top - glass.top >= kCaptionMargin && glass.bottom - box.bottom >= kCaptionMargin)
                    << "drawn over " << box.Span() << "; the glass: " << glass.Span();
                EXPECT_GT(box.top, title_box.bottom)
                    << "drawn over " << box.Span() << "; the title over " << title_box.Span();
                for (const char* id : {"ID_YES", "ID_NO"}) {
                    const CBaseControl* button = d.FindControl(id);
                    EXPECT_LT(box.bottom + kCaptionMargin, static_cast<int>(button->GetY()))
                        << "drawn over " << box.Span() << "; " << id << " from y " << button->GetY();
                }
            }
        }
    }
    SelectLanguage(0);
}

// The shipped sequence on a fake clock: the studio card on black, then the
// title over its own colour, each at full alpha, and half faded in between.
TEST_F(MenuDialogsRenderTest, ShippedSplashScreens) {
    uint32_t now = 0;
    CSplashScreens s([&] { return now; });
    ASSERT_TRUE(s.IsActive());
    ASSERT_EQ(s.GetDescriptions().size(), 2u);
    const auto step = [&] { Frame([&] { s.Update(); }, s.GetBackColor()); };
    while (s.GetAlpha() < 128) step();
    auto px = ReadBack();
    const int half_gold = Count(px, 144, 172, 656, 428, IsGold);
    while (!s.IsHolding()) step();
    px = ReadBack();
    SavePng(px, "splash_studio.png");
    EXPECT_EQ(At(px, 5, 5), 0xFF000000u);
    EXPECT_GT(Count(px, 144, 172, 656, 428, IsGold), 1000);  // the ring and the name
    EXPECT_LT(half_gold, Count(px, 144, 172, 656, 428, IsGold) / 2);

    now += 100000;
    while (s.GetCurrent() == 0) step();
    EXPECT_EQ(s.GetBackColor(), 0xFF0B1633u);
    while (!s.IsHolding()) step();
    px = ReadBack();
    SavePng(px, "splash_title.png");
    EXPECT_GT(Count(px, 144, 230, 656, 340, IsGold), 4000);  // the title's letters
    now += 100000;
    while (s.IsActive()) step();
}

}  // namespace
