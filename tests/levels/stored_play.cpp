/*
 * Stores the field as the suspended-game text the game writes, sealed, and resumes such a text the
 * way the menu does: parse, check the level against the episode list, load the level, restore the
 * trophies and the board. It also collects the log's messages of damage written between a mark and
 * now, and compares two stored texts attribute by attribute. Each resume records the log size
 * first, so the complaints it returns are only those written during that resume.
 */
#include "stored_play.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/logger.h"
#include "engine/user_folder.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/fake_game_scene_link.h"
#include "field/game_field.h"
#include "field/ball_state.h"
#include "field/glove.h"
#include "game/game_state_desc.h"
#include "game/live_scene_field.h"
#include "game/saved_artefact.h"
#include "game/stored_board_resume.h"
#include "game/stored_game_seal.h"
#include "log_complaints.h"

namespace stored_play {

namespace {

constexpr int kStateDefault = 1;
constexpr int kStateNextLevel = 2;

// The log's size now; the lines written after it are read by NewLogLines.
std::streamoff LogSize() {
    // Opened at the end, so tellg gives the size. When the log cannot be opened the mark is 0, and
    // a later Complaints call reads the whole log.
    std::ifstream in(UserFolderPath("all") + "log.html", std::ios::binary | std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

// The messages of damage the log received since `mark`.
std::vector<std::string> Complaints(std::streamoff mark) {
    std::ifstream in(UserFolderPath("all") + "log.html", std::ios::binary);
    // Reading starts at the mark, so only text appended after LogSize was called is scanned.
    in.seekg(mark);
    return log_test::Complaints({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// A stored ball's state as a resume restores it.
std::string RestoredBallState(const std::string& state) {
    const int value = std::atoi(state.c_str());
    // Dying and dead are both restored as dead and every other state as default, so a comparison
    // does not flag the state change a resume is expected to make.
    return std::to_string(value == bsDYING || value == bsDEAD ? bsDEAD : bsDEFAULT);
}

// Every attribute of the stored game as "element[key] attribute=value".
std::multiset<std::string> Flattened(const std::string& text) {
    CXMLFile xml;
    xml.Parse(text);
    std::multiset<std::string> out;
    const CXMLNodeList elements = xml.SelectNodes("//Suspended//*");
    for (int i = 0; i < elements.GetLength(); ++i) {
        const CXMLNode element = elements.GetItem(i);
        // The element name gets each identifying attribute it has appended in a fixed order, for
        // example "Ball[cell_index=12] state=…", so equal elements line up across two texts.
        std::string key = element.GetName();
        for (const char* id : {"cell_index", "index", "type", "id"})
            if (const CXMLNode a = element.SelectSingleNode(std::string("@") + id); a.IsValid())
                key += std::string("[") + id + "=" + a.GetValue() + "]";
        const bool ball = element.GetName() == "Ball";
        const CXMLNodeList attributes = element.SelectNodes("@*");
        for (int k = 0; k < attributes.GetLength(); ++k) {
            const CXMLNode attribute = attributes.GetItem(k);
            std::string value = attribute.GetValue();
            // Existence time is skipped, so a ball's age does not count as a difference.
            if (ball && attribute.GetName() == "existence_time") continue;
            if (ball && attribute.GetName() == "state") value = RestoredBallState(value);
            out.insert(key + " " + attribute.GetName() + "=" + value);
        }
    }
    return out;
}

}  // namespace

int LevelCount(int episode) {
    const CXMLFile list("Levels\\Episodes.xml");
    const CXMLNodeList nodes = list.SelectNodes("//Episodes/Episode");
    if (episode < 0 || episode >= nodes.GetLength()) return 0;
    return nodes.GetItem(episode).GetAttributeInt("level_count", 0);
}

int EpisodeArtefact(int episode) {
    const CXMLFile list("Levels\\Episodes.xml");
    const CXMLNodeList nodes = list.SelectNodes("//Episodes/Episode");
    if (episode < 0 || episode >= nodes.GetLength()) return -1;
    return ::EpisodeArtefact(nodes.GetItem(episode), episode);
}

std::vector<std::string> ComplaintsDuring(const std::function<void()>& run) {
    const std::streamoff mark = LogSize();
    run();
    return Complaints(mark);
}

std::vector<CTextureHold> HoldBirdTextures() {
    std::vector<CTextureHold> holds;
    const CXMLFile birds("Settings\\birds.xml");
    const CXMLNodeList graphics = birds.SelectNodes("//graphics");
    std::set<std::string> names;
    // The set drops repeated texture names, so each texture is held once.
    for (int i = 0; i < graphics.GetLength(); ++i) names.insert(graphics.GetItem(i).GetAttribute("texture", ""));
    for (const std::string& name : names) holds.emplace_back(name);
    return holds;
}

bool StoreGame(CGameField& field, const field_test::FakeGameSceneLink& scene, const Figures& figures,
               std::string& text) {
    CXMLFile xml;
    xml.CreateRoot("Suspended");
    CXMLNode root = xml.SelectSingleNode("//Suspended");
    GameStateDesc desc;
    desc.episode = scene.episode;
    desc.level = scene.level;
    desc.score = scene.score;
    desc.lives = kLives;
    desc.time_bonus = figures.time_bonus;
    desc.level_score = figures.level_score;
    root.AppendChild(WriteGameState(xml, desc));
    // The text is sealed and returned even when Serialize fails; the return value is the only sign
    // of failure.
    const bool ok = field.Serialize(xml, root);
    std::vector<uint8_t> bytes;
    xml.GetXML(bytes);
    SealStoredGame(bytes);
    text.assign(bytes.begin(), bytes.end());
    return ok;
}

Resumed ResumeGame(CLiveSceneField& field, field_test::FakeGameSceneLink& scene, const std::string& text) {
    Resumed out;
    const std::streamoff mark = LogSize();
    const std::vector<uint8_t> data(text.begin(), text.end());
    GameStateDesc desc;
    // A text that cannot be parsed starts nothing: `started` and `board_kept` keep their defaults,
    // and only the log lines are returned.
    if (!PARSERS::ParseGameState(data, desc)) {
        out.complaints = Complaints(mark);
        return out;
    }
    // A level the episode list does not hold is refused by the menu before
    // anything is loaded.
    if (LevelCount(desc.episode) <= desc.level || desc.level < 0) {
        out.complaints = Complaints(mark);
        return out;
    }
    // The scene starts the level the stored game names, with its episode's artefact.
    scene.episode = desc.episode;
    scene.level = desc.level;
    scene.state = kStateDefault;
    ReachableContext context;
    context.episode = desc.episode;
    context.level = desc.level;
    context.artefact = EpisodeArtefact(desc.episode);
    // The artefacts are reset and the level is cleared before loading, so nothing from the
    // previous run carries into the resumed one.
    field.ResetArtefacts();
    field.SetActiveArtefact(context.artefact);
    field.ClearLevel();
    const std::string level =
        "Levels\\Episode_" + std::to_string(desc.episode) + "\\Level_" + std::to_string(desc.level) + ".xml";
    out.started = field.LoadLevel(level, {});
    if (out.started) {
        CXMLFile xml;
        xml.ParseWellFormedPart(data);
        const CXMLNode root = xml.SelectSingleNode("//Suspended");
        // The menu restores the trophies of a text the game wrote only.
        if (desc.seal == StoredGameSeal::kSealed) CGlove::Instance().DeserializeTrophyRoom(root);
        else CGlove::Instance().ResetTrophyRoom();
        // The score is set before the board resume and again after it, so the stored score wins
        // over anything the board resume did to it.
        scene.score = desc.score;
        out.board_kept = ResumeStoredBoard(root, field, desc, context);
        scene.score = desc.score;
        out.at_figures = context.at_won_figures;
        // A game stored at the won level's figures puts the scene in the next-level state, as the
        // watch's End expects.
        if (out.at_figures) scene.state = kStateNextLevel;
        out.time_bonus = desc.time_bonus;
        out.level_score = desc.level_score;
        out.breach = FindStateBreach(field.GetField(), context);
    }
    // Complaints are read on every path that gets this far, covering everything logged since the
    // mark.
    out.complaints = Complaints(mark);
    return out;
}

std::string BoardDifference(const std::string& before, const std::string& after) {
    const std::multiset<std::string> a = Flattened(before), b = Flattened(after);
    std::vector<std::string> lost, gained;
    // Both directions are computed, and multiset differences keep duplicate counts: a line present
    // twice before and once after appears once in `lost`.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(gained));
    std::string out;
    // At most five lines per direction are shown; an empty result means the two boards are equal.
    for (size_t i = 0; i < lost.size() && i < 5; ++i) out += "\n    was " + lost[i];
    for (size_t i = 0; i < gained.size() && i < 5; ++i) out += "\n    now " + gained[i];
    return out;
}

}  // namespace stored_play
