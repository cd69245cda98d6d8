// A stored game refused at its resume (Play, Continue) leaves nothing behind:
// the level stored right after the refusal, and again once it has run on
// for a while, is the level as a new start of it has it with the same seed
// (the game's score, lives, best-score entry and the level's timer aside),
// and the game's total is the one the level started with.
// Each row refuses a real stored game (episode 3, level 5, with the
// fragments, tool charges and episode message of a game well under way) for
// another reason, with the reader's own line and never a failed check.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stored/sealed_text.h"
#include "engine/data_test_support.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "game_run_support.h"
#include "stored_game_records.h"

namespace {

const char* const kStoredGame = "/tests/fuzz/corpus/saved_game/episode3_level5_left.xml";
constexpr int kEpisode = 2;
constexpr int kLevel = 4;
constexpr uint32_t kSeed = 20261213;
constexpr int kFramesOn = 240;
constexpr const char* kHole = "29";  // a cell the level's map leaves out

using Edit = std::pair<std::string, std::pair<const char*, const char*>>;  // element, attribute, value

// The stored game with the attributes set (added where missing); `without`
// (when given) left out.
std::string Edited(const std::vector<Edit>& edits, const std::string& without = "") {
    std::string text = data_test::ReadBytes(std::string(VOVARO_SOURCE_DIR) + kStoredGame);
    if (!without.empty()) {
        const size_t at = text.find(without);
        EXPECT_NE(at, std::string::npos) << without;
        if (at != std::string::npos) text.erase(at, without.size());
    }
    CXMLFile xml;
    xml.Parse(text);
    for (const auto& [path, attribute] : edits) {
        CXMLNode node = xml.SelectSingleNode("//Suspended/" + path);
        EXPECT_TRUE(node.IsValid()) << path;
        node.SetAttribute(attribute.first, attribute.second);
    }
    std::string out;
    xml.GetXML(out);
    return out;
}

std::string WithBall(std::string text, const std::string& ball) {
    return text.insert(text.find("</BallsField>"), ball);
}

// The text with every `from` tag named `to`: a block the reader does not find.
std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A game well under way: the episode's four fragments so far on its artefact.
const Edit kUnderWay {"Artefact", {"fragment", "4"}};

struct Row {
    const char* name;
    std::string text;
};

std::vector<Row> Rows() {
    const Edit ball_in_hole {"BallsField/Ball[@cell_index='17']", {"cell_index", kHole}};
    return {
        {"the episode message at level 5 and a ball in a hole",
         Edited({kUnderWay, {"GameField", {"show_begin_episode", "2"}}, ball_in_hole})},
        {"a tool's credit missing and a bird in a hole",
         Edited({kUnderWay, {"Birds/Bird[@cell_index='3']", {"cell_index", kHole}}},
                "<ResCredit type=\"2\" amount=\"3\" />")},
        {"a second ball on a cell",
         WithBall(Edited({kUnderWay}), "<Ball cell_index=\"17\" graph_type=\"1\" lock_solidity=\"0\" state=\"0\" />")},
        {"a ball in a hole", Edited({kUnderWay, ball_in_hole})},
        {"a whole artefact with a fragment in the field",
         Edited({{"Artefact", {"fragment", "10"}},
                 {"GameField", {"stage", "1"}},
                 {"GameField", {"num_fragments_fallen", "1"}},
                 {"BallsField/Ball[@cell_index='17']", {"graph_type", "23"}},
                 {"BallsField/Ball[@cell_index='25']", {"cell_index", kHole}}})},
        {"another episode's artefact", Edited({kUnderWay, {"Artefact", {"active_artefact", "0"}}})},
        {"the artefact's block missing", Renamed(Edited({kUnderWay}), "<Artefact ", "<Artefakt ")},
        {"a damaged active artefact", Edited({kUnderWay, {"Artefact", {"active_artefact", "abc"}}})},
        // Refused as its board is read, before any value is judged: only the
        // refusal itself puts back the episode message, the artefact and the
        // trophy its whole artefact collected.
        {"the tiles' block missing, with the episode message at level 5 and a whole artefact",
         Renamed(Edited({{"Artefact", {"fragment", "10"}}, {"GameField", {"show_begin_episode", "2"}}}), "VovaroCells",
                 "VovaroCellz")},
        {"won figures on a refused board",
         Edited({kUnderWay, {"GameState", {"level_won", "1"}}, {"GameState", {"time_bonus", "500"}},
                 {"GameState", {"level_score", "150"}}, ball_in_hole})},
    };
}

using stored_records::LevelAsStarted;

class RefusedStoredGameTest : public menu_test::GameRunTest {
protected:
    // A new run of the program with the seed: the stored game resumed
    // (`stored`), or the level started afresh (empty).
    void Run(const std::string& stored) {
        app_.reset();
        g_Game.Reset();
        ShutdownFieldGlobals();
        ASSERT_TRUE(InitFieldGlobals());
        if (!stored.empty()) {
            ASSERT_TRUE(g_profiles.SetPlayerSuspendedGame(player_, stored_test::SealedBytes(stored)));
        }
        g_GameStartRequest = GameStartRequest {};
        g_GameStartRequest.episode = kEpisode;
        g_GameStartRequest.level = kLevel;
        g_GameStartRequest.mode = stored.empty() ? 0 : 1;
        app_ = std::make_unique<CBrakmoor>(c3DGame::Instance());
        app_->SetGameSeed(kSeed);
        app_->Init();
        ASSERT_EQ(game().GetEpisodeNumber(), kEpisode);
        ASSERT_EQ(game().GetLevelNumber(), kLevel);
    }
    // The level as stored when it started, and once it has run on.
    std::pair<std::string, std::string> Stored() {
        std::vector<uint8_t> at_start, run_on;
        EXPECT_TRUE(g_profiles.GetPlayerSuspendedGame(player_, at_start));
        for (int i = 0; i < kFramesOn; ++i) {
            Step();
            if (HasFatalFailure()) return {};
        }
        EXPECT_TRUE(game().SerializeState(run_on));
        return {LevelAsStarted(at_start), LevelAsStarted(run_on)};
    }
};

TEST_F(RefusedStoredGameTest, TheLevelStoredAfterARefusalIsTheLevelStartedAfresh) {
    ASSERT_NO_FATAL_FAILURE(Run(""));
    const auto fresh = Stored();
    ASSERT_NE(fresh.second.find("<BallsField>"), std::string::npos) << fresh.second;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        const size_t mark = data_test::ReadLog().size();
        ASSERT_NO_FATAL_FAILURE(Run(row.text));
        const std::string log = data_test::ReadLog().substr(mark);
        EXPECT_NE(log.find("the level starts afresh"), std::string::npos) << "not refused";
        // Damaged data is said by its reader, never as a failed check (from
        // the resume on: a new start of the program in this process has its own).
        const size_t resume = log.find("Loading suspended game");
        ASSERT_NE(resume, std::string::npos) << log;
        EXPECT_EQ(log.find(" failed: ", resume), std::string::npos) << log.substr(resume);
        // The total the level started with: the stored 150 are the level's own
        // points (and a won level's bonus is its own too), earned again in play.
        EXPECT_EQ(game().GetScore(), 0);
        EXPECT_EQ(game().GetLives(), 3);
        const auto resumed = Stored();
        EXPECT_EQ(resumed.first, fresh.first);
        EXPECT_EQ(resumed.second, fresh.second);
    }
}

}  // namespace
