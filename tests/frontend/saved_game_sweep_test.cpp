// A real stored game (episode 3, level 5, left through the pause menu) with
// one whole-number attribute damaged at a time, resumed through the menu as
// Play, Continue resumes it, and judged by the oracle of what a player lives
// through. Whatever the damage, the resume offer names the stored level; the
// resume keeps the board or refuses it with a line that names the attribute,
// and no value changes without such a line; left alone for 600 frames the
// game loses no life and wins nothing the stored game as it stands does not;
// the player's swaps act; no best time, best score or trophy is written
// without a win; and the level is still won by the field's own hits, with
// sound figures (under the sanitizers: nothing overflows). The same game
// played on is a state the game can reach: the predicate of the reachable
// state finds nothing in it. Each damaged text is sealed as the game seals
// what it writes, so that the damage reaches the readers behind the seal.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stored/sealed_text.h"
#include "engine/base_app.h"
#include "engine/data_test_support.h"
#include "engine/game_clock.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/field_globals.h"
#include "field/glove.h"
#include "field/reachable_state.h"
#include "frontend/game_menu.h"
#include "game_run_support.h"
#include "levels/log_complaints.h"
#include "profiles/user_profiles.h"
#include "stored/player_oracle.h"
#include "stored_game_records.h"

namespace {

const char* const kFixture = "/tests/fuzz/corpus/saved_game/episode3_level5_left.xml";
constexpr int kEpisode = 2;
constexpr int kLevel = 4;

// The values every attribute is given in turn: the edges of a whole number,
// and small values the game writes for its flags and stages elsewhere.
const std::vector<std::string> kDamage = {"-1", "0", "1", "2", "2147483647", "2147483648", "99999999999", "abc", ""};

// One attribute of one element of the stored game. `key` names the attribute
// that tells the element apart among its siblings (empty for single ones);
// `places` marks a value that places things, which may cost the board.
struct Target {
    std::string element;  // XPath below "Suspended"
    std::string key;
    std::string attribute;
    bool places;
    // What a missing attribute stands for when the game writes the value back
    // (a bonus ball's "no previous kind" is 0 or nothing), or, for a value the
    // game reads but never restores (a ball's age starts afresh), nothing.
    std::optional<std::string> absent = std::nullopt;
    bool restored = true;
};

// The stored game as the test damages it: the real save, with the attributes
// the game writes only in other moments (a swap under way, a won level's
// figures) added so that they are swept too.
std::string BaseText() {
    const std::string text = data_test::ReadBytes(std::string(VOVARO_SOURCE_DIR) + kFixture);
    CXMLFile xml;
    xml.Parse(text);
    CXMLNode field = xml.SelectSingleNode("//Suspended/GameField");
    // Two resting plain balls side by side in the bottom row.
    field.SetAttribute("swap_from", "73");
    field.SetAttribute("swap_to", "74");
    field.SetAttribute("swap_back", "0");
    std::vector<uint8_t> out;
    xml.GetXML(out);
    return {out.begin(), out.end()};
}

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = [] {
        std::vector<Target> t;
        for (const char* a : {"episode", "level", "hiscore_id", "time_bonus", "level_score"})
            t.push_back({"GameState", "", a, true});
        for (const char* a : {"score", "lives"}) t.push_back({"GameState", "", a, false});
        for (const char* a : {"level_is_starting", "level_timer", "level_score", "num_fragments_at_the_level",
                              "num_fragments_fallen", "stage", "show_begin_episode", "swap_back"})
            t.push_back({"GameField", "", a, false});
        // The plates killed tell which puzzle cells the board must still hold:
        // a count past the board's own refuses it.
        t.push_back({"GameField", "", "kill_vovaro_cell", true});
        for (const char* a : {"swap_from", "swap_to"}) t.push_back({"GameField", "", a, true});
        for (const char* type : {"1", "2", "3"}) {
            const std::string credit = std::string("GameField/ResCredit[@type='") + type + "']";
            t.push_back({credit, "type", "type", true});
            t.push_back({credit, "type", "amount", false});
        }
        t.push_back({"VovaroCells/Cell[@index='46']", "index", "index", true});
        t.push_back({"VovaroCells/Cell[@index='46']", "index", "graph_types", true});
        // A plain ball, a locked one and a bonus ball.
        for (const char* cell : {"17", "57", "65"}) {
            const std::string ball = std::string("BallsField/Ball[@cell_index='") + cell + "']";
            for (const char* a : {"cell_index", "graph_type", "lock_solidity"}) t.push_back({ball, "cell_index", a, true});
            // A ball on its way comes back resting, as the game resumes it.
            t.push_back({ball, "cell_index", "state", false, std::nullopt, false});
            t.push_back({ball, "cell_index", "existence_time", false, std::nullopt, false});
        }
        t.push_back({"BallsField/Ball[@cell_index='65']", "cell_index", "prev_graph_type", true, "0"});
        t.push_back({"Birds/Bird[@cell_index='3']", "cell_index", "cell_index", true});
        t.push_back({"Birds/Bird[@cell_index='3']", "cell_index", "state", false});
        t.push_back({"Artefact", "", "active_artefact", true});
        t.push_back({"Artefact", "", "fragment", false});
        t.push_back({"Artefact", "", "show", false});
        return t;
    }();
    return targets;
}

std::string Damaged(const std::string& base, const Target& target, const std::string& value) {
    CXMLFile xml;
    xml.Parse(base);
    CXMLNode node = xml.SelectSingleNode("//Suspended/" + target.element);
    EXPECT_TRUE(node.IsValid()) << target.element;
    node.SetAttribute(target.attribute, value);
    std::vector<uint8_t> out;
    xml.GetXML(out);
    return {out.begin(), out.end()};
}


// How the readers call the element that holds the attribute in their lines
// ("saved ball 3", by its place among its siblings), found in `base`.
std::string Owner(const std::string& base, const Target& target) {
    const std::string path = target.element.substr(0, target.element.find('['));
    const std::string name = path.substr(path.rfind('/') + 1);
    static const std::vector<std::pair<std::string, std::string>> kOwners = {
        {"GameState", "saved game"},      {"GameField", "saved field"},  {"Artefact", "saved artefact"},
        {"Ball", "saved ball"},           {"Bird", "saved bird"},        {"Cell", "saved puzzle cell"},
        {"ResCredit", "saved tool credit"}};
    std::string owner;
    for (const auto& [element, called] : kOwners)
        if (element == name) owner = called;
    EXPECT_FALSE(owner.empty()) << target.element;
    if (path == target.element) return owner;  // one of its kind
    CXMLFile xml;
    xml.Parse(base);
    const CXMLNode element = xml.SelectSingleNode("//Suspended/" + target.element);
    const CXMLNodeList siblings = xml.SelectNodes("//Suspended/" + path);
    for (int i = 0; i < siblings.GetLength(); ++i)
        if (siblings.GetItem(i).GetAttribute(target.key, "") == element.GetAttribute(target.key, ""))
            return owner + " " + std::to_string(i);
    ADD_FAILURE() << "no " << target.element;
    return owner;
}

// The text as a regular expression that matches it alone.
std::string Escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// A line reports this attribute's own value: its name with the damaged value
// ("cell_index 99", "episode \"abc\"", "active_artefact is 0"), or its name
// in a clause about its element ("the saved ball 3's fall_speed is ...",
// "the saved game's time_bonus and level_score count ...", "the saved bird 2
// has no cell_index"). A line that only holds the word does not.
bool Names(const std::vector<std::string>& complaints, const std::string& attribute, const std::string& value,
           const std::string& owner) {
    const std::string name = "\\b" + attribute + "\\b";
    const std::string shown = value.empty() ? "\"\"" : "(\"?)" + Escaped(value) + "\\1";
    const std::regex with_value(name + "\\s+(?:is\\s+)?" + shown + "(?![\\w.])");
    const std::regex with_element("\\bthe " + Escaped(owner) + "(?:'s [^;,]*" + name + "| has no " + name + ")");
    for (const std::string& line : complaints)
        if (std::regex_search(line, with_value) || std::regex_search(line, with_element)) return true;
    return false;
}

// The text as a whole number of 32 bits, if it is one as the game writes it.
std::optional<int> AsInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The pieces of the board: balls as (cell, kind), puzzle cells as (cell, layers).
using Board = std::pair<std::set<std::pair<int, int>>, std::set<std::pair<int, std::string>>>;

Board BoardOf(const std::string& text) {
    CXMLFile xml;
    xml.Parse(text);
    Board board;
    const CXMLNodeList balls = xml.SelectNodes("//Suspended/BallsField/Ball");
    for (int i = 0; i < balls.GetLength(); ++i)
        board.first.emplace(balls.GetItem(i).GetAttributeInt("cell_index", -1),
                            balls.GetItem(i).GetAttributeInt("graph_type", -1));
    const CXMLNodeList cells = xml.SelectNodes("//Suspended/VovaroCells/Cell");
    for (int i = 0; i < cells.GetLength(); ++i)
        board.second.emplace(cells.GetItem(i).GetAttributeInt("index", -1), cells.GetItem(i).GetAttribute("graph_types", ""));
    return board;
}

// How many pieces of `a` are not in `b`.
template <class Set>
size_t Missing(const Set& a, const Set& b) {
    size_t n = 0;
    for (const auto& piece : a) n += b.count(piece) == 0 ? 1 : 0;
    return n;
}

// The board came back but for the damaged piece (one ball or one cell).
bool BoardKept(const std::string& before, const std::string& after) {
    const Board a = BoardOf(before), b = BoardOf(after);
    return Missing(a.first, b.first) + Missing(a.second, b.second) <= 1;
}

// The attribute as the resumed game stores it again, for the element the
// damaged text names (found by its key's value as damaged).
std::optional<std::string> StoredAgain(const std::string& stored, const Target& target, const std::string& value,
                                       const std::string& base) {
    CXMLFile xml;
    xml.Parse(stored);
    std::string path = target.element;
    if (!target.key.empty()) {
        // The element is found by its key, which the damage may have changed.
        CXMLFile original;
        original.Parse(base);
        std::string key_value = original.SelectSingleNode("//Suspended/" + target.element).GetAttribute(target.key, "");
        if (target.attribute == target.key) key_value = value;
        path = path.substr(0, path.find('[')) + "[@" + target.key + "='" + key_value + "']";
    }
    const CXMLNode node = xml.SelectSingleNode("//Suspended/" + path);
    if (!node.IsValid() || !node.SelectSingleNode("@" + target.attribute).IsValid()) return std::nullopt;
    return node.GetAttribute(target.attribute, "");
}

using stored_records::Records;

class SavedGameSweepTest : public menu_test::GameRunTest, public ::testing::WithParamInterface<size_t> {
protected:
    // Play, Continue through the menu: `text` as the player's stored game,
    // the resume offer read, then its Load. The offer's episode and level
    // (-1 when no offer came).
    std::pair<int, int> Continue(const std::string& text) {
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        EXPECT_TRUE(InitFieldGlobals());
        EXPECT_TRUE(g_profiles.SetPlayerSuspendedGame(player_, stored_test::SealedBytes(text)));
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = GameStartRequest::kNoEpisode;
        StartApp();
        CGameMenu* menu = app_->GetMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return {-1, -1};
        }
        menu->GetMainPanel().OnClick(menu->GetMainPanel().FindControl("ID_ARCADE"));
        menu->Update();
        if (menu->GetState() != CGameMenu::MenuState::Resume) return {-1, -1};
        const std::pair<int, int> offered {menu->GetResumePanel().GetEpisode(), menu->GetResumePanel().GetLevel()};
        menu->GetResumePanel().OnClick(menu->GetResumePanel().FindControl("ID_LOAD"));
        StepUntil([&] { return g_Game.Get() && game().IsActive(); }, 600);
        return offered;
    }

    Records ReadRecords() { return stored_records::ReadRecords(player_); }

    void ClickCell(int cell) {
        float x = 0, y = 0;
        g_LevelCFG->CellCenterToScr(cell, x, y);
        ClickAt(x, y);
    }

    // The oracle's bench: the real application, frame by frame.
    stored_oracle::Bench Bench() {
        return {field(), *GetGameSceneLink(),
                // A frame period of game time, as the main loop gives each
                // frame; the player closes the episode's start dialog.
                [this] {
                    if (game().PanelManager().IsReady(&game().StartEpisodeDialog()))
                        ClickControl(game().StartEpisodeDialog(), "ID_OK");
                    GameClock().Advance(g_FramePeriod);
                    Step();
                },
                [this](int from, int to) {
                    ClickCell(from);
                    ClickCell(to);
                },
                // The scene's dying dialog goes by itself and the level starts again.
                [this] { StepUntil([&] { return game().GetState() != gsLifeLost; }, 60 * 10); },
                {}};
    }

    // What the stored game as it stands brings when it is left alone (once a process).
    const stored_oracle::Idle& AsStored(const std::string& base) {
        static const stored_oracle::Idle idle = [&] {
            Continue(base);
            stored_oracle::Bench bench = Bench();
            std::string fault;
            const stored_oracle::Idle out = stored_oracle::LeaveAlone(bench, fault);
            EXPECT_TRUE(fault.empty()) << fault;
            return out;
        }();
        return idle;
    }

    // The game as it stands is one the game can reach.
    void ExpectReachable(const char* when) {
        ReachableContext context;
        context.episode = game().GetEpisodeNumber();
        context.level = game().GetLevelNumber();
        context.artefact = CGlove::Instance().GetActiveArtefact();
        context.at_won_figures = game().GetState() == gsNextLevel;
        const std::optional<StateBreach> breach = FindStateBreach(field(), context);
        EXPECT_FALSE(breach) << when << ", the " << breach->owner << "'s " << breach->attribute << " "
                             << breach->value << " breaks the rule: " << breach->rule;
    }

    // One damaged stored game, from the menu's resume offer to the won level's figures.
    void Sweep(const std::string& base, const Target& target, const std::string& value) {
        const stored_oracle::Idle& as_stored = AsStored(base);
        const std::string text = Damaged(base, target, value);
        const Records before = ReadRecords();
        const size_t mark = data_test::ReadLog().size();
        const std::pair<int, int> offered = Continue(text);
        ASSERT_FALSE(HasFatalFailure());
        const std::string log = data_test::ReadLog().substr(mark);
        const std::vector<std::string> complaints = log_test::Complaints(log);
        const bool named = Names(complaints, target.attribute, value, Owner(base, target));
        std::string said;
        for (const std::string& line : complaints) said += "\n  " + line;
        // The offer names the stored level, unless the damage is to its numbers.
        if (target.element != "GameState" || (target.attribute != "episode" && target.attribute != "level")) {
            EXPECT_EQ(offered, std::make_pair(kEpisode, kLevel)) << "the resume offer names another level";
        }
        const bool playing = g_Game.Get() && game().IsActive() && game().GetEpisodeNumber() >= 0;
        std::vector<uint8_t> stored;
        const bool has_stored = g_profiles.GetPlayerSuspendedGame(player_, stored) && !stored.empty();
        const std::string again(stored.begin(), stored.end());

        // The board stays, or its loss names the attribute; a game stored as
        // a life was lost starts its level afresh by its own flag.
        if (target.attribute == "level_is_starting" && value == "1")
            return JudgePlay(as_stored, mark, before, complaints, said, target, value);
        const bool kept = has_stored && BoardKept(text, again);
        if (!target.places) {
            EXPECT_TRUE(kept) << "a figure cost the board" << said;
        }
        EXPECT_TRUE(kept || named) << "the board was lost without a line naming it" << said;

        // A value the game does not keep as written leaves a line.
        const std::optional<int> written = AsInt(value);
        std::optional<std::string> read = has_stored ? StoredAgain(again, target, value, base) : std::nullopt;
        if (!read && has_stored && kept) read = target.absent;
        // A value that is read but not restored is checked for its range only (never below 0).
        const bool same = target.restored ? written && read && AsInt(*read) == written : written && *written >= 0;
        EXPECT_TRUE(same || named) << "stored again as " << (read ? "\"" + *read + "\"" : std::string("nothing"))
                                   << " without a line naming it" << said;

        if (!playing) return;
        JudgePlay(as_stored, mark, before, complaints, said, target, value);
    }

    // What the player lives through once the damaged game is resumed, from
    // its idle frames to the won level's figures.
    void JudgePlay(const stored_oracle::Idle& as_stored, size_t mark, const Records& before,
                   const std::vector<std::string>& complaints, const std::string& said, const Target& target,
                   const std::string& value) {
        if (!(g_Game.Get() && game().IsActive() && game().GetEpisodeNumber() >= 0)) return;
        const std::string log = data_test::ReadLog().substr(mark);
        const std::pair<int, int> here {game().GetEpisodeNumber(), game().GetLevelNumber()};
        // What the player lives through: left alone, then a few swaps.
        stored_oracle::Resume resume;
        resume.kept = log.find("the level starts afresh") == std::string::npos;
        resume.at_figures = game().GetState() == gsNextLevel;
        resume.lines = complaints;
        resume.changes.push_back({target.element, target.attribute, "", value});
        stored_oracle::Bench bench = Bench();
        const std::string fault = stored_oracle::Judge(bench, resume, &as_stored, false);
        EXPECT_TRUE(fault.empty()) << fault << said;
        if (!fault.empty() || HasFatalFailure()) return;
        if (game().GetState() == gsNextLevel) return;
        ExpectReachable("played on");
        // Nothing the player keeps is written without a win.
        EXPECT_EQ(ReadRecords(), before) << "written without a win: " << ReadRecords().Describe() << "; before: "
                                         << before.Describe();
        // Won by the field's own hits: the figures stay sound.
        const int32_t score = game().GetScore();
        const std::string won = stored_oracle::WinByHits(bench);
        EXPECT_TRUE(won.empty()) << won << said;
        if (game().GetState() != gsNextLevel) return;
        std::vector<uint8_t> figures;
        ASSERT_TRUE(game().SerializeState(figures));
        CXMLFile xml;
        xml.Parse(figures);
        const CXMLNode state = xml.SelectSingleNode("//Suspended/GameState");
        EXPECT_GE(state.GetAttributeInt("time_bonus", 0), 0);
        EXPECT_GE(state.GetAttributeInt("level_score", 0), 0);
        EXPECT_GE(game().GetScore(), score) << "the win took points away";
        // The win writes the level's time and the game's own score, and no trophy.
        const Records after = ReadRecords();
        EXPECT_GT(after.TimeAt(here), 0) << "no time stored for the won level: " << after.Describe();
        Records others = after;
        others.times[static_cast<size_t>(here.first * stored_records::kLevelsPerEpisode + here.second)] = before.TimeAt(here);
        others.top_score = before.top_score;
        EXPECT_EQ(others, before) << "written beyond the won level: " << after.Describe();
        EXPECT_LE(after.top_score, std::max(before.top_score, game().GetScore())) << after.Describe();
    }
};

TEST_P(SavedGameSweepTest, ADamagedAttributeKeepsTheBoardOrSaysWhy) {
    const Target& target = Targets()[GetParam()];
    const std::string base = BaseText();
    ASSERT_TRUE(CXMLFile().Parse(base));
    for (const std::string& value : kDamage) {
        SCOPED_TRACE(target.element + " " + target.attribute + "=\"" + value + "\"");
        ASSERT_NO_FATAL_FAILURE(Sweep(base, target, value));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAttribute, SavedGameSweepTest, ::testing::Range<size_t>(0, Targets().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             const Target& t = Targets()[info.param];
                             std::string name = t.element.substr(0, t.element.find('[')) + "_" + t.attribute + "_" +
                                                std::to_string(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The sound stored game itself resumes with its board and no line of damage.
TEST_F(SavedGameSweepTest, TheSoundStoredGameResumesWholeAndQuiet) {
    const std::string base = BaseText();
    const size_t mark = data_test::ReadLog().size();
    ASSERT_NO_FATAL_FAILURE(ResumeStoredGame(base, kEpisode, kLevel));
    const std::string log = data_test::ReadLog().substr(mark);
    for (const std::string& line : log_test::Complaints(log))
        EXPECT_FALSE(std::regex_search(line, std::regex("saved|suspended", std::regex::icase))) << line;
    std::vector<uint8_t> stored;
    ASSERT_TRUE(g_profiles.GetPlayerSuspendedGame(player_, stored));
    EXPECT_EQ(BoardOf(std::string(stored.begin(), stored.end())), BoardOf(base));
    EXPECT_EQ(game().GetEpisodeNumber(), kEpisode);
    EXPECT_EQ(game().GetLevelNumber(), kLevel);
}

}  // namespace
