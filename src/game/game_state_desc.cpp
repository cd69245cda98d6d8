#include "game/game_state_desc.h"

#include <exception>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/level_limits.h"
#include "field/saved_figure.h"

namespace PARSERS {

bool ParseGameState(const std::vector<uint8_t>& data, GameStateDesc& desc) {
    if (data.empty() || data.front() == 0) return false;
    CXMLFile xml;
    try {
        if (!xml.Parse(data)) return false;
    } catch (const std::exception&) {
        return false;  // the XML layer has logged the parse error
    }
    const CXMLNode node = xml.SelectSingleNode("//Suspended/GameState");
    if (!node.IsValid()) return false;
    desc.episode = node.GetAttributeInt("episode", 0);
    desc.level = node.GetAttributeInt("level", 0);
    // The score and the lives go on growing in play: a saved one is held to
    // 0..max, far enough below the integer limit for them to grow safely.
    desc.score = ReadSavedFigure(node, "saved game", "score", level_limits::kMaxSavedScore, 0);
    desc.lives = ReadSavedFigure(node, "saved game", "lives", level_limits::kMaxSavedLives, 0);
    return true;
}

}  // namespace PARSERS
