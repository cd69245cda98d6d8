// Cutting a name to its box, on the font tests' font of known widths: "A" is
// 10 pixels wide, a space and the ellipsis (which the font lacks) 5, as its
// stand-in "$".
#include "graphics/fit_name.h"

#include <gtest/gtest.h>

#include "graphics/font_test_support.h"
#include "graphics/static_text.h"

namespace {

class FitNameTest : public font_test::KeeperTest {
protected:
    void SetUp() override {
        KeeperTest::SetUp();
        WriteTestLanguages();
        CFontKeeper::Instance().SelectLanguage(0);
    }
};

TEST_F(FitNameTest, KeepsTheLongestCutThatFitsWithNoSpaceBeforeTheEllipsis) {
    struct Case {
        const char* name;
        float left, right;
        const char* shown;
    };
    const Case cases[] = {
        {"AAAA AAAA", 0, 85, "AAAA AAAA"},  // 85 pixels: whole, to the pixel
        {"AAAA AAAA", 0, 84, "AAAA AAA\x85"},
        {"AAAA AAAA", 0, 60, "AAAA A\x85"},
        {"AAAA AAAA", 0, 50, "AAAA\x85"},  // "AAAA \x85" would fit too: the space goes
        {"AAAA", 0, 3, "\x85"},            // nothing fits: the ellipsis alone
        {"AAAA", 1, 100, "\x85"},          // the box's left bounds it as well
        {"", 0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.right));
        CStaticText text;
        text.SetLabel("name", CVector2(0, 0));
        FitName(text, NameSlot::kFirst, c.name, c.left, c.right);
        EXPECT_EQ(text.GetArgA().GetString(), c.shown);
    }
}

}  // namespace
