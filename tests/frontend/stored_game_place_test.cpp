// Stored games the game itself wrote, at each kind of moment (a level's
// start, play, a won level's figures, an episode's end, a lost life, a bird's
// trap at the game's last level), resumed as Play, Continue resumes them,
// with each value that places the player and each value of the player's row
// tried in turn. A text changed in any way with its seal left as written is
// not the game's: one line says so, and its level starts exactly as a new
// start of it (the same seed), at the player's place as judged, with the
// total the level started with; left alone it loses no life and wins
// nothing, the player's swaps act, and nothing is written to the records. A
// text the game wrote resumes whole beside any row, in silence but for a
// stray "next episode" mark, which is held with a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/data_test_support.h"
#include "engine/game_clock.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/glove.h"
#include "field/level_limits.h"
#include "frontend/game_menu.h"
#include "frontend/selector.h"
#include "game/game_state_desc.h"
#include "game/stored_game_seal.h"
#include "game_run_support.h"
#include "levels/log_complaints.h"
#include "platform/virtual_keys.h"
#include "profiles/user_profiles.h"
#include "stored/player_oracle.h"
#include "stored/sealed_text.h"
#include "stored_game_records.h"

namespace {

constexpr uint32_t kSeed = 4242;
using stored_records::kEpisodes;
using stored_records::kLevelsPerEpisode;
const char* const kNotTheGames = "was not stored by this game";
const char* const kStrayMark = "next-episode mark stands beside";

enum class Moment { kLevelStart, kInPlay, kWonFigures, kEpisodeEnd, kLifeLost, kBirdsTrap };
constexpr Moment kMoments[] = {Moment::kLevelStart, Moment::kWonFigures, Moment::kEpisodeEnd,
                               Moment::kInPlay,     Moment::kLifeLost,   Moment::kBirdsTrap};

const char* Name(Moment moment) {
    switch (moment) {
        case Moment::kLevelStart: return "LevelStart";
        case Moment::kInPlay: return "InPlay";
        case Moment::kWonFigures: return "WonFigures";
        case Moment::kEpisodeEnd: return "EpisodeEnd";
        case Moment::kLifeLost: return "LifeLost";
        case Moment::kBirdsTrap: return "BirdsTrap";
    }
    return "";
}

struct Stored {
    std::string text;
    int episode = 0, level = 0;
};

// The edges every value is tried at, beside those real play writes.
std::vector<std::string> Values(const std::vector<std::string>& real, int64_t largest) {
    std::vector<std::string> out = real;
    for (const std::string& v : {std::string("-1"), std::string("0"), std::to_string(largest),
                                 std::to_string(largest + 1), std::string("2147483647"), std::string("2147483648"),
                                 std::string("abc"), std::string("")})
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
}

// The values that place the player, with those real play writes and the
// largest the game stores.
struct Place {
    const char* attribute;
    std::vector<std::string> values;
};
const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {"episode", Values({"0", "2", "4"}, kEpisodes - 1)},
        {"level", Values({"0", "4", "9"}, kLevelsPerEpisode - 1)},
        {"lives", Values({"3", "1"}, level_limits::kMaxSavedLives)},
        {"score", Values({"150", "4320"}, level_limits::kMaxSavedScore)},
        {"hiscore_id", Values({"1"}, 2147483646)},
    };
    return places;
}

// The player row's values beside the stored text: those real play writes,
// and the whole-number edges the row's column takes (text, or a number past
// 32 bits, is refused with the whole database at start).
const std::vector<std::string> kRowValues = {"0", "1", "-1", "2", "2147483647"};

std::optional<int64_t> Whole(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// As the game reads a text cut short: as far as it is whole.
std::string Attribute(const std::string& text, const char* element, const char* name) {
    CXMLFile xml;
    xml.ParseWellFormedPart(text);
    return xml.SelectSingleNode(std::string("//Suspended/") + element).GetAttribute(name, "");
}

// The text with GameState's attribute set, its seal left as written.
std::string WithPlace(const std::string& text, const char* attribute, const std::string& value) {
    const std::string key = std::string(" ") + attribute + "=\"";
    const size_t state = text.find("<GameState");
    std::string out = text;
    const size_t at = out.find(key, state);
    if (at == std::string::npos || at > out.find('>', state)) return out.insert(state + 10, key + value + "\"");
    const size_t end = out.find('"', at + key.size());
    return out.replace(at + key.size(), end - at - key.size(), value);
}

using stored_records::LevelAsStarted;
using stored_records::Records;

class StoredGamePlaceTest : public menu_test::GameRunTest, public ::testing::WithParamInterface<Moment> {
protected:
    // A new run of the program: its field's globals made anew, and an empty
    // trophy room, as a new process has.
    void NewRun() {
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        ASSERT_TRUE(InitFieldGlobals());
        CGlove::Instance().ResetTrophyRoom();
    }
    void StartApp() {
        app_ = std::make_unique<CBrakmoor>(c3DGame::Instance());
        app_->SetGameSeed(kSeed);
        app_->Init();
    }
    // A new run of the program started in the level from the command line.
    void StartLevel(int episode, int level) {
        ASSERT_NO_FATAL_FAILURE(NewRun());
        g_profiles.ErasePlayerSuspendedGame(player_);
        g_profiles.SetPlayerState(player_, 0);
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = episode;
        g_GameStartRequest.level = level;
        StartApp();
        ASSERT_EQ(game().GetEpisodeNumber(), episode);
        ASSERT_EQ(game().GetLevelNumber(), level);
    }
    std::vector<uint8_t> StoredNow() {
        std::vector<uint8_t> text;
        EXPECT_TRUE(g_profiles.GetPlayerSuspendedGame(player_, text));
        return text;
    }
    static std::string Str(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    // The stored game of a moment, as the game wrote it (once a process).
    const Stored& StoredAt(Moment moment) {
        static std::map<Moment, Stored> made;
        if (const auto it = made.find(moment); it != made.end()) return it->second;
        Stored stored;
        const auto play = [&](int episode, int level) {
            StartLevel(episode, level);
            ReachPlay();
            MakeAMatch();
            // Play takes time on the game's clock, as the main loop gives it.
            for (int i = 0; i < 120; ++i) {
                GameClock().Advance(g_FramePeriod);
                Step();
            }
            stored.episode = episode;
            stored.level = level;
        };
        switch (moment) {
            case Moment::kLevelStart:
                StartLevel(0, 0);
                stored = {Str(StoredNow()), 0, 0};
                break;
            case Moment::kInPlay: {
                play(2, 4);
                std::vector<uint8_t> text;
                EXPECT_TRUE(game().SerializeState(text));
                stored.text = Str(text);
                break;
            }
            case Moment::kWonFigures:
            case Moment::kEpisodeEnd:
                moment == Moment::kWonFigures ? play(2, 4) : play(0, 9);
                Press(plat::VK_F1 + 8);
                EXPECT_EQ(game().GetState(), gsNextLevel);
                stored.text = Str(StoredNow());
                break;
            case Moment::kLifeLost: {
                play(1, 3);
                game().SetState(gsLifeLost);
                std::vector<uint8_t> text;
                EXPECT_TRUE(game().SerializeState(text));
                stored.text = Str(text);
                break;
            }
            case Moment::kBirdsTrap:
                // Stored by real play as a bird stood trapped, at the game's last level.
                stored = {stored_test::Sealed(data_test::ReadBytes(std::string(VOVARO_SOURCE_DIR) +
                                                                   "/tests/fuzz/corpus/saved_game/play_a_birds_trap.xml")),
                          4, 9};
                break;
        }
        EXPECT_EQ(CheckStoredGameSeal({stored.text.begin(), stored.text.end()}), StoredGameSeal::kSealed);
        return made.emplace(moment, stored).first->second;
    }

    // The level as a new start of it stores it, with the test's seed.
    const std::string& Fresh(int episode, int level) {
        static std::map<std::pair<int, int>, std::string> made;
        const auto key = std::make_pair(episode, level);
        if (const auto it = made.find(key); it != made.end()) return it->second;
        StartLevel(episode, level);
        return made.emplace(key, LevelAsStarted(StoredNow())).first->second;
    }

    Records ReadRecords() { return stored_records::ReadRecords(player_); }

    // Play, Continue: `text` as the player's stored game beside the row's
    // values, in a new run of the program. The offer's place, if one came.
    struct Outcome {
        std::optional<std::pair<int, int>> offered;
        bool in_game = false;
        bool to_selector = false;
        std::vector<std::string> lines;
        std::string log;
    };
    Outcome Continue(const std::string& text, const std::string& state = "0", const std::string& suspended = "1") {
        Outcome out;
        NewRun();
        EXPECT_TRUE(g_profiles.SetPlayerSuspendedGame(player_, {text.begin(), text.end()}));
        g_profiles.Database().execute("update playerData set state=" + state + ", suspended=" + suspended);
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = GameStartRequest::kNoEpisode;
        const size_t mark = data_test::ReadLog().size();
        StartApp();
        CGameMenu* menu = app_->GetMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return out;
        }
        menu->GetMainPanel().OnClick(menu->GetMainPanel().FindControl("ID_ARCADE"));
        menu->Update();
        if (menu->GetState() == CGameMenu::MenuState::Resume) {
            out.offered = {menu->GetResumePanel().GetEpisode(), menu->GetResumePanel().GetLevel()};
            menu->GetResumePanel().OnClick(menu->GetResumePanel().FindControl("ID_LOAD"));
            StepUntil([&] { return (g_Game.Get() && game().IsActive()) || app_->GetSelector()->IsActive(); }, 600);
            out.to_selector = app_->GetSelector()->IsActive();
        }
        out.in_game = g_Game.Get() && game().IsActive() && game().GetEpisodeNumber() >= 0;
        out.log = data_test::ReadLog().substr(mark);
        out.lines = log_test::Complaints(out.log);
        return out;
    }

    static size_t Count(const std::string& log, const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    }

    stored_oracle::Bench Bench() {
        return {field(), *GetGameSceneLink(),
                [this] {
                    if (game().PanelManager().IsReady(&game().StartEpisodeDialog()))
                        ClickControl(game().StartEpisodeDialog(), "ID_OK");
                    GameClock().Advance(g_FramePeriod);
                    Step();
                },
                [this](int from, int to) {
                    float x = 0, y = 0;
                    g_LevelCFG->CellCenterToScr(from, x, y);
                    ClickAt(x, y);
                    g_LevelCFG->CellCenterToScr(to, x, y);
                    ClickAt(x, y);
                },
                [this] { StepUntil([&] { return game().GetState() != gsLifeLost; }, 60 * 10); },
                {}};
    }

    // The level's points in the game's own text, and at a won level's
    // figures its time bonus: what a level that starts afresh earns again.
    static int64_t LevelPoints(const std::string& text) {
        int64_t points = Whole(Attribute(text, "GameField", "level_score")).value_or(0);
        points = std::max(points, Whole(Attribute(text, "GameState", "level_score")).value_or(0));
        return points + Whole(Attribute(text, "GameState", "time_bonus")).value_or(0);
    }

    // A text that is not the game's: the level starts afresh at the place,
    // exactly as a new start of it, and the player lives through nothing the
    // game cannot give.
    void JudgeNotTheGames(const std::string& text, const std::string& what) {
        SCOPED_TRACE(what);
        GameStateDesc judged;
        ASSERT_TRUE(PARSERS::ParseGameState({text.begin(), text.end()}, judged, false));
        const bool listed = judged.episode >= 0 && judged.episode < kEpisodes && judged.level >= 0 &&
                            judged.level < kLevelsPerEpisode;
        // The new start it is compared with, made in a run of its own first.
        const std::string fresh = listed ? Fresh(judged.episode, judged.level) : "";
        const Records before = ReadRecords();
        const Outcome out = Continue(text);
        ASSERT_FALSE(HasFatalFailure());
        if (!listed) {
            EXPECT_FALSE(out.in_game) << "a game started at no level of the game";
            EXPECT_NE(out.log.find("no level"), std::string::npos) << out.log;
            EXPECT_EQ(ReadRecords(), before);
            return;
        }
        ASSERT_TRUE(out.offered);
        EXPECT_EQ(*out.offered, std::make_pair(judged.episode, judged.level));
        ASSERT_TRUE(out.in_game) << out.log;
        EXPECT_EQ(Count(out.log, kNotTheGames), 1u) << out.log;
        ASSERT_EQ(game().GetEpisodeNumber(), judged.episode);
        ASSERT_EQ(game().GetLevelNumber(), judged.level);
        // The stored game right after is the level as a new start has it.
        const std::string resumed = LevelAsStarted(StoredNow());
        EXPECT_EQ(resumed, fresh);
        // The place and the total before the level, its points not kept (as
        // the text holds them: one cut short may have lost the field's
        // count), and the lives the level started with: those its points
        // bought, one for each 50 000 crossed, go with them.
        const std::string score = Attribute(text, "GameState", "score");
        const int64_t total = std::clamp<int64_t>(Whole(score).value_or(0), 0, level_limits::kMaxSavedScore);
        const int64_t started = std::max<int64_t>(total - LevelPoints(text), 0);
        EXPECT_EQ(game().GetScore(), started);
        const int64_t bought = total / 50000 - started / 50000;
        EXPECT_EQ(game().GetLives(), std::max<int64_t>(judged.lives - bought, 1));
        // Damage is no failed check of the game's own (from the offer on: a
        // new start of the program in this process has its own), and the one
        // line is all the offer and the resume say of it.
        const size_t offer = out.log.find("Activating LoadSuspendedDialog");
        ASSERT_NE(offer, std::string::npos) << out.log;
        EXPECT_EQ(out.log.find(" failed: ", offer), std::string::npos) << out.log.substr(offer);
        EXPECT_EQ(out.log.find("Parse error"), std::string::npos) << out.log;
        // Left alone, then played: no life lost, nothing won, the swaps act.
        stored_oracle::Bench bench = Bench();
        stored_oracle::Resume resume;
        resume.lines = out.lines;
        const std::string fault = stored_oracle::Judge(bench, resume, nullptr, false);
        EXPECT_TRUE(fault.empty()) << fault;
        EXPECT_EQ(ReadRecords(), before) << "written without a win";
    }

    // A text the game wrote, beside the row's values.
    void JudgeTheGames(Moment moment, const Stored& stored, const std::string& state, const std::string& suspended) {
        SCOPED_TRACE("state " + state + ", suspended " + suspended);
        const Outcome out = Continue(stored.text, state, suspended);
        ASSERT_FALSE(HasFatalFailure());
        if (suspended == "0") {
            EXPECT_FALSE(out.offered) << "a game offered where the row keeps none";
            EXPECT_EQ(g_GameStartRequest.mode, 0);
            return;
        }
        ASSERT_TRUE(out.offered);
        EXPECT_EQ(Count(out.log, kNotTheGames), 0u) << out.log;
        const bool mark = state == "1";
        // Lines about the stored game, the stray mark's own aside.
        const std::regex about("saved|suspended|stored|restored", std::regex::icase);
        std::vector<std::string> others;
        for (const std::string& line : out.lines)
            if (line.find(kStrayMark) == std::string::npos && std::regex_search(line, about)) others.push_back(line);
        std::string said;
        for (const std::string& line : others) said += "\n  [" + line + "]";
        EXPECT_EQ(others.size(), 0u) << said;
        if (mark && moment == Moment::kEpisodeEnd) {
            // The offer is the next episode's start, through the selector.
            EXPECT_EQ(*out.offered, std::make_pair(stored.episode + 1, 0));
            EXPECT_EQ(Count(out.log, kStrayMark), 0u) << out.log;
            EXPECT_TRUE(out.to_selector);
            EXPECT_EQ(g_GameStartRequest.mode, 2);
            return;
        }
        EXPECT_EQ(*out.offered, std::make_pair(stored.episode, stored.level));
        ASSERT_TRUE(out.in_game) << out.log;
        EXPECT_EQ(game().GetEpisodeNumber(), stored.episode);
        EXPECT_EQ(game().GetLevelNumber(), stored.level);
        EXPECT_EQ(Count(out.log, kStrayMark), mark ? 1u : 0u) << out.log;
        if (mark) {
            EXPECT_EQ(g_profiles.GetPlayerState(player_), 0);
        }
        // Whole: the board as stored (one stored as a life was lost starts
        // its level afresh by its own flag).
        if (moment != Moment::kLifeLost) {
            EXPECT_EQ(Balls(StoredNow()), Balls({stored.text.begin(), stored.text.end()}));
        }
    }
};

TEST_P(StoredGamePlaceTest, AValueThatPlacesThePlayerChangedByHandStartsTheLevelAfreshAtTheJudgedPlace) {
    const Stored& stored = StoredAt(GetParam());
    ASSERT_FALSE(HasFailure());
    for (const Place& place : Places())
        for (const std::string& value : place.values) {
            const std::string text = WithPlace(stored.text, place.attribute, value);
            if (text == stored.text) continue;
            ASSERT_NO_FATAL_FAILURE(JudgeNotTheGames(text, std::string(place.attribute) + "=\"" + value + "\""));
        }
}

TEST_P(StoredGamePlaceTest, ATextChangedAnywhereWithItsSealLeftAsWrittenIsNotTheGames) {
    const Stored& stored = StoredAt(GetParam());
    ASSERT_FALSE(HasFailure());
    const std::string& text = stored.text;
    std::vector<std::pair<std::string, std::string>> changed;
    // A byte flipped in the level's own part, in a ball, and in the seal.
    for (const char* near : {"<GameField", "<Ball ", "CRC-32 "}) {
        const size_t at = text.find(near);
        if (at == std::string::npos) continue;
        std::string t = text;
        t[at + std::string(near).size() + 1] ^= 0x01;
        changed.emplace_back(std::string("a byte flipped after ") + near, t);
    }
    changed.emplace_back("cut short", text.substr(0, text.size() * 2 / 3) + "</Suspended>");
    changed.emplace_back("cut before its seal", text.substr(0, text.rfind("<!--")));
    changed.emplace_back("its last byte cut", text.substr(0, text.size() - 1));
    changed.emplace_back("cut before its closing tag", text.substr(0, text.rfind("</Suspended>")));
    {
        std::string t = text;
        changed.emplace_back("an attribute added", t.insert(t.find("<GameField") + 10, " kill_vovaro_cell=\"0\""));
    }
    // Sealed again, a text that no longer parses whole is still not the game's.
    const std::string unclosed = stored_test::Sealed(text.substr(0, text.rfind("</Suspended>")));
    changed.emplace_back("cut before its closing tag, sealed again", unclosed);
    // Each keeps its GameState whole, which places the player.
    for (const auto& [what, t] : changed) ASSERT_NO_FATAL_FAILURE(JudgeNotTheGames(t, what));
    if (GetParam() != Moment::kEpisodeEnd) return;
    // Nor is it a game stored at an episode's end: the next-episode mark
    // beside it is held, and Continue starts the stored level afresh.
    const Outcome marked = Continue(unclosed, "1");
    ASSERT_TRUE(marked.offered);
    EXPECT_EQ(*marked.offered, std::make_pair(stored.episode, stored.level));
    EXPECT_EQ(Count(marked.log, kStrayMark), 1u) << marked.log;
    EXPECT_EQ(Count(marked.log, kNotTheGames), 1u) << marked.log;
    EXPECT_EQ(marked.log.find("Parse error"), std::string::npos) << marked.log;
}

TEST_P(StoredGamePlaceTest, TheGamesOwnTextResumesWholeBesideEachValueOfThePlayersRow) {
    const Stored& stored = StoredAt(GetParam());
    ASSERT_FALSE(HasFailure());
    for (const std::string& value : kRowValues) {
        ASSERT_NO_FATAL_FAILURE(JudgeTheGames(GetParam(), stored, value, "1"));
        ASSERT_NO_FATAL_FAILURE(JudgeTheGames(GetParam(), stored, "0", value));
    }
}

INSTANTIATE_TEST_SUITE_P(EachMoment, StoredGamePlaceTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(Name(info.param)); });

}  // namespace
