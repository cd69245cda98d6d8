#pragma once
// The seal of a stored game: the game ends every text it stores with a
// comment that holds the CRC-32 (zlib's, the checksum of gzip and PNG) of
// every byte before it, as eight lower-case hex digits:
//
//     ...</Suspended>\n<!-- CRC-32 1a2b3c4d -->
//
// A text whose seal is missing, or does not match the bytes before it, was
// not written by the game: nothing of its board is used. Nor was one that
// does not parse whole, whatever its seal says: the game never seals such a
// text, and a reader of it would read only part of the board.
#include <cstdint>
#include <vector>

enum class StoredGameSeal { kSealed, kMissing, kWrong, kNotWhole };

// Appends the seal to a text the game has just written.
void SealStoredGame(std::vector<uint8_t>& text);

// Whether `text` ends with the seal of the bytes before it and parses whole
// (kNotWhole: sealed, but not well-formed XML), without a word.
StoredGameSeal CheckStoredGameSeal(const std::vector<uint8_t>& text);

// The seal's failure as a log line says it ("its CRC-32 is missing").
const char* DescribeSeal(StoredGameSeal seal);
