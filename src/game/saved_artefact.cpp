#include "game/saved_artefact.h"

#include <optional>

#include "engine/logger.h"
#include "engine/xml_node.h"
#include "field/saved_figure.h"

int EpisodeArtefact(const CXMLNode& episode_element, int episode) {
    return episode_element.GetAttributeInt("glove_base_id", episode);
}

// One that names another artefact belongs to another episode (its episode or
// its artefact is damaged), and its board is not restored in this one.
bool SavedArtefactFitsEpisode(const CXMLNode& root, int episode, int episode_artefact) {
    const std::optional<int> saved = PeekSavedInt(root.SelectSingleNode("Artefact"), "active_artefact");
    if (!saved || episode_artefact < 0 || *saved == episode_artefact) return true;
    CLogger::Instance().Log(2, "Error: the saved game's episode %d builds the artefact %d, but its active_artefact is "
                            "%d; the saved game's episode or its artefact is damaged.", episode, episode_artefact,
                            *saved);
    return false;
}
