// The saved game's one reader of whole numbers: what it takes as sound, what
// it holds, what it refuses, and the one line a damaged value leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_test_support.h"
#include "field/saved_figure.h"
#include "field_test_support.h"

namespace {

using field_test::XmlNode;

// NewLog gives the log text, and each check counts only what was written after a recorded offset.
class SavedFigureTest : public data_test::ScratchTest {
protected:
    // An element whose attribute `a` holds `text` (none for nullptr).
    static CXMLNode Element(const char* text) {
        // A null text gives an element with no attribute, which the readers report as kMissing.
        return XmlNode(text ? "<E a=\"" + std::string(text) + "\"/>" : std::string("<E/>"));
    }
    // The lines naming the attribute since `from`.
    int Lines(size_t from) const { return data_test::CountOf(NewLog().substr(from), "the owner's a "); }
};

// HoldSavedInt clamps a number outside the range (-1 gives 0, 101 or any larger number gives 100,
// a huge negative gives 0) and keeps 7 for anything that is not a plain decimal. ReadSavedInt
// keeps 7 for any damage. Blanks around the digits are accepted.
TEST_F(SavedFigureTest, ACountIsHeldAndAPlacingValueRefusedEachWithOneLine) {
    struct Case {
        const char* text;  // nullptr: no attribute
        SavedRead read;
        int held;     // HoldSavedInt over 0..100 from 7
        int refused;  // ReadSavedInt over 0..100 from 7
    };
    const Case cases[] = {
        {nullptr, SavedRead::kMissing, 7, 7},
        {"0", SavedRead::kSound, 0, 0},
        {"100", SavedRead::kSound, 100, 100},
        {" 42 ", SavedRead::kSound, 42, 42},
        {"-1", SavedRead::kDamaged, 0, 7},
        {"101", SavedRead::kDamaged, 100, 7},
        {"2147483647", SavedRead::kDamaged, 100, 7},
        {"2147483648", SavedRead::kDamaged, 100, 7},
        {"99999999999", SavedRead::kDamaged, 100, 7},
        {"-99999999999999999999", SavedRead::kDamaged, 0, 7},
        {"abc", SavedRead::kDamaged, 7, 7},
        {"", SavedRead::kDamaged, 7, 7},
        {"12abc", SavedRead::kDamaged, 7, 7},
        {"0x10", SavedRead::kDamaged, 7, 7},
        {"1e3", SavedRead::kDamaged, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        const CXMLNode element = Element(c.text);
        // A damaged value writes exactly one line that names the attribute; a sound or missing one
        // writes none.
        const int lines = c.read == SavedRead::kDamaged ? 1 : 0;
        size_t from = NewLog().size();
        int value = 7;
        EXPECT_EQ(HoldSavedInt(element, "owner", "a", 0, 100, value), c.read);
        EXPECT_EQ(value, c.held);
        EXPECT_EQ(Lines(from), lines) << NewLog().substr(from);
        if (lines) {
            // The hold's line names the value it used, for example "100 is used." for "101".
            EXPECT_NE(NewLog().find(std::to_string(c.held) + " is used."), std::string::npos);
        }

        from = NewLog().size();
        value = 7;
        EXPECT_EQ(ReadSavedInt(element, "owner", "a", 0, 100, value, "it is refused"), c.read);
        EXPECT_EQ(value, c.refused);
        EXPECT_EQ(Lines(from), lines) << NewLog().substr(from);

        // A value without which its element means nothing: missing is damage too.
        from = NewLog().size();
        value = 7;
        // With the attribute missing, the required reader reports damage, but the value stays 7
        // just as in the refused column.
        const SavedRead required = c.text ? c.read : SavedRead::kDamaged;
        EXPECT_EQ(ReadRequiredSavedInt(element, "owner", "a", 0, 100, value, "it is refused"), required);
        EXPECT_EQ(value, c.refused);
        // The line ends with the caller's consequence text, so it is counted by that text.
        EXPECT_EQ(data_test::CountOf(NewLog().substr(from), "it is refused."), required == SavedRead::kDamaged ? 1 : 0);
    }
    // The figures' reader keeps its own: not a number is 0, a missing one its default.
    EXPECT_EQ(ReadSavedFigure(Element("abc"), "owner", "a", 100, -1), 0);
    EXPECT_EQ(ReadSavedFigure(Element(nullptr), "owner", "a", 100, -1), -1);
    EXPECT_NE(NewLog().find("Error: the owner's a \"abc\" is not a number; 0 is used."), std::string::npos);
}

// Only "1" reads as a sound flag and sets it. Each listed text is damage, leaves the flag false
// and writes one line.
TEST_F(SavedFigureTest, AFlagIsOnlyZeroOrOneAndAListOnlyWholeNumbers) {
    for (const char* text : {"-1", "2", "2147483647", "abc", "", "true"}) {
        SCOPED_TRACE(text);
        bool flag = false;
        const size_t from = NewLog().size();
        EXPECT_EQ(ReadSavedBool(Element(text), "owner", "a", flag, "it stays off"), SavedRead::kDamaged);
        EXPECT_FALSE(flag);
        EXPECT_EQ(Lines(from), 1);
    }
    bool flag = false;
    EXPECT_EQ(ReadSavedBool(Element("1"), "owner", "a", flag, "it stays off"), SavedRead::kSound);
    EXPECT_TRUE(flag);

    std::vector<int> list {9};
    // Commas, blanks or both separate the items, and a sound read replaces the earlier contents
    // {9}.
    EXPECT_EQ(ReadSavedIntList(Element("3, 7  -2"), "owner", "a", list, "it is refused"), SavedRead::kSound);
    EXPECT_EQ(list, (std::vector<int> {3, 7, -2}));
    // One bad item, or one outside int, damages the whole list: the list keeps {9} and one line is
    // written.
    for (const char* text : {"3, x", "3, 2147483648", "4 0x2"}) {
        SCOPED_TRACE(text);
        list = {9};
        const size_t from = NewLog().size();
        EXPECT_EQ(ReadSavedIntList(Element(text), "owner", "a", list, "it is refused"), SavedRead::kDamaged);
        EXPECT_EQ(list, std::vector<int> {9});
        EXPECT_EQ(Lines(from), 1) << NewLog().substr(from);
    }
}

}  // namespace
