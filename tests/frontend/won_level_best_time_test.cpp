// A game stored while a won level's figures show, resumed through the real
// game scene and field: the level's time was stored when it was won, and the
// level timer the stored game brings back, damaged or not, never replaces it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "game_run_support.h"

namespace {

using menu_test::GameRunTest;

constexpr int32_t kEpisode = 0;
constexpr int32_t kLevel = 2;  // a level no seeded player holds a time of
constexpr int32_t kWonTime = 32058;

class WonLevelBestTimeTest : public GameRunTest {
protected:
    int32_t OwnTime() {
        int32_t time = -1;
        EXPECT_TRUE(g_profiles.GetPlayerLevelTime(player_, kEpisode, kLevel, time));
        return time;
    }
    std::string Holder() {
        int32_t id = -1;
        std::string name;
        if (g_profiles.GetBestLevelTime(kEpisode, kLevel, id)) g_profiles.GetPlayerNameById(name, id);
        return name;
    }
    void Resume(const std::string& text) { ResumeStoredGame(text, kEpisode, 0); }
};

TEST_F(WonLevelBestTimeTest, AGameResumedAtAWonLevelsFiguresStoresNoTimeAgain) {
    g_GameStartRequest.level = kLevel;
    StartApp();
    ASSERT_NO_FATAL_FAILURE(ReachStartedPlay());
    // The level is won by the debug key when its timer reads 32 058 ms.
    GameClock().Advance(static_cast<uint32_t>(kWonTime - field().GetLevelTime()));
    Press(plat::VK_F1 + 8);
    ASSERT_EQ(game().GetState(), gsNextLevel);
    ASSERT_EQ(game().StatisticsDialog().GetStatistics().time, kWonTime);
    ASSERT_EQ(OwnTime(), kWonTime);
    ASSERT_EQ(Holder(), "Tester");

    // The program ends while the figures show: the game is stored at them.
    app_->Exit();
    std::vector<uint8_t> data;
    ASSERT_TRUE(g_profiles.GetPlayerSuspendedGame(player_, data));
    const std::string stored(data.begin(), data.end());
    const std::string timer = "level_timer=\"" + std::to_string(kWonTime) + "\"";
    ASSERT_NE(stored.find(timer), std::string::npos) << stored;

    // Its own time and a damaged one resume at the figures; a time of 0 (or
    // one held to 0) is no level's end, so the board is refused and the level
    // starts afresh. Either way the time is not stored again.
    const struct {
        const char* value;
        bool at_figures;
    } rows[] = {{"32058", true}, {"5", true}, {"0", false}, {"-1", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        std::string text = stored;
        text.replace(text.find(timer), timer.size(), std::string("level_timer=\"") + row.value + "\"");
        ASSERT_NO_FATAL_FAILURE(Resume(text));
        ASSERT_EQ(game().GetLevelNumber(), kLevel);
        if (!row.at_figures) {
            EXPECT_NE(game().GetState(), gsNextLevel);
            EXPECT_EQ(OwnTime(), kWonTime);
            EXPECT_EQ(Holder(), "Tester");
            continue;
        }
        ASSERT_EQ(game().GetState(), gsNextLevel);
        Step();
        EXPECT_EQ(OwnTime(), kWonTime);
        EXPECT_EQ(Holder(), "Tester");
        const LevelStatistics shown = game().StatisticsDialog().GetStatistics();
        EXPECT_EQ(shown.best_time, kWonTime);
        EXPECT_EQ(shown.best_player, "Tester");
    }
}

}  // namespace
