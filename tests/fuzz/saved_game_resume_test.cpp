// The saved-game harness keeps the boards the game keeps: a stored game whose
// artefact is not its episode's (the episode or the artefact damaged) has its
// board refused with the game's own line, and the level starts afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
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
    return {out.begin(), out.end()};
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

}  // namespace
