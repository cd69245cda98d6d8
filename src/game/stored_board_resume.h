#pragma once
// The one resume of a stored game's board, shared by the game scene and the
// saved-game harness: read, restored, judged as a state the game can reach,
// and kept, held or refused by that verdict alone.
class CXMLNode;
class ISceneField;
struct GameStateDesc;
struct ReachableContext;

// Restores the board of the stored game (its "Suspended" root) into `field`
// at the context's episode and level, once the board is known to build the
// episode's artefact; judges it; and on a refusal logs the one line of the
// level starting afresh and starts it as a new start of it would, the
// context judging it as a level in play. A text the game did not write (its
// seal missing or wrong) is not read at all: one line says so, and its level
// starts afresh the same way. `state` keeps a won level's figures only where
// they count, and after a refusal its score is the total before the level
// and its lives those the level started with.
// True when the board is kept.
bool ResumeStoredBoard(const CXMLNode& root, ISceneField& field, GameStateDesc& state, ReachableContext& context);
