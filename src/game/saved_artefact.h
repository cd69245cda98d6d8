#pragma once
// The artefact an episode builds, and the check that a stored game's board
// belongs to it: the game scene and the saved-game harness resume through the
// same two functions.
class CXMLNode;

// The artefact the episode's element of the episode list names
// ("glove_base_id"); without one, the episode's own number.
int EpisodeArtefact(const CXMLNode& episode_element, int episode);

// True when the stored game (its "Suspended" root) builds `episode_artefact`,
// the artefact of the running `episode`; a line when not. A stored game
// without a sound active_artefact, or an episode whose artefact is unknown
// (below 0), passes: a damaged artefact is the field's to report.
bool SavedArtefactFitsEpisode(const CXMLNode& root, int episode, int episode_artefact);
