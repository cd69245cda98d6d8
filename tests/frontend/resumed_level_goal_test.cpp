// A real stored game (episode 3, level 5, left through the pause menu) with
// one thing damaged at a time, resumed as Play, Continue resumes it and then
// played to the level's win without the debug key: the puzzle layers are
// cleared by the field's own hit, and the fragment is brought down by
// clearing the balls under it. Whatever the damage, the board is kept or
// refused with a line that names it, the level reaches its goal exactly when
// its last layer is cleared, and it brings exactly one fragment to the
// episode's artefact.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/data_test_support.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/field_globals.h"
#include "field/field_state.h"
#include "field/glove.h"
#include "field/tiles_field.h"
#include "game_run_support.h"

namespace {

const char* const kStoredGame = "/tests/fuzz/corpus/saved_game/episode3_level5_left.xml";
constexpr int kEpisode = 2;
constexpr int kLevel = 4;
constexpr int kLevelLayers = 39;   // the level's puzzle layers
constexpr int kStoredLayers = 36;  // those the stored game still holds
constexpr int kHole = 29;          // a cell the level's map leaves out (column 2, row 3)
constexpr int kBottomRow = 72;     // the first cell of the field's bottom row (9 by 9)
constexpr const char* kFragmentKind = "23";  // the fragment of the episode's artefact
constexpr int kMostTimeBonus = 46800;  // the level's bonus for a win in 1 ms (episode 3, ace time 140 s)

// What the resume does with the board.
enum class Board { kKept, kRefused };

struct Row {
    const char* name;
    std::function<std::string(std::string)> damage;
    Board board;
    const char* named;  // the attribute a line must name; none for a sound save
    int layers = kStoredLayers;  // what a kept board holds at the resume
    bool brings = true;          // the level's fragment is still to come to the artefact
};

std::string StoredText() { return data_test::ReadBytes(std::string(VOVARO_SOURCE_DIR) + kStoredGame); }

// The stored game with the attribute of the element at `path` (below
// "Suspended") set; added where the element has none.
std::string WithAttribute(const std::string& text, const std::string& path, const char* attribute,
                          const std::string& value) {
    CXMLFile xml;
    xml.Parse(text);
    CXMLNode node = xml.SelectSingleNode("//Suspended/" + path);
    EXPECT_TRUE(node.IsValid()) << path;
    node.SetAttribute(attribute, value);
    std::string out;
    xml.GetXML(out);
    return out;
}

// The stored game with one more element under `parent`, its attributes given.
std::string WithElement(const std::string& text, const std::string& parent, const char* name,
                        const std::vector<std::pair<const char*, const char*>>& attributes) {
    CXMLFile xml;
    xml.Parse(text);
    CXMLNode element = xml.CreateNode(name);
    for (const auto& [key, value] : attributes) element.SetAttribute(key, value);
    CXMLNode node = xml.SelectSingleNode("//Suspended/" + parent);
    EXPECT_TRUE(node.IsValid() && node.AppendChild(element)) << parent;
    std::string out;
    xml.GetXML(out);
    return out;
}

// The text without the first piece from `begin` to the `end` after it, both included.
std::string Without(std::string text, const std::string& begin, const std::string& end) {
    const size_t from = text.find(begin);
    EXPECT_NE(from, std::string::npos) << begin;
    if (from == std::string::npos) return text;
    return text.erase(from, text.find(end, from + begin.size()) + end.size() - from);
}

std::function<std::string(std::string)> Set(std::string path, const char* attribute, std::string value) {
    return [=](const std::string& text) { return WithAttribute(text, path, attribute, value); };
}

// Several damages, one after the other.
std::function<std::string(std::string)> All(std::vector<std::function<std::string(std::string)>> damages) {
    return [=](std::string text) {
        for (const auto& damage : damages) text = damage(std::move(text));
        return text;
    };
}

// The stored game with every puzzle layer cleared (the goal reached, stage 0).
std::string AtTheGoal(std::string text) {
    const size_t from = text.find("<VovaroCells>") + std::string("<VovaroCells>").size();
    text.erase(from, text.find("</VovaroCells>") - from);
    return WithAttribute(text, "GameField", "kill_vovaro_cell", std::to_string(kLevelLayers));
}

// Past the goal at `stage`: the level's fragment entered (it has fallen), and
// from stage 2 on it has reached the artefact.
std::function<std::string(std::string)> PastTheGoal(int stage) {
    const int brought = kLevel + (stage >= 2 ? 1 : 0);
    return All({AtTheGoal, Set("GameField", "stage", std::to_string(stage)), Set("GameField", "num_fragments_fallen", "1"),
                Set("Artefact", "fragment", std::to_string(brought))});
}

// Every bird stored trapped.
std::string EveryBirdTrapped(std::string text) {
    for (const int cell : {0, 1, 3, 4, 5, 7, 8})
        text = WithAttribute(text, "Birds/Bird[@cell_index='" + std::to_string(cell) + "']", "state", "6");
    return text;
}

// The ball at cell 17 turned into a fragment of `kind` with the lock given:
// at stage 1 the level's fragment is in the field.
std::function<std::string(std::string)> FragmentAt17(const char* kind, const char* lock) {
    return All({Set("BallsField/Ball[@cell_index='17']", "graph_type", kind),
                Set("BallsField/Ball[@cell_index='17']", "lock_solidity", lock)});
}

std::string ThousandLayers() {
    std::string ids = "4, 3, 2";
    for (int i = 3; i < 1000; ++i) ids += ", 2";
    return ids;
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Sound", [](std::string text) { return text; }, Board::kKept, nullptr},
        {"Stage0", Set("GameField", "stage", "0"), Board::kKept, nullptr},
        {"Stage1", Set("GameField", "stage", "1"), Board::kKept, "stage"},
        {"Stage2", Set("GameField", "stage", "2"), Board::kKept, "stage"},
        {"Stage3", Set("GameField", "stage", "3"), Board::kKept, "stage"},
        {"Count3", Set("GameField", "kill_vovaro_cell", "3"), Board::kKept, nullptr},
        {"Count0", Set("GameField", "kill_vovaro_cell", "0"), Board::kKept, "kill_vovaro_cell"},
        {"CountMinus1", Set("GameField", "kill_vovaro_cell", "-1"), Board::kKept, "kill_vovaro_cell"},
        {"CountText", Set("GameField", "kill_vovaro_cell", "abc"), Board::kKept, "kill_vovaro_cell"},
        {"LayersShortened", Set("VovaroCells/Cell[@index='46']", "graph_types", "4, 3"), Board::kRefused,
         "graph_types"},
        {"LayersLengthened", Set("VovaroCells/Cell[@index='46']", "graph_types", "4, 3, 2, 2"), Board::kRefused,
         "graph_types"},
        {"ThousandLayers", Set("VovaroCells/Cell[@index='46']", "graph_types", ThousandLayers()), Board::kRefused,
         "graph_types"},
        {"CellMissing", [](std::string text) { return Without(text, "<Cell index=\"46\"", "/>"); }, Board::kRefused,
         "index"},
        {"NoCells",
         [](std::string text) {
             const size_t from = text.find("<VovaroCells>") + std::string("<VovaroCells>").size();
             return text.erase(from, text.find("</VovaroCells>") - from);
         },
         Board::kRefused, "index"},
        {"FragmentsAtTheLevel0", Set("GameField", "num_fragments_at_the_level", "0"), Board::kKept,
         "num_fragments_at_the_level"},
        {"FragmentsAtTheLevelMinus1", Set("GameField", "num_fragments_at_the_level", "-1"), Board::kKept,
         "num_fragments_at_the_level"},
        {"FragmentsAtTheLevelMissing",
         [](std::string text) { return Without(text, " num_fragments_at_the_level=\"", "\""); }, Board::kKept,
         nullptr},
        {"FragmentFallenAtStage0", Set("GameField", "num_fragments_fallen", "1"), Board::kKept,
         "num_fragments_fallen"},
        // The worn layers of the cells still on the board: the count leaves
        // more layers than the board holds, so a Cell is missing.
        {"CountAtTheWornLayers", Set("GameField", "kill_vovaro_cell", "1"), Board::kRefused, "kill_vovaro_cell"},
    };
    return rows;
}

// Values each in range that the game cannot reach together.
const std::vector<Row>& ReachableRows() {
    static const std::vector<Row> rows = {
        {"AtTheGoal", AtTheGoal, Board::kRefused, "stage"},
        {"FragmentInTheField", All({PastTheGoal(1), FragmentAt17(kFragmentKind, "0")}), Board::kKept, nullptr, 0},
        {"LockedFragment", All({PastTheGoal(1), FragmentAt17(kFragmentKind, "1")}), Board::kKept, "lock_solidity", 0},
        {"FragmentOfAnotherEpisode", All({PastTheGoal(1), FragmentAt17("21", "0")}), Board::kKept, "graph_type", 0},
        {"FragmentAndPlatesAtStage1",
         All({Set("GameField", "stage", "1"), Set("GameField", "num_fragments_fallen", "1"),
              FragmentAt17(kFragmentKind, "0")}),
         Board::kRefused, "stage"},
        {"WholeArtefact", Set("Artefact", "fragment", "10"), Board::kKept, "fragment"},
        {"WholeArtefactWithTheFragmentIn",
         All({PastTheGoal(1), FragmentAt17(kFragmentKind, "0"), Set("Artefact", "fragment", "10")}), Board::kKept,
         "fragment", 0},
        {"NoFragmentFallenAtStage2", All({PastTheGoal(2), Set("GameField", "num_fragments_fallen", "0")}),
         Board::kKept, "num_fragments_fallen", 0, false},
        {"NoFragmentFallenAtStage3", All({PastTheGoal(3), Set("GameField", "num_fragments_fallen", "0")}),
         Board::kKept, "num_fragments_fallen", 0, false},
        {"WonAtStage3InNoTime", All({PastTheGoal(3), Set("GameField", "level_timer", "0")}), Board::kRefused,
         "level_timer"},
        {"LevelWonMidLevel",
         All({Set("GameState", "level_won", "1"), Set("GameState", "time_bonus", "500"),
              Set("GameState", "level_score", "150")}),
         Board::kKept, "level_won"},
        {"BirdsOnTheBottomRow",
         [](std::string text) {
             for (const int cell : {0, 1, 3, 4, 5, 7, 8})
                 text = WithAttribute(text, "Birds/Bird[@cell_index='" + std::to_string(cell) + "']", "cell_index",
                                      std::to_string(cell + kBottomRow));
             return text;
         },
         Board::kRefused, "cell_index"},
        {"ACreditMissing", [](std::string text) { return Without(text, "<ResCredit type=\"2\"", "/>"); },
         Board::kKept, "ResCredit"},
        {"EpisodeMessageMidEpisode", Set("GameField", "show_begin_episode", "2"), Board::kKept, "show_begin_episode"},
        {"EpisodeMessageAskedMidEpisode", Set("GameField", "show_begin_episode", "1"), Board::kKept,
         "show_begin_episode"},
        // Bird 8 sits over the ball at cell 17, the only full column.
        {"EveryBirdTrappedOverOpenColumns",
         All({EveryBirdTrapped, [](std::string text) { return Without(text, "<Ball cell_index=\"17\"", "/>"); }}),
         Board::kKept, "state"},
        {"EveryBirdTrappedAtStage3", All({PastTheGoal(3), EveryBirdTrapped}), Board::kKept, "state", 0, false},
        {"FragmentsShortOfTheLevelsBefore", Set("Artefact", "fragment", "2"), Board::kKept, "fragment"},
        {"AFragmentShortAtStage2", All({PastTheGoal(2), Set("Artefact", "fragment", std::to_string(kLevel))}),
         Board::kRefused, "fragment"},
        {"AFragmentShortAtStage3", All({PastTheGoal(3), Set("Artefact", "fragment", std::to_string(kLevel))}),
         Board::kRefused, "fragment"},
        {"NoCredit",
         [](std::string text) {
             for (const char* type : {"1", "2", "3"}) text = Without(text, std::string("<ResCredit type=\"") + type + "\"", "/>");
             return text;
         },
         Board::kKept, "ResCredit"},
    };
    return rows;
}

// Damage the balls, the birds and the tool credits refuse.
const std::vector<Row>& PieceRows() {
    static const std::vector<Row> rows = {
        {"SecondBallInACell",
         [](std::string text) {
             return WithElement(text, "BallsField", "Ball",
                                {{"cell_index", "17"}, {"graph_type", "1"}, {"lock_solidity", "0"},
                                 {"existence_time", "500"}, {"fall_speed", "6.000000"}, {"state", "0"}});
         },
         Board::kRefused, "cell_index"},
        {"BallMovedOntoABall", Set("BallsField/Ball[@cell_index='25']", "cell_index", "17"), Board::kRefused,
         "cell_index"},
        {"BallInAHole", Set("BallsField/Ball[@cell_index='17']", "cell_index", std::to_string(kHole)),
         Board::kRefused, "cell_index"},
        {"BirdInAHole", Set("Birds/Bird[@cell_index='3']", "cell_index", std::to_string(kHole)), Board::kRefused,
         "cell_index"},
        {"CreditTypeTwice", Set("GameField/ResCredit[@type='2']", "type", "1"), Board::kRefused, "type"},
        // The level's palette is 1 to 5, its bonus balls 14 and 15, its strongest lock 2.
        {"TheSpecialBall", Set("BallsField/Ball[@cell_index='17']", "graph_type", "9"), Board::kKept, nullptr},
        {"AKindThePaletteLacks", Set("BallsField/Ball[@cell_index='17']", "graph_type", "7"), Board::kRefused,
         "graph_type"},
        {"ABonusKindTheLevelLacks", Set("BallsField/Ball[@cell_index='17']", "graph_type", "12"), Board::kRefused,
         "graph_type"},
        {"ALockStrongerThanTheMaps", Set("BallsField/Ball[@cell_index='57']", "lock_solidity", "3"),
         Board::kRefused, "lock_solidity"},
    };
    return rows;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The log's messages of damage in a stored game (errors and failed checks
// about it), without their markup.
std::vector<std::string> Complaints(const std::string& log) {
    static const std::regex markup("<[^>]*>");
    static const std::regex stored("saved|suspended", std::regex::icase);
    std::vector<std::string> lines;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find("</Table>", at);
        if (end == std::string::npos) end = log.size();
        const std::string line = std::regex_replace(log.substr(at, end - at), markup, "");
        const bool complaint = line.find("Error") != std::string::npos || line.find("failed") != std::string::npos;
        if (complaint && std::regex_search(line, stored)) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

bool AnyNames(const std::vector<std::string>& lines, const std::string& attribute) {
    const std::regex word("\\b" + attribute + "\\b");
    for (const std::string& line : lines)
        if (std::regex_search(line, word)) return true;
    return false;
}

class ResumedLevelGoalTest : public menu_test::GameRunTest {
protected:
    void Resume(const std::string& text) { ResumeStoredGame(text, kEpisode, kLevel); }

    CTilesField& tiles() { return *field().GetTilesField(); }
    CBallsField& balls() { return *field().GetBallsField(); }
    int FragmentsBrought() {
        const CGlove& glove = CGlove::Instance();
        return glove.GetPlacedCount(glove.GetActiveArtefact()) + glove.GetFlyingCount(glove.GetActiveArtefact());
    }
    int FragmentBalls() {
        int n = 0;
        for (int cell = 0; cell < g_LevelCFG->GetCellCount(); ++cell)
            n += !balls().IsCellEmpty(cell) && balls().IsFragmentBall(cell) ? 1 : 0;
        return n;
    }
    // The goal is reached exactly when no layer is left, and at most one
    // fragment is in the field.
    void CheckTheGoal() {
        const bool left = tiles().GetRemainingLayers() > 0;
        ASSERT_EQ(field().GetFieldState().IsComplete(), !left) << tiles().GetRemainingLayers() << " layers left";
        if (left) {
            ASSERT_EQ(field().GetStage(), 0);
        }
        ASSERT_LE(FragmentBalls(), 1);
    }
    void Play(int frames) {
        for (int i = 0; i < frames && game().GetState() != gsNextLevel; ++i) {
            ASSERT_NO_FATAL_FAILURE(Step());
            ASSERT_NO_FATAL_FAILURE(CheckTheGoal());
        }
    }
    // Every puzzle cell but the last cleared by the field's own hit (the
    // lines that follow may clear more), then what is left; the goal comes
    // with the last layer, whatever clears it.
    void ClearTheLayers() {
        for (int round = 0; round < 20 && tiles().GetVovaroCells().size() > 1; ++round) {
            std::vector<int> cells;
            for (const CVovaroCell& cell : tiles().GetVovaroCells()) cells.push_back(cell.cell);
            cells.pop_back();
            for (const int cell : cells) {
                field().HitCell(cell, bsDEAD);
                ASSERT_NO_FATAL_FAILURE(CheckTheGoal());
            }
            ASSERT_NO_FATAL_FAILURE(Play(60));
        }
        while (!tiles().GetVovaroCells().empty()) {
            field().HitCell(tiles().GetVovaroCells().front().cell, bsDEAD);
            ASSERT_NO_FATAL_FAILURE(CheckTheGoal());
        }
        ASSERT_TRUE(field().GetFieldState().IsComplete());
    }
    // The fragment enters and is brought down to the bottom by clearing the
    // balls under it; it leaves for the artefact and the level ends.
    void BringTheFragmentDown() {
        ASSERT_NO_FATAL_FAILURE(Play(2));
        ASSERT_GE(field().GetStage(), 1);
        const int width = g_LevelCFG->GetFieldWidth();
        for (int round = 0; round < 100 && field().GetStage() == 1; ++round) {
            for (int cell = 0; cell < g_LevelCFG->GetCellCount(); ++cell) {
                if (balls().IsCellEmpty(cell) || !balls().IsFragmentBall(cell)) continue;
                const int below = cell + width;
                if (g_LevelCFG->IsValidCell(below) && !balls().IsCellEmpty(below)) field().HitCell(below, bsDEAD);
                break;
            }
            ASSERT_NO_FATAL_FAILURE(Play(20));
        }
        ASSERT_GE(field().GetStage(), 2);
        ASSERT_TRUE(StepUntil([&] { return game().GetState() == gsNextLevel; }, 3000));
    }
    // The resumed level played to its win; `layers` is what it held at the resume.
    void PlayToTheWin(int layers, bool brings = true) {
        ASSERT_NO_FATAL_FAILURE(ReachPlay());
        const int brought = FragmentsBrought();
        EXPECT_EQ(tiles().GetRemainingLayers(), layers);
        ASSERT_NO_FATAL_FAILURE(CheckTheGoal());
        ASSERT_NO_FATAL_FAILURE(ClearTheLayers());
        ASSERT_NO_FATAL_FAILURE(BringTheFragmentDown());
        EXPECT_EQ(field().GetStage(), 3);
        EXPECT_EQ(field().GetFragmentsFallen(), 1);
        EXPECT_EQ(FragmentsBrought(), brought + (brings ? 1 : 0)) << "the level brings exactly one fragment";
    }
    // The row's stored game resumed: its lines and its board.
    void ResumeRow(const Row& row) {
        const std::string text = row.damage(StoredText());
        const size_t mark = data_test::ReadLog().size();
        ASSERT_NO_FATAL_FAILURE(Resume(text));
        const std::vector<std::string> lines = Complaints(data_test::ReadLog().substr(mark));
        std::string said;
        for (const std::string& line : lines) said += "\n  " + line;
        if (row.named) {
            EXPECT_TRUE(AnyNames(lines, row.named)) << "no line names " << row.named << said;
        } else {
            EXPECT_TRUE(lines.empty()) << "a sound stored game resumes in silence" << said;
        }
        const bool refused = said.find("the level starts afresh") != std::string::npos;
        EXPECT_EQ(refused, row.board == Board::kRefused) << said;
        ASSERT_EQ(game().GetEpisodeNumber(), kEpisode);
        ASSERT_EQ(game().GetLevelNumber(), kLevel);
    }
};

class ResumedLevelGoalRowTest : public ResumedLevelGoalTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ResumedLevelGoalRowTest, TheLevelIsWonByClearingItsLastLayerAndBringsOneFragment) {
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(ResumeRow(row));
    ASSERT_NO_FATAL_FAILURE(
        PlayToTheWin(row.board == Board::kKept ? row.layers : kLevelLayers, row.board == Board::kRefused || row.brings));
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(StoredGame, ResumedLevelGoalRowTest, ::testing::ValuesIn(Rows()), RowName);
INSTANTIATE_TEST_SUITE_P(StoredPieces, ResumedLevelGoalRowTest, ::testing::ValuesIn(PieceRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Unreachable, ResumedLevelGoalRowTest, ::testing::ValuesIn(ReachableRows()), RowName);

// A won level's time bonus is held to what the level's formula pays for its
// shortest time, with a line; the game resumes at its figures all the same.
TEST_F(ResumedLevelGoalTest, AWonLevelsTimeBonusPastItsFormulaIsHeld) {
    for (const int bonus : {kMostTimeBonus, 99999}) {
        SCOPED_TRACE(bonus);
        const std::string text =
            All({PastTheGoal(3), Set("GameState", "level_won", "1"), Set("GameState", "time_bonus", std::to_string(bonus)),
                 Set("GameState", "level_score", "150")})(StoredText());
        const size_t mark = data_test::ReadLog().size();
        ASSERT_NO_FATAL_FAILURE(Resume(text));
        const std::vector<std::string> lines = Complaints(data_test::ReadLog().substr(mark));
        EXPECT_EQ(AnyNames(lines, "time_bonus"), bonus != kMostTimeBonus) << lines.size();
        EXPECT_EQ(game().GetState(), gsNextLevel);
        EXPECT_EQ(game().StatisticsDialog().GetStatistics().time_bonus, kMostTimeBonus);
    }
}

// A game stored while a won level's figures show resumes at them, in silence,
// its board at the level's end.
TEST_F(ResumedLevelGoalTest, AGameStoredAtAWonLevelsEndResumesAtItsFigures) {
    ASSERT_NO_FATAL_FAILURE(ResumeRow(Rows().front()));
    ASSERT_NO_FATAL_FAILURE(PlayToTheWin(kStoredLayers));
    std::vector<uint8_t> stored;
    ASSERT_TRUE(game().SerializeState(stored));
    const std::string text(stored.begin(), stored.end());
    const size_t mark = data_test::ReadLog().size();
    ASSERT_NO_FATAL_FAILURE(Resume(text));
    std::string said;
    for (const std::string& line : Complaints(data_test::ReadLog().substr(mark))) said += "\n  " + line;
    EXPECT_TRUE(said.empty()) << said;
    EXPECT_EQ(game().GetState(), gsNextLevel);
    EXPECT_EQ(field().GetStage(), 3);
    EXPECT_EQ(tiles().GetRemainingLayers(), 0);
    EXPECT_TRUE(field().GetFieldState().IsComplete());
}

}  // namespace
