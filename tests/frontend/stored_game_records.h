#pragma once
// What the stored-game tests compare around a resume: the player's records
// (nothing may be written to them without a win), and a stored game's level
// as a new start of it stores it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "profiles/user_profiles.h"

namespace stored_records {

// The shipped episodes, whose availability the records hold.
constexpr int32_t kEpisodes = 5;
constexpr int32_t kLevelsPerEpisode = 10;

// What the player's records hold: every level's best time (-1: none), the
// best score, the game won and the episodes open.
struct Records {
    std::vector<int32_t> times;
    int32_t top_score = 0;
    bool game_won = false;
    std::vector<int32_t> open;
    bool operator==(const Records&) const = default;
    int32_t TimeAt(std::pair<int, int> level) const {
        return times[static_cast<size_t>(level.first * kLevelsPerEpisode + level.second)];
    }
    std::string Describe() const {
        std::string out = "best score " + std::to_string(top_score) + ", game won " + std::to_string(game_won) +
                          ", episodes open";
        for (const int32_t e : open) out += " " + std::to_string(e);
        out += ", best times";
        for (size_t i = 0; i < times.size(); ++i)
            if (times[i] >= 0) out += " " + std::to_string(i) + ":" + std::to_string(times[i]);
        return out;
    }
};

inline Records ReadRecords(uint32_t player) {
    Records r;
    for (int32_t e = 0; e < kEpisodes; ++e)
        for (int32_t l = 0; l < kLevelsPerEpisode; ++l) {
            int32_t time = -1;
            if (!g_profiles.GetPlayerLevelTime(player, e, l, time)) time = -1;
            r.times.push_back(time);
        }
    std::vector<ScoreRecord> top;
    g_profiles.GetTopScores(top, 1);
    if (!top.empty()) r.top_score = top[0].score;
    r.game_won = g_profiles.IsGameWon(player);
    for (int32_t e = 0; e < kEpisodes; ++e) {
        int32_t value = 0;
        g_profiles.GetEpisodeAvailability(player, e, value);
        r.open.push_back(value);
    }
    return r;
}

// The stored text without what a refusal keeps of the game (its score, lives
// and best-score entry) and the level's timer: the level as a new start of
// it has it.
inline std::string LevelAsStarted(const std::vector<uint8_t>& stored) {
    CXMLFile xml;
    xml.Parse(stored);
    CXMLNode state = xml.SelectSingleNode("//Suspended/GameState");
    for (const char* kept : {"score", "lives", "hiscore_id"}) state.SetAttribute(kept, "-");
    xml.SelectSingleNode("//Suspended/GameField").SetAttribute("level_timer", "-");
    std::string out;
    xml.GetXML(out);
    return out;
}

}  // namespace stored_records
