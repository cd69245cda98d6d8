// The saved-game harness keeps the boards the game keeps: a stored game whose
// artefact is not its episode's (the episode or the artefact damaged) has its
// board refused with the game's own line, and the level starts afresh, as a
// new start of it would: nothing of the refused game stays with the field,
// the artefact, the tool charges or the context that judges the level.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "stored/sealed_text.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/reachable_state.h"
#include "saved_game_resume.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Log() { return Read(UserFolderPath("all") + CLogger::FileName()); }

// The real stored game (episode 3, level 5) with its episode and artefact as given.
std::string StoredGame(const std::string& episode, const std::string& artefact) {
    CXMLFile xml;
    xml.Parse(Read(std::string(VOVARO_SOURCE_DIR) + "/tests/fuzz/corpus/saved_game/episode3_level5_left.xml"));
    xml.SelectSingleNode("//Suspended/GameState").SetAttribute("episode", episode);
    xml.SelectSingleNode("//Suspended/Artefact").SetAttribute("active_artefact", artefact);
    std::vector<uint8_t> out;
    xml.GetXML(out);
    return stored_test::Sealed(std::string(out.begin(), out.end()));
}

TEST(SavedGameResumeTest, KeepsTheBoardOnlyWhereItBuildsTheEpisodesArtefact) {
    const struct {
        const char* episode;
        const char* artefact;
        bool kept;
    } cases[] = {
        {"2", "2", true},   // as stored
        {"2", "0", false},  // the artefact of episode 1
        {"0", "2", false},  // episode 1, level 5, with episode 3's board
    };
    fuzz::FieldSession::Get().Input("serial.xml", nullptr, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("episode ") + c.episode + ", active_artefact " + c.artefact);
        const size_t mark = Log().size();
        const fuzz::ResumedGame game = fuzz::ResumeSavedGame(StoredGame(c.episode, c.artefact));
        ASSERT_TRUE(game.started);
        EXPECT_EQ(game.board_kept, c.kept);
        const bool refused_line = Log().find("but its active_artefact is", mark) != std::string::npos;
        EXPECT_EQ(refused_line, !c.kept);
    }
}

// The stored game with the attributes set; `without` (when given) left out.
std::string Damaged(const std::vector<std::pair<std::string, std::pair<const char*, const char*>>>& edits,
                    const std::string& without = "") {
    std::string text = Read(std::string(VOVARO_SOURCE_DIR) + "/tests/fuzz/corpus/saved_game/episode3_level5_left.xml");
    if (!without.empty()) text.erase(text.find(without), without.size());
    CXMLFile xml;
    xml.Parse(text);
    for (const auto& [path, attribute] : edits)
        xml.SelectSingleNode("//Suspended/" + path).SetAttribute(attribute.first, attribute.second);
    std::string out;
    xml.GetXML(out);
    return stored_test::Sealed(out);
}

// The field's part of a stored game as the harness's field writes it now,
// the level's timer aside.
std::string StoredField() {
    CXMLFile xml;
    xml.CreateRoot("Suspended");
    CXMLNode root = xml.SelectSingleNode("//Suspended");
    EXPECT_TRUE(fuzz::FieldSession::Get().SceneField().Serialize(xml, root));
    xml.SelectSingleNode("//Suspended/GameField").SetAttribute("level_timer", "-");
    std::string out;
    xml.GetXML(out);
    return out;
}

TEST(SavedGameResumeTest, ARefusedGameLeavesTheLevelAsItsNewStartHasIt) {
    fuzz::FieldSession& session = fuzz::FieldSession::Get();
    session.Input("serial.xml", nullptr, 0);
    // The level started afresh and played on by the harness's player, from
    // the harness's one seed.
    CGlove::Instance().ResetTrophyRoom();
    ASSERT_TRUE(session.Start("Levels\\Episode_2\\Level_4.xml", 2, 4));
    // A game started at the episode's fifth level holds the fragments of the four before it.
    session.SceneField().SetArtefactFragments(4);
    const std::string fresh = StoredField();
    session.Play();
    const std::string fresh_played = StoredField();
    ASSERT_NE(fresh_played.find("<Ball "), std::string::npos) << fresh_played;

    // Well under way: the episode's fragments so far, tool charges.
    const std::pair<std::string, std::pair<const char*, const char*>> under_way {"Artefact", {"fragment", "4"}};
    const std::pair<std::string, std::pair<const char*, const char*>> ball_in_hole {
        "BallsField/Ball[@cell_index='17']", {"cell_index", "29"}};
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"the episode message at level 5 and a ball in a hole",
         Damaged({under_way, {"GameField", {"show_begin_episode", "2"}}, ball_in_hole})},
        {"a tool's credit missing and a bird in a hole",
         Damaged({under_way, {"Birds/Bird[@cell_index='3']", {"cell_index", "29"}}},
                 "<ResCredit type=\"2\" amount=\"3\" />")},
        {"a ball in a hole", Damaged({under_way, ball_in_hole})},
        {"a whole artefact with a fragment in the field",
         Damaged({{"Artefact", {"fragment", "10"}},
                  {"GameField", {"stage", "1"}},
                  {"GameField", {"num_fragments_fallen", "1"}},
                  {"BallsField/Ball[@cell_index='17']", {"graph_type", "23"}},
                  {"BallsField/Ball[@cell_index='25']", {"cell_index", "29"}}})},
        {"another episode's artefact", Damaged({under_way, {"Artefact", {"active_artefact", "0"}}})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> stored;
        const auto watch = [&](const char* moment, CGameField& field, const ReachableContext& context) {
            stored[moment] = StoredField();
            // As the fuzz target judges the level after the refusal.
            const std::optional<StateBreach> breach = FindStateBreach(field, context);
            EXPECT_FALSE(breach.has_value()) << moment << ": the " << breach->owner << "'s " << breach->attribute
                                             << " " << breach->value << " " << breach->rule;
        };
        const fuzz::ResumedGame game =
            fuzz::ResumeSavedGame(std::vector<uint8_t>(row.text.begin(), row.text.end()), watch);
        ASSERT_TRUE(game.started);
        EXPECT_FALSE(game.board_kept);
        EXPECT_EQ(stored["resumed"], fresh);
        EXPECT_EQ(stored["played on"], fresh_played);
    }
}

}  // namespace
