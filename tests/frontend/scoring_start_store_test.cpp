// A game stored while its level starts resumes as a new start of the level,
// which makes the start's points again: stored with the total the level
// started with, the start's points counted once. The real application over
// a data tree whose second level (tests/frontend/levels) is built so that
// its start makes a line whatever kinds the start plans; the first level is
// the shipped one, won by F9, so the second starts from a total its figures
// raised.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "game/game_state_desc.h"
#include "game_run_support.h"
#include "test_temp.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 5151;

// The shipped data with the test's episode in place of the shipped levels:
// its first level the shipped first level, its second the scoring start.
fs::path MakeTree() {
    const fs::path data = test_temp::ProcessDir() / "scoring_start" / "data";
    fs::remove_all(data.parent_path());
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(VOVARO_DATA_DIR))
        if (entry.path().filename() != "Levels") fs::create_symlink(entry.path(), data / entry.path().filename());
    fs::copy(fs::path(VOVARO_SOURCE_DIR) / "tests" / "frontend" / "levels", data / "Levels", fs::copy_options::recursive);
    fs::create_symlink(fs::path(VOVARO_DATA_DIR) / "Levels" / "Episode_0" / "Level_0.xml",
                       data / "Levels" / "Episode_0" / "Level_0.xml");
    return data;
}

// What a stored game says of the total and of its level.
struct StoredFigures {
    int32_t score = -1, lives = -1;
    int level_is_starting = -1, level_score = -1;
};

StoredFigures Read(const std::vector<uint8_t>& text) {
    StoredFigures figures;
    GameStateDesc desc;
    EXPECT_TRUE(PARSERS::ParseGameState(text, desc));
    figures.score = desc.score;
    figures.lives = desc.lives;
    CXMLFile xml;
    xml.Parse(text);
    const CXMLNode field = xml.SelectSingleNode("//Suspended/GameField");
    figures.level_is_starting = field.GetAttributeInt("level_is_starting", -1);
    figures.level_score = field.GetAttributeInt("level_score", -1);
    return figures;
}

class ScoringStartStoreTest : public menu_test::GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        if (HasFatalFailure()) return;
        static const fs::path data = MakeTree();
        fs::current_path(data);
    }
    void TearDown() override {
        GameRunTest::TearDown();
        fs::current_path(VOVARO_DATA_DIR);
    }

    // The program ends; its stored game.
    std::vector<uint8_t> ExitAndRead() {
        app_->Exit();
        std::vector<uint8_t> text;
        EXPECT_TRUE(g_profiles.GetPlayerSuspendedGame(player_, text));
        return text;
    }
};

TEST_F(ScoringStartStoreTest, AGameStoredWhileItsLevelStartsHoldsTheTotalTheLevelStartedWith) {
    // The first level won by F9: its time bonus raises the total the second starts with.
    ASSERT_NO_FATAL_FAILURE(NewRun(0, 0, kSeed));
    ASSERT_NO_FATAL_FAILURE(ReachStartedPlay());
    Press(plat::VK_F1 + 8);
    ASSERT_EQ(game().GetState(), gsNextLevel);
    ASSERT_TRUE(ContinueToLevel(1));
    ASSERT_TRUE(field().IsLevelStarting());
    const int32_t started_with = game().GetScore();
    const int32_t lives = game().GetLives();
    ASSERT_GT(started_with, 0);

    // The start makes its line (its time runs on the game's clock, as the
    // main loop gives it), and the program ends before the start is over.
    ASSERT_TRUE(StepUntil(
        [&] {
            GameClock().Advance(g_FramePeriod);
            return game().GetScore() > started_with || !field().IsLevelStarting();
        },
        3000));
    ASSERT_TRUE(field().IsLevelStarting()) << "the start was over before it scored";
    const int32_t first_start = game().GetScore() - started_with;
    const StoredFigures left = Read(ExitAndRead());
    EXPECT_EQ(left.level_is_starting, 1);
    EXPECT_EQ(left.score, started_with) << "the start's " << first_start << " points were stored";
    EXPECT_EQ(left.lives, lives);
    EXPECT_EQ(left.level_score, 0);

    // Play, Continue: the level starts afresh from that total, and its start
    // scores once more; the total holds this start's points alone.
    ASSERT_NO_FATAL_FAILURE(NewRun(0, 1, kSeed));
    ASSERT_EQ(game().GetLevelNumber(), 1);
    ASSERT_TRUE(field().IsLevelStarting());
    EXPECT_EQ(game().GetScore(), started_with);
    ASSERT_TRUE(StepUntil(
        [&] {
            GameClock().Advance(g_FramePeriod);
            return !field().IsLevelStarting();
        },
        3000));
    const int32_t second_start = game().GetScore() - started_with;
    EXPECT_GT(second_start, 0);
    EXPECT_EQ(field().GetLevelStatistics().score, second_start);
    const StoredFigures resumed = Read(ExitAndRead());
    EXPECT_EQ(resumed.level_is_starting, 0);
    EXPECT_EQ(resumed.score, started_with + second_start)
        << "first start " << first_start << ", second start " << second_start;
    EXPECT_EQ(resumed.level_score, second_start);
}

}  // namespace
