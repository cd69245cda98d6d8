// A level won in the real game scene goes into the player's record the moment
// it is won, whole: the level's time, the game's entry in the best scores and
// the stored game at the won figures, read as the next run of the program
// would read them (a connection of its own), before any leave. A store that
// fails in the middle leaves none of the three, and the game goes on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "engine/user_folder.h"
#include "game/game_state_desc.h"
#include "game_run_support.h"
#include "profiles/database.h"
#include "profiles/statement.h"

namespace {

using menu_test::GameRunTest;

constexpr int32_t kEpisode = 0;
constexpr int32_t kLevel = 2;  // a level no seeded player holds a time of
constexpr int32_t kWonTime = 32058;

// What a fresh process finds of the player's records in profile.db.
struct Record {
    int32_t time = 0;               // the player's time at the level, 0 for none
    std::vector<int32_t> scores;    // the player's entries in the best scores
    std::string stored_game;        // empty when no game is suspended
};

class WonLevelStoreTest : public GameRunTest {
protected:
    Record ReadRecord() {
        db::database db;
        db.open(UserFolderPath("all") + "profile.db");
        const int32_t id = g_profiles.Players()[player_].id;
        Record record;
        db::statement st;
        db.query("select time from levelData where playerID=? and episodeID=? and id=?", st,
                 {std::int64_t{id}, std::int64_t{kEpisode}, std::int64_t{kLevel}});
        if (!st.empty()) record.time = st.get_int("time");
        db.query("select score from hiscoresData where playerID=? order by id", st, {std::int64_t{id}});
        for (; !st.empty(); st.step()) record.scores.push_back(st.get_int("score"));
        db.query("select suspended, level_data from playerData where id=?", st, {std::int64_t{id}});
        if (!st.empty() && st.get_int("suspended") != 0) record.stored_game = st.get_text("level_data");
        return record;
    }
    // Won by the debug key when the level's timer reads kWonTime.
    void WinTheLevel() {
        GameClock().Advance(static_cast<uint32_t>(kWonTime - field().GetLevelTime()));
        Press(plat::VK_F1 + 8);
        ASSERT_EQ(game().GetState(), gsNextLevel);
    }
};

TEST_F(WonLevelStoreTest, TheLevelsTimeTheRaisedScoreAndTheGameAtItsFiguresAreStoredAsItIsWon) {
    g_GameStartRequest.level = kLevel;
    StartApp();
    ASSERT_NO_FATAL_FAILURE(ReachStartedPlay());
    ASSERT_NO_FATAL_FAILURE(WinTheLevel());
    const int32_t won_score = game().GetScore();
    ASSERT_GT(won_score, 0) << "a time bonus was paid";

    // Before any leave: the program could be killed now.
    const Record record = ReadRecord();
    EXPECT_EQ(record.time, kWonTime);
    EXPECT_EQ(record.scores, std::vector<int32_t>{won_score});
    GameStateDesc stored;
    ASSERT_TRUE(PARSERS::ParseGameState(std::vector<uint8_t>(record.stored_game.begin(), record.stored_game.end()), stored));
    EXPECT_EQ(stored.level, kLevel);
    EXPECT_EQ(stored.score, won_score);
    EXPECT_TRUE(stored.level_won) << record.stored_game;
    EXPECT_EQ(stored.hiscore_id, game().GetHiscoreEntry());

    // The next run resumes at the figures, with the score they show.
    ASSERT_NO_FATAL_FAILURE(ResumeStoredGame(record.stored_game, kEpisode, 0));
    EXPECT_EQ(game().GetLevelNumber(), kLevel);
    EXPECT_EQ(game().GetState(), gsNextLevel);
    EXPECT_EQ(game().GetScore(), won_score);
    EXPECT_EQ(ReadRecord().scores, std::vector<int32_t>{won_score}) << "one entry for the one game";
}

// A trigger refuses one of the three writes; the other two are taken back.
struct RefusedWrite {
    const char* name;
    const char* trigger;
};

void PrintTo(const RefusedWrite& write, std::ostream* out) { *out << write.name; }

class WonLevelStoreRefusedTest : public WonLevelStoreTest, public testing::WithParamInterface<RefusedWrite> {};

TEST_P(WonLevelStoreRefusedTest, AStoreThatFailsAtAnyOfItsWritesLeavesNoneOfThem) {
    g_GameStartRequest.level = kLevel;
    StartApp();
    ASSERT_NO_FATAL_FAILURE(ReachStartedPlay());
    const Record before = ReadRecord();
    ASSERT_EQ(before.stored_game.find("level_won"), std::string::npos) << "stored as the level started";
    g_profiles.Database().execute(std::string("create trigger refuse ") + GetParam().trigger +
                                  " begin select raise(abort, 'refused'); end");
    ASSERT_NO_FATAL_FAILURE(WinTheLevel());

    // The game goes on at its figures.
    EXPECT_TRUE(game().IsSnapshotValid());
    const Record after = ReadRecord();
    EXPECT_EQ(after.time, 0);
    EXPECT_TRUE(after.scores.empty());
    EXPECT_EQ(after.stored_game, before.stored_game);
    EXPECT_NE(NewLog().find("Error: the won level (episode 0, level 2) is not stored"), std::string::npos);

    // With the store sound again, the player's leave stores the figures.
    g_profiles.Database().execute("drop trigger refuse");
    app_->Exit();
    EXPECT_NE(ReadRecord().stored_game.find("level_won=\"1\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Writes, WonLevelStoreRefusedTest,
                         testing::Values(RefusedWrite{"Time", "before insert on levelData"},
                                         RefusedWrite{"BestScore", "before insert on hiscoresData"},
                                         RefusedWrite{"StoredGame", "before update on playerData"}),
                         [](const testing::TestParamInfo<RefusedWrite>& info) { return std::string(info.param.name); });

}  // namespace
