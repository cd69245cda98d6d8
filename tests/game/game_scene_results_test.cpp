// The game scene's score, lives and time bonus, its episodes and levels, and
// the suspended game stored in the real profile store and resumed.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "stored/sealed_text.h"
#include "field/level_limits.h"
#include "game/game_state_desc.h"
#include "platform/virtual_keys.h"
#include "profiles/database.h"
#include "game_scene_test_support.h"

namespace game_test {
namespace {

using GameSceneResultsTest = GameSceneTest;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// The names of the files changed in the user folder while `action` runs, in
// the order of the folder's change notes.
std::vector<std::string> FolderChanges(const std::function<void()>& action) {
    std::vector<std::string> changed;
    const int notes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(notes, 0);
    if (notes < 0) return changed;
    EXPECT_GE(::inotify_add_watch(notes, UserFolderPath("all").c_str(), IN_MODIFY | IN_MOVED_TO), 0);
    action();
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = ::read(notes, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* note = reinterpret_cast<const inotify_event*>(p);
            if (note->len) changed.emplace_back(note->name);
            p += sizeof(inotify_event) + note->len;
        }
    ::close(notes);
    return changed;
}
// Each store of the game ends with its copy "serial.xml" moved into place.
long Stores(const std::vector<std::string>& changed) { return std::count(changed.begin(), changed.end(), "serial.xml"); }

// A stored game's text as the game seals it: these tests exercise what the
// game does with the text's contents.
std::vector<uint8_t> Bytes(const std::string& text) { return stored_test::SealedBytes(text); }
// The text of a saved game, without the closing zero byte the XML layer adds.
std::string Text(const std::vector<uint8_t>& data) {
    std::string text(data.begin(), data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

TEST_F(GameSceneResultsTest, ScoreGrantsALifeAtEveryMultipleAndNeverFallsBelowZero) {
    SetScoreForLife(10000);
    const struct {
        int32_t score, points, want_score, lives_gained, bonus_samples;
    } cases[] = {
        {9990, 20, 10010, 1, 1},     {9990, 20010, 30000, 3, 1}, {9990, 5, 9995, 0, 0},
        {100, -500, 0, 0, 0},        {0, 10000, 10000, 1, 1},    {25000, -20000, 5000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " + " << c.points);
        sounds->Reset();
        game->SetScore(c.score);
        game->SetLives(3);
        game->AddScore(c.points);
        EXPECT_EQ(game->GetScore(), c.want_score);
        EXPECT_EQ(game->GetLives(), 3 + c.lives_gained);
        EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), "bonus_life"), c.bonus_samples);
    }
    // A gain after the floor counts lives from 0.
    game->SetScore(0);
    game->SetLives(1);
    game->AddScore(-50);
    game->AddScore(10000);
    EXPECT_EQ(game->GetLives(), 2);
}

TEST_F(GameSceneResultsTest, ABonusLifeBlinksTheLivesFor150Frames) {
    SetScoreForLife(10000);
    Start(0, 0);
    ASSERT_EQ(game->GetFrameCounter(), 0u);
    game->AddScore(10000);
    std::vector<bool> blink;
    for (int i = 0; i < 160; ++i) {
        Frame([&] { game->Render(); });
        blink.push_back(game->IsLivesBlink());
    }
    EXPECT_TRUE(blink[0]);    // frame 0 always shows
    EXPECT_TRUE(blink[20]);   // 130 frames left: 130 % 50 = 30
    EXPECT_FALSE(blink[40]);  // 110 % 50 = 10
    EXPECT_TRUE(blink[155]);  // over
}

TEST_F(GameSceneResultsTest, NoBonusLivesWithoutAPositiveScoreForLife) {
    for (int step : {0, -100}) {
        SetScoreForLife(step);
        game->SetScore(5);
        game->SetLives(3);
        game->AddScore(100000);
        EXPECT_EQ(game->GetScore(), 100005);
        EXPECT_EQ(game->GetLives(), 3);
    }
}

TEST_F(GameSceneResultsTest, LosingLivesStopsAtZeroAndSoundsWhileOneIsLost) {
    game->SetLives(1);
    sounds->Reset();
    EXPECT_EQ(game->LoseLife(), 0);
    EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), "lives_down"), 1);
    sounds->Reset();
    EXPECT_EQ(game->LoseLife(), 0);
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_EQ(game->AddLife(), 1);
    EXPECT_EQ(sounds->played.back(), "lives_up");
}

TEST_F(GameSceneResultsTest, TheTimeBonusRewardsAWinUnderTheAceTime) {
    SetScoreForLife(100000000);
    const struct {
        int32_t episode, ace_s, time_ms, want_bonus;
    } cases[] = {
        {0, 120, 100000, 20200}, {9, 120, 100000, 2200}, {10, 120, 100000, 3800}, {0, 120, 120000, 0},
        {0, 120, 119999, 200},   {0, 120, 150000, 0},
        // The longest ace time in a late episode: (70 + 1) x 36 000 000 is
        // beyond 32 bits on the way, not in the result.
        {700, level_limits::kMaxAceTime, 0, 3646400},
        // No time the level can take earns a bonus.
        {0, 140, -2147483633, 0}, {0, 140, INT32_MIN, 0}, {0, 140, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode << " time " << c.time_ms);
        SetAceTime(c.ace_s);
        game->SetScore(1000);
        field->statistics.time = c.time_ms;
        field->statistics.score = 777;
        g_GameStartRequest.episode = c.episode;
        g_GameStartRequest.level = 3;
        // A continuing game at a level beyond the episode: the numbers are set, no level starts.
        game->Reset();
        LevelStatistics statistics;
        game->ComputeLevelStatistics(statistics);
        EXPECT_EQ(statistics.time_bonus, c.want_bonus);
        EXPECT_EQ(statistics.ace_time, c.ace_s * 1000);
        EXPECT_EQ(statistics.time, c.time_ms);
        EXPECT_EQ(statistics.score, 777);
        EXPECT_EQ(game->GetScore(), 1000 + c.want_bonus);
    }
}

TEST_F(GameSceneResultsTest, EpisodesAndLevelRecordsComeFromTheLevelsFiles) {
    EXPECT_EQ(game->GetEpisodeCount(), 2u);
    EpisodeDesc episode;
    ASSERT_TRUE(game->LoadEpisode(0, episode));
    ASSERT_EQ(episode.LevelsCount, 2u);
    ASSERT_EQ(episode.Levels.size(), 2u);
    EXPECT_EQ(episode.Levels[1].path, "Levels\\Episode_0\\Level_1.xml");
    EXPECT_EQ(episode.Levels[0].music.Normal.alias, "meadow");
    EXPECT_EQ(episode.Levels[0].music.Anxious.track, 2);
    EXPECT_EQ(episode.Levels[1].music.Normal.track, MusicTrackRef::kNoTrack);
    // A level without music plays the nearest earlier level's when resumed.
    game->ResolveLevelMusic(episode, 1);
    EXPECT_EQ(episode.Levels[1].music.Normal.alias, "meadow");
    EXPECT_FLOAT_EQ(episode.Levels[1].music.fade_speed, 2.0f);
    EpisodeDesc none;
    EXPECT_FALSE(game->LoadEpisode(2, none));
    EXPECT_TRUE(none.Levels.empty());
}

TEST_F(GameSceneResultsTest, AGameStartsAtTheRequestedLevelOrAtTheFirst) {
    Start(GameStartRequest::kNoEpisode, 5);
    EXPECT_EQ(game->GetEpisodeNumber(), 0);
    EXPECT_EQ(game->GetLevelNumber(), 0);
    EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_0.xml");
    EXPECT_EQ(g_GameStartRequest.start_flag, 0);
    Start(0, 1);
    EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_1.xml");
    EXPECT_TRUE(game->IsLastLevel());
    EXPECT_EQ(game->LevelStartMessage().GetNumber(), 2);
    EXPECT_EQ(game->LevelStartMessage().GetSecondAlias(), "mission_0");
    // The frame counter starts at the command line's third number.
    g_AppParams.third_number = 500;
    Start(1, 0);
    EXPECT_EQ(game->GetFrameCounter(), 500u);
    EXPECT_EQ(game->LevelStartMessage().GetSecondAlias(), "mission_1");
    g_AppParams.third_number = 0;
}

// ---- the suspended game

class SuspendedGameTest : public GameSceneTest {
protected:
    std::vector<uint8_t> Stored(uint32_t player = 0) {
        std::vector<uint8_t> data;
        if (!g_profiles.GetPlayerSuspendedGame(player, data)) data.clear();
        return data;
    }
    // A game in play at episode 0, level 1 with its own values and board.
    void PlayAGame() {
        Start(0, 1);
        game->SetScore(4321);
        game->SetLives(2);
        field->board = "row 'one' \"two\" <three> & four";
    }
};

TEST_F(SuspendedGameTest, LeavingThroughThePauseStoresTheGameAndAResumeContinuesIt) {
    PlayAGame();
    std::vector<uint8_t> text;
    ASSERT_TRUE(game->SerializeState(text));
    game->SetPendingRequest(prLeave);
    game->Update();
    const std::vector<uint8_t> stored = Stored();
    // The leave made the game's entry in the best scores; the stored game names it.
    ASSERT_GE(game->GetHiscoreEntry(), 0);
    std::string want = stored_test::Unsealed(Text(text));
    want.insert(want.find("/><GameField"), " hiscore_id=\"" + std::to_string(game->GetHiscoreEntry()) + "\"");
    ASSERT_EQ(stored_test::Unsealed(Text(stored)), want);
    EXPECT_EQ(CheckStoredGameSeal(stored), StoredGameSeal::kSealed);
    GameStateDesc desc;
    ASSERT_TRUE(PARSERS::ParseGameState(stored, desc));
    EXPECT_EQ(desc.episode, 0);
    EXPECT_EQ(desc.level, 1);
    EXPECT_EQ(desc.score, 4321);
    EXPECT_EQ(desc.lives, 2);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(UserFolderPath("all")) / "serial.xml"));

    // The same program later: a resume straight into the game.
    NewScene();
    Start(GameStartRequest::kNoEpisode, 0, 1);
    EXPECT_EQ(game->GetEpisodeNumber(), 0);
    EXPECT_EQ(game->GetLevelNumber(), 1);
    EXPECT_EQ(game->GetScore(), 4321);
    EXPECT_EQ(game->GetLives(), 2);
    EXPECT_EQ(field->board, "row 'one' \"two\" <three> & four");
    EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_1.xml");
    std::vector<uint8_t> again;
    ASSERT_TRUE(game->SerializeState(again));
    EXPECT_EQ(Text(again), Text(stored));
    // The level without music of its own plays the earlier level's on a resume.
    EXPECT_EQ(game->GetEpisode().Levels[1].music.Normal.alias, "meadow");
}

// The inspection copy of the saved game goes only into the user folder: with
// that folder gone it is written nowhere, and the saved game comes out whole.
TEST_F(SuspendedGameTest, WithoutTheUserFolderTheCopyOfTheSavedGameIsWrittenNowhere) {
    PlayAGame();
    const std::filesystem::path lost = Root() / "lost_user";
    PrepareUserFolderAt(lost.string());
    std::filesystem::remove_all(lost);
    std::vector<uint8_t> text;
    const bool serialized = game->SerializeState(text);
    PrepareUserFolderAt((Root() / "user").string());
    EXPECT_TRUE(serialized);
    GameStateDesc desc;
    ASSERT_TRUE(PARSERS::ParseGameState(text, desc));
    EXPECT_EQ(desc.score, 4321);
    EXPECT_FALSE(std::filesystem::exists(lost));
    EXPECT_FALSE(std::filesystem::exists(Data() / "serial.xml"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "serial.xml"));
}

TEST_F(SuspendedGameTest, GameOverAndGameWonEraseTheStoredGame) {
    for (int request : {prGameOver, prGameWon}) {
        SCOPED_TRACE(request);
        PlayAGame();
        std::vector<uint8_t> text;
        ASSERT_TRUE(game->SerializeState(text));
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, text));
        game->SetPendingRequest(request);
        game->Update();
        EXPECT_TRUE(Stored().empty());
        EXPECT_FALSE(game->IsGameRunning());
    }
}

TEST_F(SuspendedGameTest, AnExitDuringTheGameOverErasesInsteadOfSavingNoLives) {
    PlayAGame();
    std::vector<uint8_t> text;
    ASSERT_TRUE(game->SerializeState(text));
    game->SetLives(1);
    game->SetState(gsLifeLost);
    ASSERT_EQ(game->GetState(), gsGameOver);
    ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, text));  // as if stored before
    game->Destroy();
    EXPECT_TRUE(Stored().empty());
}

TEST_F(SuspendedGameTest, AnExitInPlayStoresTheGameOnceAndAfterLeavingNeverAgain) {
    PlayAGame();
    game->Destroy();
    EXPECT_FALSE(Stored().empty());
    EXPECT_EQ(field->Count("ClearLevel"), 1);

    // Left for the menu, then another player is chosen and the program ends.
    NewScene();
    PlayAGame();
    game->SetPendingRequest(prLeave);
    game->Update();
    const std::vector<uint8_t> stored = Stored();
    ASSERT_FALSE(stored.empty());
    g_profiles.SetActivePlayer(1);
    game->SetScore(1);
    game->Destroy();
    EXPECT_EQ(field->Count("ClearLevel"), 1);
    EXPECT_TRUE(Stored(1).empty());
    g_profiles.SetActivePlayer(0);
    EXPECT_EQ(Stored(), stored);
}

// The game goes into the database before its copy "serial.xml" is written, so
// on a full disk the copy never takes the room the stored game needs. The
// order is read from the folder's change notes; only the store itself runs,
// so no other write to the database (the best scores) comes first.
TEST_F(SuspendedGameTest, TheGameIsStoredBeforeItsCopyIsWritten) {
    PlayAGame();
    const std::vector<std::string> changed = FolderChanges([&] { game->Serialize(); });
    const auto stored = std::find(changed.begin(), changed.end(), "profile.db");
    const auto copied = std::find(changed.begin(), changed.end(), "serial.xml");
    ASSERT_NE(stored, changed.end());
    ASSERT_NE(copied, changed.end());
    EXPECT_LT(stored - changed.begin(), copied - changed.begin());
}

// Tables renamed under the running game, as a file damaged after the start
// leaves them: the scene logs each failing call of the store (the saved game
// of a resume, the level's hints, the won level, the best time) and plays on.
TEST_F(SuspendedGameTest, AStoreThatFailsAfterTheStartIsLoggedAndThePlayGoesOn) {
    db::database& db = g_profiles.Database();
    const std::pair<const char*, const char*> renames[] = {
        {"alter table hintsData rename to hintsGone", "alter table hintsGone rename to hintsData"},
        {"alter table levelData rename to levelGone", "alter table levelGone rename to levelData"},
        {"alter table playerData rename column suspended to suspendedGone",
         "alter table playerData rename column suspendedGone to suspended"},
    };
    struct Restore {
        const std::pair<const char*, const char*> (&renames)[3];
        db::database& db;
        ~Restore() {
            for (const auto& r : renames) db.execute(r.second);
        }
    };
    for (const auto& r : renames) db.execute(r.first);
    const Restore restore{renames, db};

    EXPECT_NO_THROW(Start(0, 1, 1));
    EXPECT_NE(game->GetRequest(), c3DGame::kRequestQuit);
    EXPECT_EQ(game->GetLevelNumber(), 1);
    EXPECT_EQ(game->GetScore(), 0) << "a fresh game";
    EXPECT_NO_THROW(game->SetState(gsNextLevel));
    const std::string log = ReadText(std::filesystem::path(UserFolderPath("all")) / "log.html");
    EXPECT_NE(log.find("(c3DGame::BeforeInit)"), std::string::npos);
    EXPECT_NE(log.find("(c3DGame::ReadBestLevelTime)"), std::string::npos);
    EXPECT_NE(log.find("Error: the won level (episode 0, level 1) is not stored"), std::string::npos);
}

// A level won and stored at its end is the game as shown: the time bonus and
// the lives it brought are in it, and a resume of it does not pay them twice.
TEST_F(SuspendedGameTest, TheWonLevelIsStoredAsShownAndItsBonusIsPaidOnce) {
    SetScoreForLife(10000);
    SetAceTime(100);
    PlayAGame();  // the episode's last level
    field->statistics.time = 1000;
    game->SetState(gsNextLevel);
    const int32_t shown_score = game->GetScore();
    const int32_t shown_lives = game->GetLives();
    const int32_t bonus = game->StatisticsDialog().GetStatistics().time_bonus;
    ASSERT_GT(shown_lives, 2);
    auto expect_shown = [&](const std::vector<uint8_t>& stored) {
        GameStateDesc desc;
        ASSERT_TRUE(PARSERS::ParseGameState(stored, desc));
        EXPECT_EQ(desc.score, shown_score);
        EXPECT_EQ(desc.lives, shown_lives);
    };
    // The window closed while the statistics show.
    game->Destroy();
    expect_shown(Stored());

    // Resumed, the won level ends again without a second bonus; its figures
    // show the bonus that is in the score.
    NewScene();
    Start(GameStartRequest::kNoEpisode, 0, 1);
    ASSERT_EQ(game->GetLevelNumber(), 1);
    field->statistics.time = 5000;
    game->SetState(gsNextLevel);
    EXPECT_EQ(game->GetScore(), shown_score);
    EXPECT_EQ(game->GetLives(), shown_lives);
    EXPECT_EQ(game->StatisticsDialog().GetStatistics().time_bonus, bonus);

    // The episode's end stores it as shown, and the next episode starts so.
    game->SetPendingRequest(prNextLevel);
    game->Update();
    ASSERT_EQ(game->GetNextScene(), "Selector");
    expect_shown(Stored());
    g_profiles.SetPlayerState(0, 1);
    NewScene();
    Start(1, 0, 2);
    EXPECT_EQ(game->GetScore(), shown_score);
    EXPECT_EQ(game->GetLives(), shown_lives);
}

// Whatever time the field reports for a won level (a saved level timer near
// the integer limit once ran on past it), its figures never overflow: no time
// bonus below 0, the score keeps its points, and no time below 0 becomes the
// level's best.
TEST_F(SuspendedGameTest, AWonLevelKeepsItsScoreAndStoresNoTimeBelowZeroWhateverTheFieldsTime) {
    SetScoreForLife(100000000);
    SetAceTime(140);
    for (const int32_t time : {-2147483633, INT32_MIN, -1, INT32_MAX}) {
        SCOPED_TRACE(time);
        NewScene();
        Start(0, 0);
        game->SetScore(30);
        field->statistics.score = 30;
        field->statistics.time = time;
        game->SetState(gsNextLevel);
        const LevelStatistics shown = game->StatisticsDialog().GetStatistics();
        EXPECT_EQ(shown.time_bonus, 0);
        EXPECT_EQ(game->GetScore(), 30);
        EXPECT_GE(shown.best_time, 0);
        int32_t stored = -1;
        ASSERT_TRUE(g_profiles.GetPlayerLevelTime(0, 0, 0, stored));
        EXPECT_GE(stored, 0);
        std::vector<uint8_t> text;
        ASSERT_TRUE(game->SerializeState(text));
        GameStateDesc desc;
        ASSERT_TRUE(PARSERS::ParseGameState(text, desc));
        EXPECT_EQ(desc.score, 30);
        EXPECT_EQ(desc.time_bonus, 0);
    }
}

// What a crash leaves in the next level is that level, entered with the won
// level's score and lives, not the level before.
TEST_F(SuspendedGameTest, TheStoredGameFollowsTheGameIntoTheNextLevel) {
    SetScoreForLife(10000);
    SetAceTime(100);
    Start(0, 0);
    game->SetScore(4321);
    game->SetLives(2);
    field->statistics.time = 1000;
    game->SetState(gsNextLevel);
    const int32_t shown_score = game->GetScore();
    const int32_t shown_lives = game->GetLives();
    game->SetPendingRequest(prNextLevel);
    // One store per level change: the next level's, not the won level's first.
    EXPECT_EQ(Stores(FolderChanges([&] { game->Update(); })), 1);
    ASSERT_EQ(game->GetLevelNumber(), 1);
    GameStateDesc desc;
    ASSERT_TRUE(PARSERS::ParseGameState(Stored(), desc));
    EXPECT_EQ(desc.level, 1);
    EXPECT_EQ(desc.score, shown_score);
    EXPECT_EQ(desc.lives, shown_lives);

    NewScene();  // the program after the crash
    Start(GameStartRequest::kNoEpisode, 0, 1);
    EXPECT_EQ(game->GetLevelNumber(), 1);
    EXPECT_EQ(game->GetScore(), shown_score);
    EXPECT_EQ(game->GetLives(), shown_lives);
}

// A game stored while its level starts resumes as a new start of the level,
// which makes the start's points again: it holds the total and the lives
// that start began with (after the won level's bonus), under the pause too.
// Stored as a life is lost, it holds the total and lives the level starts
// again with, and so does a store during that new start.
TEST_F(SuspendedGameTest, AGameStoredWhileItsLevelStartsHoldsTheTotalAndLivesThatStartBeganWith) {
    SetScoreForLife(10000);
    SetAceTime(100);
    const auto stored = [&] {
        std::vector<uint8_t> text;
        EXPECT_TRUE(game->SerializeState(text));
        GameStateDesc desc;
        EXPECT_TRUE(PARSERS::ParseGameState(text, desc));
        return std::make_pair(desc.score, desc.lives);
    };
    Start(0, 0);
    game->SetScore(9500);
    game->SetLives(2);
    field->statistics.time = 1000;
    game->SetState(gsNextLevel);
    game->SetPendingRequest(prNextLevel);
    field->level_started = false;
    game->Update();
    ASSERT_EQ(game->GetLevelNumber(), 1);
    const std::pair<int32_t, int32_t> started(game->GetScore(), game->GetLives());
    ASSERT_GT(started.first, 9500);
    // The start's line crosses a multiple of the score for a life.
    game->AddScore(10000);
    ASSERT_EQ(game->GetLives(), started.second + 1);
    EXPECT_EQ(stored(), started);
    game->SetState(gsPause);
    EXPECT_EQ(stored(), started);
    game->SetState(gsDefault);

    // Over the start, the level's points count; then a life is lost.
    field->level_started = true;
    game->AddScore(300);
    EXPECT_EQ(stored(), std::make_pair(game->GetScore(), game->GetLives()));
    game->SetState(gsLifeLost);
    const std::pair<int32_t, int32_t> restarted(game->GetScore(), game->GetLives());
    EXPECT_EQ(stored(), restarted);
    game->DyingDialog().SetResult(CDyingDialog::kContinue);
    Step();
    ASSERT_EQ(field->Count("RestartLevel"), 1);
    field->level_started = false;
    game->AddScore(450);
    EXPECT_EQ(stored(), restarted);
}

// Quit while a won level's figures show, a resume shows them again as they
// were, the level's own points too, whether the level was won by play or by
// the debug key with tiles left; the level after it follows. A game stored
// before the level's points were kept still resumes at the level's end.
TEST_F(SuspendedGameTest, AWonLevelResumesAtItsEndWithTheFiguresItShowed) {
    SetScoreForLife(10000);
    SetAceTime(100);
    g_AppParams.keys = 1;
    Start(0, 0);
    game->SetScore(4321);
    game->SetLives(2);
    field->statistics.score = 777;
    field->statistics.time = 1000;
    game->OnKeyDown(plat::VK_F1 + 8);
    g_AppParams.keys = 0;
    ASSERT_EQ(game->GetState(), gsNextLevel);
    const LevelStatistics shown = game->StatisticsDialog().GetStatistics();
    const int32_t shown_score = game->GetScore();
    const int32_t shown_lives = game->GetLives();
    ASSERT_EQ(shown.score, 777);
    ASSERT_GT(shown.time_bonus, 0);
    game->Destroy();
    const std::string stored = Text(Stored());

    auto resume = [&](const std::string& text) {
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(text)));
        NewScene();
        field->statistics.time = 1000;  // the field's timer comes back as saved; its points do not
        Start(GameStartRequest::kNoEpisode, 0, 1);
        ASSERT_EQ(game->GetLevelNumber(), 0);
        EXPECT_EQ(game->GetState(), gsNextLevel);
        EXPECT_TRUE(game->PanelManager().IsShown(&game->StatisticsDialog()));
        const LevelStatistics again = game->StatisticsDialog().GetStatistics();
        EXPECT_EQ(again.time_bonus, shown.time_bonus);
        EXPECT_EQ(again.time, shown.time);
        EXPECT_EQ(game->GetScore(), shown_score);
        EXPECT_EQ(game->GetLives(), shown_lives);
    };
    resume(stored);
    EXPECT_EQ(game->StatisticsDialog().GetStatistics().score, 777);
    game->SetPendingRequest(prNextLevel);
    game->Update();
    EXPECT_EQ(game->GetLevelNumber(), 1);
    EXPECT_EQ(game->GetState(), gsDefault);

    std::string older = stored;
    const std::string kept = " level_score=\"777\"";
    ASSERT_NE(older.find(kept), std::string::npos);
    older.erase(older.find(kept), kept.size());
    resume(older);
    EXPECT_EQ(game->StatisticsDialog().GetStatistics().score, 0) << "the field's count";

    // A damaged figure of the won level costs that figure alone, with a line
    // naming it: the level's points are held to the game's total, of which
    // they are a part, and the level still resumes at its end.
    const struct {
        const char* attribute;
        const char* value;
        int level_score, time_bonus;
    } damaged[] = {
        {"level_score", "2147483648", shown_score, shown.time_bonus},
        {"level_score", "1000000001", shown_score, shown.time_bonus},
        {"level_score", "abc", 0, shown.time_bonus},
        {"level_score", "-1", 0, shown.time_bonus},
        {"time_bonus", "", 777, 0},
        {"time_bonus", "99999999999999999999", 777, level_limits::kMaxSavedScore},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(std::string(d.attribute) + "=\"" + d.value + "\"");
        std::string text = stored;
        const size_t from = text.find(std::string(" ") + d.attribute + "=\"");
        ASSERT_NE(from, std::string::npos);
        const size_t end = text.find('"', text.find('"', from) + 1);
        text.replace(from, end + 1 - from, std::string(" ") + d.attribute + "=\"" + d.value + "\"");
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(text)));
        NewScene();
        field->statistics.time = 1000;
        const size_t log_before = NewLog().size();
        Start(GameStartRequest::kNoEpisode, 0, 1);
        EXPECT_EQ(game->GetState(), gsNextLevel);
        const LevelStatistics figures = game->StatisticsDialog().GetStatistics();
        EXPECT_EQ(figures.score, d.level_score);
        EXPECT_EQ(figures.time_bonus, d.time_bonus);
        EXPECT_EQ(game->GetScore(), shown_score);
        EXPECT_NE(NewLog().find(std::string("the saved game's ") + d.attribute, log_before), std::string::npos);
    }
}

// A won level's figures count only for a game stored at that level's end.
// In a game stored in play they are logged and ignored: the level goes on
// where it was, the time bonus they paid leaves the total (winning the level
// again pays it once more), no best time is stored, and once it is won its
// figures are made afresh. A game stored at a won level's end before the game said so
// counts as won when its board stands at the level's end.
TEST_F(SuspendedGameTest, AWonLevelsFiguresCountOnlyInAGameStoredAtThatLevelsEnd) {
    SetScoreForLife(100000000);
    SetAceTime(100);
    PlayAGame();
    game->SetPendingRequest(prLeave);
    game->Update();
    const std::string in_play = Text(Stored());
    ASSERT_EQ(in_play.find("time_bonus"), std::string::npos);
    auto best_time = [] {
        int32_t best = -1;
        EXPECT_TRUE(g_profiles.GetPlayerLevelTime(0, 0, 1, best));
        return best;
    };
    auto resume = [&](const std::string& figures, bool board_at_end, bool judge_drops_figures = false) {
        std::string text = in_play;
        text.insert(text.find("/><GameField"), figures);
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(text)));
        NewScene();
        field->at_level_end = board_at_end;
        field->judge_drops_won_figures = judge_drops_figures;
        field->statistics.score = 60;
        field->statistics.time = 31000;
        Start(GameStartRequest::kNoEpisode, 0, 1);
        ASSERT_EQ(game->GetLevelNumber(), 1);
    };
    const struct {
        const char* figures;
        int32_t bonus_paid;
    } damaged[] = {
        {" time_bonus=\"200\"", 200},
        {" level_score=\"30\"", 0},
        {" time_bonus=\"abc\"", 0},
        {" time_bonus=\"200\" level_score=\"30\"", 200},
        {" time_bonus=\"200\" level_score=\"30\" level_won=\"0\"", 200},
        {" time_bonus=\"200\" level_score=\"30\" level_won=\"2147483647\"", 200},
        {" time_bonus=\"200\" level_score=\"30\" level_won=\"abc\"", 200},
    };
    for (const auto& [figures, bonus_paid] : damaged) {
        SCOPED_TRACE(figures);
        const size_t log_before = NewLog().size();
        const int32_t best_before = best_time();
        resume(figures, false);
        EXPECT_EQ(game->GetState(), gsDefault);
        EXPECT_FALSE(game->PanelManager().IsShown(&game->StatisticsDialog()));
        EXPECT_EQ(game->GetScore(), 4321 - bonus_paid);
        EXPECT_NE(NewLog().find("count only for a game stored at a won level's end", log_before), std::string::npos);
        EXPECT_EQ(best_time(), best_before);
        // Won later, the level's figures are its own and its bonus is paid.
        game->SetState(gsNextLevel);
        const LevelStatistics won = game->StatisticsDialog().GetStatistics();
        EXPECT_EQ(won.time_bonus, 69200);
        EXPECT_EQ(won.score, 60);
        EXPECT_EQ(game->GetScore(), 4321 - bonus_paid + 69200);
    }
    // Figures the game wrote, dropped by the judge of the board: the same.
    resume(" time_bonus=\"4000\" level_score=\"30\" level_won=\"1\"", false, true);
    EXPECT_EQ(game->GetState(), gsDefault);
    EXPECT_EQ(game->GetScore(), 321);
    game->SetState(gsNextLevel);
    EXPECT_EQ(game->GetScore(), 321 + 69200);

    for (const bool board_at_end : {true, false}) {
        SCOPED_TRACE(board_at_end);
        resume(" time_bonus=\"200\" level_score=\"30\"", board_at_end);
        EXPECT_EQ(game->GetState(), board_at_end ? gsNextLevel : gsDefault);
    }
    resume(" time_bonus=\"200\" level_score=\"30\" level_won=\"1\"", false);
    EXPECT_EQ(game->GetState(), gsNextLevel);
    EXPECT_EQ(game->StatisticsDialog().GetStatistics().time_bonus, 200);
    EXPECT_EQ(game->StatisticsDialog().GetStatistics().score, 30);
    EXPECT_EQ(game->GetScore(), 4321);
}

// Most levels are won slower than their ace time and pay no time bonus; such
// a level quit at its figures resumes there too, with "no time bonus" again.
TEST_F(SuspendedGameTest, AWonLevelWithoutATimeBonusResumesAtItsEndToo) {
    SetScoreForLife(10000);
    SetAceTime(100);
    Start(0, 0);
    game->SetScore(4321);
    game->SetLives(2);
    field->statistics.score = 60;
    field->statistics.time = 150000;
    game->SetState(gsNextLevel);
    ASSERT_EQ(game->StatisticsDialog().GetStatistics().time_bonus, 0);
    game->Destroy();

    NewScene();
    field->statistics.time = 150000;
    Start(GameStartRequest::kNoEpisode, 0, 1);
    ASSERT_EQ(game->GetLevelNumber(), 0);
    EXPECT_EQ(game->GetState(), gsNextLevel);
    EXPECT_TRUE(game->PanelManager().IsShown(&game->StatisticsDialog()));
    const LevelStatistics again = game->StatisticsDialog().GetStatistics();
    EXPECT_EQ(again.time_bonus, 0);
    EXPECT_EQ(again.score, 60);
    EXPECT_EQ(game->GetScore(), 4321);
    game->SetPendingRequest(prNextLevel);
    game->Update();
    EXPECT_EQ(game->GetLevelNumber(), 1);
    EXPECT_EQ(game->GetState(), gsDefault);
}

// One game, one row in the best scores: raised at each advance, leave and
// game over, also after a resume into its level or into the next episode.
TEST_F(SuspendedGameTest, AGameHasOneEntryInTheBestScoresAcrossResumes) {
    std::string name;
    g_profiles.GetPlayerName(name, 0);
    auto own_rows = [&name] {
        std::vector<ScoreRecord> all;
        g_profiles.GetTopScores(all, 1000000);
        std::vector<int32_t> own;
        for (const ScoreRecord& r : all)
            if (r.name == name) own.push_back(r.score);
        return own;
    };
    const std::vector<int32_t> before = own_rows();
    auto advance = [this](int32_t score) {
        game->SetScore(score);
        game->SetState(gsNextLevel);
        game->SetPendingRequest(prNextLevel);
        game->Update();
    };
    Start(0, 0);
    advance(1111);
    game->SetScore(2222);
    game->SetPendingRequest(prLeave);
    game->Update();
    NewScene();
    Start(GameStartRequest::kNoEpisode, 0, 1);
    advance(3333);  // the episode's end
    g_profiles.SetPlayerState(0, 1);
    NewScene();
    Start(1, 0, 2);
    const int32_t final_score = game->GetScore() + 1000;
    game->SetScore(final_score);
    game->SetPendingRequest(prGameOver);
    game->Update();

    std::vector<int32_t> added = own_rows();
    for (int32_t score : before) added.erase(std::find(added.begin(), added.end(), score));
    EXPECT_EQ(added, std::vector<int32_t> {final_score});
}

TEST_F(SuspendedGameTest, AnUnreadableTextIsRefusedAndChangesNothing) {
    PlayAGame();
    const std::string bad[] = {"", "<Suspended><GameState", "<Other/>", "<Suspended/>"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(game->DeserializeState(Bytes(text)));
        EXPECT_EQ(game->GetLives(), 2);
        EXPECT_EQ(game->GetScore(), 4321);
        EXPECT_EQ(field->Count("Deserialize"), 0);
    }
    GameStateDesc desc;
    ASSERT_TRUE(PARSERS::ParseGameState(Bytes("<Suspended><GameState level=\"4\"/></Suspended>"), desc));
    EXPECT_EQ(desc.level, 4);
    // No game is stored without a life.
    EXPECT_EQ(desc.lives, 1);
    // A resume of a broken stored game, into its level (mode 1) or into the
    // next episode (mode 2), starts the requested game with fresh values,
    // and one line says so: damage is no failed check of the game.
    for (const auto& [mode, episode] : {std::pair {1, 0}, std::pair {2, 1}}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes("<Suspended><Game")));
        const size_t log_before = NewLog().size();
        NewScene();
        Start(mode == 1 ? GameStartRequest::kNoEpisode : episode, 0, mode);
        EXPECT_EQ(game->GetEpisodeNumber(), episode);
        EXPECT_EQ(game->GetLevelNumber(), 0);
        EXPECT_EQ(game->GetLives(), 3);
        EXPECT_EQ(game->GetScore(), 0);
        const std::string log = NewLog().substr(log_before);
        EXPECT_NE(log.find("a new game starts with fresh lives and score"), std::string::npos) << log;
        EXPECT_EQ(log.find(" failed: "), std::string::npos) << log;
    }
}

// The score and the lives go on growing in play: a saved game's are held to
// their ranges, whether the resume goes into the level (mode 1) or into the
// next episode (mode 2), and adding to them afterwards cannot overflow.
TEST_F(SuspendedGameTest, ASavedScoreAndLivesBeyondTheirRangesAreHeldToThem) {
    const struct {
        const char* score;
        const char* lives;
        int want_score, want_lives;
    } cases[] = {
        {"2147483647", "2147483647", level_limits::kMaxSavedScore, level_limits::kMaxSavedLives},
        // No game is stored without a life: the last one lost ends it.
        {"-5", "-2147483648", 0, 1},
        {"-1", "0", 0, 1},
        {"99999999999999999999", "100000", level_limits::kMaxSavedScore, level_limits::kMaxSavedLives},
        // Not a number: no figure, and a line that says so.
        {"abc", "", 0, 1},
    };
    for (const auto& c : cases) {
        for (const int mode : {1, 2}) {
            SCOPED_TRACE(std::string(c.score) + " in mode " + std::to_string(mode));
            ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(
                0, Bytes(std::string("<Suspended><GameState episode=\"0\" level=\"1\" score=\"") + c.score +
                         "\" lives=\"" + c.lives + "\"/></Suspended>")));
            NewScene();
            const size_t log_before = NewLog().size();
            Start(mode == 1 ? GameStartRequest::kNoEpisode : 1, 0, mode);
            EXPECT_EQ(game->GetScore(), c.want_score);
            EXPECT_EQ(game->GetLives(), c.want_lives);
            const std::string log = NewLog().substr(log_before);
            EXPECT_NE(log.find("the saved game's score"), std::string::npos) << log;
            EXPECT_NE(log.find("the saved game's lives"), std::string::npos) << log;
            game->AddScore(100000);
            EXPECT_GT(game->GetScore(), c.want_score);
        }
    }
}

TEST_F(SuspendedGameTest, AResumeIntoTheNextEpisodeTakesOnlyScoreAndLives) {
    PlayAGame();
    std::vector<uint8_t> text;
    ASSERT_TRUE(game->SerializeState(text));
    ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, text));
    g_profiles.SetPlayerState(0, 1);
    NewScene();
    Start(1, 0, 2);
    EXPECT_EQ(game->GetEpisodeNumber(), 1);
    EXPECT_EQ(game->GetLevelNumber(), 0);
    EXPECT_EQ(game->GetScore(), 4321);
    EXPECT_EQ(game->GetLives(), 2);
    EXPECT_EQ(g_profiles.GetPlayerState(0), 0);
    EXPECT_EQ(field->Count("Deserialize"), 0);
}

TEST_F(SuspendedGameTest, ASaveWhoseBoardFailsNeverReplacesTheStoredGame) {
    PlayAGame();
    std::vector<uint8_t> good;
    ASSERT_TRUE(game->SerializeState(good));
    ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, good));
    game->SetScore(9999);
    field->serialize_ok = false;
    std::vector<uint8_t> text;
    EXPECT_FALSE(game->SerializeState(text));
    game->SetPendingRequest(prLeave);
    game->Update();
    EXPECT_EQ(Text(Stored()), Text(good));
}

TEST_F(SuspendedGameTest, AResumeWhoseBoardFailsStartsTheLevelAfreshWithTheSavedLivesAndScore) {
    PlayAGame();
    game->Destroy();
    NewScene();
    field->deserialize_ok = false;
    Start(GameStartRequest::kNoEpisode, 0, 1);
    EXPECT_EQ(field->Count("Deserialize"), 1);
    EXPECT_EQ(field->Count("StartLevelAfresh"), 1);
    EXPECT_EQ(field->Count("RestartLevel"), 0);
    EXPECT_EQ(field->loaded.back(), "Levels\\Episode_0\\Level_1.xml");
    EXPECT_EQ(game->GetScore(), 4321);
    EXPECT_EQ(game->GetLives(), 2);
    EXPECT_TRUE(game->IsGameRunning());
}

// A text the game did not write starts its level afresh with the total and
// the lives the level started with: the level's points (the larger of the
// game's and the field's count, the same points twice) and a won level's
// time bonus go, and with them the lives they bought, one for each 50 000
// crossed, as play counts them; one life stays at least. The field's count is
// read as every whole number is, held to the total, in silence beside the
// text's one line. Without a score for a life no life was bought.
TEST_F(SuspendedGameTest, ALevelStartedAfreshHasTheTotalAndTheLivesItStartedWith) {
    const struct {
        const char* name;
        const char* state;
        const char* field_points;
        int32_t score, lives;
        int score_for_life = 50000;
    } cases[] = {
        {"won figures, all of the score the time bonus",
         R"(score="87100" lives="4" time_bonus="87100" level_score="0" level_won="1")", "0", 0, 3},
        {"the larger of the level's counts", R"(score="1000" lives="2" time_bonus="0" level_score="300" level_won="1")",
         "200", 700, 2},
        {"the field's count the larger", R"(score="100000" lives="4" time_bonus="0" level_score="5" level_won="1")",
         "10", 99990, 3},
        {"points that cross no multiple", R"(score="120000" lives="4")", "10", 119990, 4},
        {"more lives bought than held", R"(score="150000" lives="2" time_bonus="150000" level_won="1")", "0", 0, 1},
        {"the field's count at the integer's edge", R"(score="100000" lives="4")", "2147483647", 0, 2},
        {"the field's count past the integer's edge", R"(score="100000" lives="4")", "2147483648", 0, 2},
        {"the field's count far past it", R"(score="100000" lives="4")", "99999999999", 0, 2},
        {"the field's count below 0", R"(score="100000" lives="4")", "-1", 100000, 4},
        {"the field's count no number", R"(score="100000" lives="4")", "abc", 100000, 4},
        {"no score for a life", R"(score="120000" lives="4")", "30000", 90000, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("<Suspended><GameState episode=\"0\" level=\"1\" ") + c.state +
                                 "/><GameField board=\"b\" level_score=\"" + c.field_points + "\"/></Suspended>";
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, {text.begin(), text.end()}));
        NewScene();  // which loads the game's configuration
        SetScoreForLife(c.score_for_life);
        const size_t log_before = NewLog().size();
        Start(GameStartRequest::kNoEpisode, 0, 1);
        ASSERT_EQ(game->GetLevelNumber(), 1);
        EXPECT_EQ(field->Count("StartLevelAfresh"), 1);
        EXPECT_EQ(game->GetState(), gsDefault);
        EXPECT_EQ(game->GetScore(), c.score);
        EXPECT_EQ(game->GetLives(), c.lives);
        const std::string log = NewLog().substr(log_before);
        EXPECT_EQ(data_test::CountOf(log, "Error"), 1) << log;
        EXPECT_EQ(log.find("level_score"), std::string::npos) << log;
    }
}

// Won figures dropped from a kept board (the game was stored in play) take
// back the time bonus they paid, so winning the level pays it once, and with
// it the lives it bought; a bonus past the total takes the total to 0, not
// below, and without a score for a life no life was bought.
TEST_F(SuspendedGameTest, DroppedWonFiguresTakeBackTheirBonusAndTheLivesItBought) {
    const struct {
        const char* name;
        const char* state;
        int score_for_life;
        int32_t score, lives;
    } cases[] = {
        {"a bonus that bought a life", R"(score="120000" lives="4" time_bonus="30000")", 50000, 90000, 3},
        {"a bonus that bought two", R"(score="100000" lives="4" time_bonus="60000")", 50000, 40000, 2},
        {"a bonus past the total", R"(score="1000" lives="2" time_bonus="5000")", 50000, 0, 2},
        {"no score for a life", R"(score="120000" lives="4" time_bonus="30000")", 0, 90000, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("<Suspended><GameState episode=\"0\" level=\"1\" ") + c.state +
                                 "/><GameField board=\"b\"/></Suspended>";
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(text)));
        NewScene();
        SetScoreForLife(c.score_for_life);
        Start(GameStartRequest::kNoEpisode, 0, 1);
        ASSERT_EQ(game->GetLevelNumber(), 1);
        EXPECT_EQ(field->Count("StartLevelAfresh"), 0) << "the board is kept";
        EXPECT_EQ(game->GetState(), gsDefault);
        EXPECT_EQ(game->GetScore(), c.score);
        EXPECT_EQ(game->GetLives(), c.lives);
    }
}

// The game's own text cut short, its seal with it, still places the player
// by its whole GameState: the level starts afresh there with one line, and
// damaged data never reads as a fault of the game.
TEST_F(SuspendedGameTest, ATextCutShortStartsItsLevelAfreshAtThePlayersPlace) {
    PlayAGame();
    game->Destroy();
    const std::string stored = Text(Stored());
    const std::string cuts[] = {stored.substr(0, stored.size() - 1), stored.substr(0, stored.rfind("</Suspended>")),
                                stored.substr(0, stored.find("<GameField") + 12)};
    for (const std::string& text : cuts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, {text.begin(), text.end()}));
        const size_t log_before = NewLog().size();
        NewScene();
        Start(GameStartRequest::kNoEpisode, 0, 1);
        const std::string log = NewLog().substr(log_before);
        EXPECT_EQ(game->GetEpisodeNumber(), 0);
        EXPECT_EQ(game->GetLevelNumber(), 1);
        EXPECT_EQ(game->GetScore(), 4321);
        EXPECT_EQ(game->GetLives(), 2);
        EXPECT_EQ(field->Count("Deserialize"), 0);
        EXPECT_EQ(field->Count("StartLevelAfresh"), 1);
        EXPECT_NE(log.find("was not stored by this game"), std::string::npos) << log;
        EXPECT_EQ(log.find(" failed: "), std::string::npos) << log;
        EXPECT_EQ(log.find("fresh lives"), std::string::npos) << log;
    }
}

// Two levels in episode 0, one in episode 1: anything else is refused,
// whether the command line or a stored game names it. A stored game that
// names no level of the game (one it does not hold, or a damaged number, said
// by name) is set aside once, so that the next game starts afresh; a start
// from the command line leaves the stored game as it is.
TEST_F(SuspendedGameTest, ALevelThatDoesNotExistIsNeverStartedNorStored) {
    PlayAGame();
    std::vector<uint8_t> stored;
    ASSERT_TRUE(game->SerializeState(stored));
    const std::string good = Text(stored);
    auto at = [&good](const std::string& episode, const std::string& level) {
        std::string text = good;
        text.replace(text.find("episode=\"0\""), 11, "episode=\"" + episode + "\"");
        text.replace(text.find("level=\"1\""), 9, "level=\"" + level + "\"");
        return text;
    };
    const struct {
        std::string saved;  // empty: a start from the command line
        int episode, level;
        const char* named;  // the damaged attribute the log names
    } cases[] = {
        {at("9", "1"), GameStartRequest::kNoEpisode, 0, nullptr},
        {at("0", "7"), GameStartRequest::kNoEpisode, 0, nullptr},
        {at("-1", "0"), GameStartRequest::kNoEpisode, 0, "episode"},
        {at("abc", "1"), GameStartRequest::kNoEpisode, 0, "episode"},
        {at("", "1"), GameStartRequest::kNoEpisode, 0, "episode"},
        {at("2147483647", "1"), GameStartRequest::kNoEpisode, 0, "episode"},
        {at("99999999999", "1"), GameStartRequest::kNoEpisode, 0, "episode"},
        {at("0", "abc"), GameStartRequest::kNoEpisode, 0, "level"},
        {at("0", "2147483648"), GameStartRequest::kNoEpisode, 0, "level"},
        {"", 0, 2, nullptr},
        {"", 5, 0, nullptr},
        {"", 1, 1, nullptr},
        {"", 1, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved + " " + std::to_string(c.episode) + " " + std::to_string(c.level));
        const std::string kept = c.saved.empty() ? good : c.saved;
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(kept)));
        NewScene();
        const size_t log_before = NewLog().size();
        testing::internal::CaptureStderr();
        Start(c.episode, c.level, c.saved.empty() ? 0 : 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Error: there is no level"), std::string::npos) << said;
        const std::string log = NewLog().substr(log_before);
        EXPECT_NE(log.find("Error: there is no level"), std::string::npos);
        if (c.named) {
            EXPECT_NE(log.find(std::string("the saved game's ") + c.named + " "), std::string::npos) << log;
        }
        EXPECT_TRUE(field->loaded.empty());
        EXPECT_FALSE(game->IsGameRunning());
        game->Update();
        EXPECT_EQ(field->Count("Update"), 0) << "no frame of a level that never started";
        EXPECT_FALSE(game->IsActive());
        EXPECT_EQ(game->GetRequest(), AScene::kRequestSwitch);
        EXPECT_EQ(game->GetNextScene(), "Menu");
        EXPECT_EQ(g_GameStartRequest.episode, GameStartRequest::kNoEpisode);
        game->Destroy();
        if (c.saved.empty()) {
            EXPECT_EQ(Text(Stored()), kept);
            continue;
        }
        EXPECT_TRUE(Stored().empty()) << "set aside";
        EXPECT_NE(log.find("the suspended game names no level of the game; it is set aside"), std::string::npos);
        // The next resume finds no game and starts a fresh one.
        NewScene();
        Start(GameStartRequest::kNoEpisode, 0, 1);
        EXPECT_TRUE(game->IsGameRunning());
        EXPECT_EQ(game->GetEpisodeNumber(), 0);
        EXPECT_EQ(game->GetLevelNumber(), 0);
        EXPECT_EQ(game->GetScore(), 0);
        game->Destroy();
    }
}

// The game's entry in the best scores comes back with it; a damaged one is
// said by name and never raises another game's row: the game makes its own.
TEST_F(SuspendedGameTest, ADamagedEntryInTheBestScoresMakesTheGameANewOne) {
    PlayAGame();
    game->SetPendingRequest(prLeave);
    game->Update();
    const int32_t entry = game->GetHiscoreEntry();
    ASSERT_GE(entry, 0);
    const std::string stored = Text(Stored());
    const std::string id = " hiscore_id=\"" + std::to_string(entry) + "\"";
    ASSERT_NE(stored.find(id), std::string::npos);
    for (const char* value : {"abc", "", "-1", "2147483648", "99999999999"}) {
        SCOPED_TRACE(value);
        std::string text = stored;
        text.replace(text.find(id), id.size(), std::string(" hiscore_id=\"") + value + "\"");
        for (const int mode : {1, 2}) {
            ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(text)));
            NewScene();
            const size_t log_before = NewLog().size();
            Start(mode == 1 ? GameStartRequest::kNoEpisode : 1, 0, mode);
            EXPECT_EQ(game->GetHiscoreEntry(), -1);
            EXPECT_NE(NewLog().find("the saved game's hiscore_id", log_before), std::string::npos);
            EXPECT_EQ(game->GetScore(), 4321);
            game->Destroy();
        }
    }
    ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(stored)));
    NewScene();
    Start(GameStartRequest::kNoEpisode, 0, 1);
    EXPECT_EQ(game->GetHiscoreEntry(), entry);
}

TEST_F(SuspendedGameTest, AStoredGameWhoseArtefactIsAnotherEpisodesKeepsNoBoardAndSaysSo) {
    // Episode 0 builds the artefact 4 and episode 1 the artefact 7.
    struct Case {
        const char* artefact;
        bool restored;
    };
    for (const Case c : {Case {"4", true}, Case {"7", false}, Case {"0", false}, Case {"abc", true}}) {
        SCOPED_TRACE(c.artefact);
        game->Destroy();
        NewScene();
        const std::string text =
            std::string("<Suspended><GameState episode=\"0\" level=\"1\" score=\"50\" lives=\"2\"/>") +
            "<Artefact active_artefact=\"" + c.artefact + "\" fragment=\"0\"/><GameField board=\"b\"/></Suspended>";
        ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(0, Bytes(text)));
        const size_t log_before = NewLog().size();
        Start(GameStartRequest::kNoEpisode, 0, 1);
        // A damaged artefact is the field's to report; another episode's is refused here.
        EXPECT_EQ(field->Count("Deserialize"), c.restored ? 1 : 0);
        EXPECT_EQ(field->Count("StartLevelAfresh"), c.restored ? 0 : 1);
        EXPECT_EQ(field->Count("RestartLevel"), 0);
        const std::string log = NewLog().substr(log_before);
        EXPECT_EQ(log.find("but its active_artefact is " + std::string(c.artefact)) != std::string::npos, !c.restored)
            << log;
        EXPECT_EQ(game->GetScore(), 50);
        EXPECT_EQ(game->GetLives(), 2);
    }
}

}  // namespace
}  // namespace game_test
