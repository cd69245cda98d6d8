#include "game/stored_game_seal.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/xml_file.h"

namespace {

constexpr std::string_view kHead = "<!-- CRC-32 ";
constexpr std::string_view kTail = " -->";
constexpr size_t kDigits = 8;
constexpr size_t kSealSize = kHead.size() + kDigits + kTail.size();

uint32_t Checksum(const uint8_t* bytes, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes its lengths in 32 bits: a long text goes in pieces.
    while (size > 0) {
        const size_t piece = std::min<size_t>(size, 1u << 30);
        crc = crc32(crc, bytes, static_cast<uInt>(piece));
        bytes += piece;
        size -= piece;
    }
    return static_cast<uint32_t>(crc);
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

void SealStoredGame(std::vector<uint8_t>& text) {
    // The store keeps a text up to its first zero byte (the XML layer ends
    // its buffers with one): the seal covers what is kept.
    text.erase(std::find(text.begin(), text.end(), uint8_t {0}), text.end());
    // The seal starts a line of its own; the line break is part of what it seals.
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(Checksum(text.data(), text.size())));
    text.insert(text.end(), kHead.begin(), kHead.end());
    text.insert(text.end(), digits, digits + kDigits);
    text.insert(text.end(), kTail.begin(), kTail.end());
}

StoredGameSeal CheckStoredGameSeal(const std::vector<uint8_t>& text) {
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    if (all.size() < kSealSize) return StoredGameSeal::kMissing;
    const size_t body = all.size() - kSealSize;
    const std::string_view seal = all.substr(body);
    const std::string_view digits = seal.substr(kHead.size(), kDigits);
    const bool shaped = seal.substr(0, kHead.size()) == kHead && seal.substr(kHead.size() + kDigits) == kTail &&
                        std::all_of(digits.begin(), digits.end(), IsLowerHex);
    // A text cut short, or with something after its seal, has lost it.
    if (!shaped) return all.find(kHead) == std::string_view::npos ? StoredGameSeal::kMissing : StoredGameSeal::kWrong;
    char expected[kDigits + 1];
    std::snprintf(expected, sizeof expected, "%08x", static_cast<unsigned>(Checksum(text.data(), body)));
    if (digits != std::string_view(expected, kDigits)) return StoredGameSeal::kWrong;
    // Sealed again after an edit that broke it: its readers would see only
    // the part before the fault.
    CXMLFile xml;
    return xml.ParseWellFormedPart(text) ? StoredGameSeal::kSealed : StoredGameSeal::kNotWhole;
}

const char* DescribeSeal(StoredGameSeal seal) {
    switch (seal) {
        case StoredGameSeal::kSealed: return "its CRC-32 matches";
        case StoredGameSeal::kMissing: return "its CRC-32 is missing";
        case StoredGameSeal::kWrong: return "its CRC-32 does not match its text";
        case StoredGameSeal::kNotWhole: return "its text does not parse whole";
    }
    return "";
}
