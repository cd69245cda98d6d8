#pragma once
// Stored games as the game itself seals them, for tests that hand the game a
// text of their own making (or one they changed) to exercise what the game
// does with the text's contents rather than with its seal.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/stored_game_seal.h"

namespace stored_test {

// `text` without its seal, where it ends with one.
inline std::string Unsealed(std::string text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (CheckStoredGameSeal(bytes) == StoredGameSeal::kMissing) return text;
    const size_t at = text.rfind("<!-- CRC-32 ");
    return at == std::string::npos ? text : text.substr(0, at);
}

// `text` sealed anew over its contents.
inline std::vector<uint8_t> SealedBytes(const std::string& text) {
    const std::string body = Unsealed(text);
    std::vector<uint8_t> bytes(body.begin(), body.end());
    SealStoredGame(bytes);
    return bytes;
}

inline std::string Sealed(const std::string& text) {
    const std::vector<uint8_t> bytes = SealedBytes(text);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<uint8_t> Sealed(const std::vector<uint8_t>& text) {
    return SealedBytes(std::string(text.begin(), text.end()));
}

}  // namespace stored_test
