// Labels laid out once per change or drawn by their owner; images that grey
// when disabled (also when loaded disabled) and report presses like buttons.
#include <gtest/gtest.h>

#include "graphics/textured_rects_list.h"
#include "gui/control_factory.h"
#include "gui/menu_image.h"
#include "gui/menu_label.h"
#include "gui_test_support.h"

using namespace gui_test;

namespace {

using Events = std::vector<std::string>;

// Controls are built through the factory with `events` as their handler, so each test reads what
// they raised from `events.events`.
class LabelImageTest : public GuiTest {
protected:
    template <typename T>
    std::unique_ptr<T> Make(const std::string& xml) {
        auto control = CreateControl(&events, Node(xml, "/Control"));
        // The created control is cast to T without a check, so T has to match the type attribute
        // in the xml.
        return std::unique_ptr<T>(static_cast<T*>(control.release()));
    }
    std::unique_ptr<CMenuImage> MakeImage(const std::string& extra = "") {
        return Make<CMenuImage>("<Control type='IMAGE' id='I' left='200' top='200' width='64' height='32' " + extra +
                                "><graphics texture='Textures\\GUI\\button.png' tex_rect='0 64 128 104'"
                                " width='5' height='5'/></Control>");
    }
    // One frame in which the control is drawn with Draw(false) and updated.
    void Run(CBaseControl& c) { Frame([&] { c.Draw(false); }); }
};

TEST_F(LabelImageTest, LabelLaysOutOncePerChange) {
    auto label = Make<CMenuLabel>("<Control type='LABEL' id='L' left='20' top='30' caption='Title_Options'/>");
    // Layout waits for a frame: a new label, or one whose caption just changed, reports not laid
    // out until Run.
    EXPECT_FALSE(label->IsLaidOut());
    Run(*label);
    EXPECT_TRUE(label->IsLaidOut());
    EXPECT_EQ(label->GetStaticText().GetAlias(), "Title_Options");
    EXPECT_EQ(label->GetStaticText().GetPosition(), CVector2(20, 30));

    label->SetCaption("Title_Pause");
    EXPECT_FALSE(label->IsLaidOut());
    // Moving the label before the next frame is picked up by the same relayout, so the text lands
    // at (40, 50).
    label->SetPosition(40, 50);
    Run(*label);
    EXPECT_EQ(label->GetStaticText().GetAlias(), "Title_Pause");
    EXPECT_EQ(label->GetStaticText().GetPosition(), CVector2(40, 50));

    // A caller that fetched the text keeps its own settings.
    label->SetCaption("Title_Help");
    CStaticText& text = label->GetStaticText();
    text.SetLabel("Stat_Score", CVector2(1, 2));
    // The relayout owed from SetCaption("Title_Help") leaves the fetched text alone, so its alias
    // stays Stat_Score.
    Run(*label);
    EXPECT_EQ(text.GetAlias(), "Stat_Score");
}

TEST_F(LabelImageTest, OwnerDrawnLabel) {
    auto label = Make<CMenuLabel>("<Control type='LABEL' id='L' left='20.7' top='30' caption='Btn_Ok'/>");
    label->SetOwnerDraw(true);
    Run(*label);
    // The owner-draw event gives the left of 20.7 as 20, followed by the caption alias and the id.
    EXPECT_EQ(events.events, (Events {"draw 0 20,30 Btn_Ok L"}));
}

TEST_F(LabelImageTest, ImageGreysWhenDisabled) {
    auto image = MakeImage();
    ASSERT_NE(image->GetImage(), nullptr);
    EXPECT_EQ(image->GetImage()->GetWidth(), 64);  // the control's size, not the description's
    EXPECT_FALSE(image->IsGreyed());
    CTexture* colour = image->GetImage()->GetRenderer()->GetTexture();
    // Until the image is disabled, the disabled image shares the colour texture; the grey copy is
    // made on the first disable.
    EXPECT_EQ(image->GetDisabledImage()->GetRenderer()->GetTexture(), colour);
    image->SetEnabled(false);
    EXPECT_TRUE(image->IsGreyed());
    CTexture* grey = image->GetDisabledImage()->GetRenderer()->GetTexture();
    EXPECT_NE(grey, colour);
    image->SetEnabled(true);
    image->SetEnabled(false);
    EXPECT_EQ(image->GetDisabledImage()->GetRenderer()->GetTexture(), grey);  // the grey copy is reused

    // Loaded disabled: greyed once its sprites exist.
    auto off = MakeImage("enabled='0' angle='30' rotate_pt_x='4'");
    EXPECT_TRUE(off->IsGreyed());
    EXPECT_NE(off->GetDisabledImage()->GetRenderer()->GetTexture(), off->GetImage()->GetRenderer()->GetTexture());
    EXPECT_FLOAT_EQ(off->GetImage()->GetAngle(), 30);

    // Without a graphics node no sprite exists, and a frame of this disabled image still runs.
    auto bare = Make<CMenuImage>("<Control type='IMAGE' width='10' height='10' enabled='0'/>");
    EXPECT_EQ(bare->GetImage(), nullptr);
    Run(*bare);
}

TEST_F(LabelImageTest, ImageReportsPressesLikeAButton) {
    auto image = MakeImage();
    // (230, 215) lies inside the image's 64x32 box from (200, 200).
    MoveTo(230, 215);
    Run(*image);
    Button(true);
    Run(*image);
    Button(false);
    Run(*image);
    // A press and a release over the image in separate frames give enter, down, up and click, as a
    // button would.
    EXPECT_EQ(events.events, (Events {"enter I", "down I", "up I", "click I"}));

    events.Clear();
    Button(true);
    Run(*image);
    // Leaving while the button is held raises leave, and the later release gives neither up nor
    // click.
    MoveTo(10, 10);
    Run(*image);
    Button(false);
    Run(*image);
    EXPECT_EQ(events.events, (Events {"down I", "leave I"}));

    // Pressed outside and slid in: no press, since it did not start on the image.
    events.Clear();
    Button(true);
    Run(*image);
    MoveTo(230, 215);
    Run(*image);
    Button(false);
    Run(*image);
    EXPECT_EQ(events.events, (Events {"enter I"}));
    // Moving the control moves its sprite with it.
    image->SetPosition(300, 300);
    EXPECT_EQ(image->GetImage()->GetLeft(), 300);
}

}  // namespace
