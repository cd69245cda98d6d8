#pragma once
// One generator of changed stored games, shared by the stored game's property
// test, the saved-game harness and the sweeps. What it may change it learns
// from stored games the game itself wrote: every element and attribute in
// them, and every value each attribute took there; the player's row (its
// state, and whether a game is suspended) travels with the text. A change
// gives one attribute a value the game writes for it in real play or an edge
// of its range (-1, 0, the largest sound value, one past it, 2147483647,
// 2147483648, text that is not a number, an empty text); a changed game holds
// one change or two. Every choice comes from a Draws, so a seed, or a
// fuzzer's bytes, give the same changes every time.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "game/stored_game_seal.h"

namespace stored_changes {

// Where the generator's choices come from.
class Draws {
public:
    virtual ~Draws() = default;
    // A whole number in [0, n); n > 0.
    virtual size_t Below(size_t n) = 0;
    bool OneIn(size_t n) { return Below(n) == 0; }
};

// Choices from a seed: the same seed draws the same changes on any machine
// (the engine's output is fixed by the standard; no distribution is used).
class SeededDraws : public Draws {
public:
    explicit SeededDraws(uint32_t seed) : _random(seed) {}
    size_t Below(size_t n) override { return static_cast<size_t>(_random() % n); }

private:
    std::mt19937 _random;
};

// Choices read from a fuzzer's input, four bytes each; 0 once it is used up.
class ByteDraws : public Draws {
public:
    ByteDraws(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    size_t Below(size_t n) override {
        uint32_t value = 0;
        for (int i = 0; i < 4 && _at < _size; ++i) value = value << 8 | _data[_at++];
        return static_cast<size_t>(value % n);
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

// The element that holds the player's row beside the stored text.
inline const char* const kPlayerRow = "PlayerRow";

// An attribute as the writers write it: the element's path below "Suspended"
// ("BallsField/Ball") and the attribute's name.
struct Attribute {
    std::string element, name;
    auto operator<=>(const Attribute&) const = default;
};

// The player's row as the menu reads it beside the stored text: state 1 sends
// the resume to the episode selector; suspended 0 means there is no stored game.
struct PlayerRow {
    int state = 0;
    int suspended = 1;
};

// What the game's own stored games show: their attributes and the values each took.
class Catalogue {
public:
    // Walks every element and attribute of a stored game the game wrote.
    void Learn(const std::string& text) {
        CXMLFile xml;
        if (!xml.Parse(text)) return;
        const CXMLNode root = xml.SelectSingleNode("//Suspended");
        if (!root.IsValid()) return;
        Walk(root, "");
        if (_values.find({kPlayerRow, "state"}) == _values.end()) {
            for (const char* value : {"0", "1"}) {
                Add({kPlayerRow, "state"}, value);
                Add({kPlayerRow, "suspended"}, value);
            }
        }
    }
    const std::vector<Attribute>& Attributes() const { return _attributes; }
    const std::vector<std::string>& Values(const Attribute& attribute) const { return _values.at(attribute); }
    bool Empty() const { return _attributes.empty(); }

    // The largest value the game writes for the attribute: its range where the
    // game fixes one, else the largest the stored games showed.
    int64_t LargestSound(const Attribute& attribute) const {
        if (const std::optional<int64_t> fixed = FixedLargest(attribute)) return *fixed;
        int64_t largest = 0;
        for (const std::string& value : _values.at(attribute))
            if (const std::optional<int64_t> number = Whole(value)) largest = std::max(largest, *number);
        return largest;
    }

private:
    void Walk(const CXMLNode& node, const std::string& path) {
        const CXMLNodeList children = node.SelectNodes("*");
        for (int i = 0; i < children.GetLength(); ++i) {
            const CXMLNode child = children.GetItem(i);
            const std::string child_path = path.empty() ? child.GetName() : path + "/" + child.GetName();
            const CXMLNodeList attributes = child.SelectNodes("@*");
            for (int k = 0; k < attributes.GetLength(); ++k)
                Add({child_path, attributes.GetItem(k).GetName()}, attributes.GetItem(k).GetValue());
            Walk(child, child_path);
        }
    }
    void Add(const Attribute& attribute, const std::string& value) {
        auto [it, added] = _values.try_emplace(attribute);
        if (added) _attributes.push_back(attribute);
        if (_seen.insert({attribute, value}).second) it->second.push_back(value);
    }
    static std::optional<int64_t> Whole(const std::string& text) {
        if (text.empty() || text.size() > 12) return std::nullopt;
        size_t at = text[0] == '-' ? 1 : 0;
        if (at == text.size()) return std::nullopt;
        for (size_t i = at; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
        return std::stoll(text);
    }
    // The ranges the game itself fixes (flags, stages, the chains of a lock,
    // the tools, the bounds of a stored score, lives and time).
    static std::optional<int64_t> FixedLargest(const Attribute& a) {
        static const std::map<std::string, int64_t> by_name = {
            {"level_is_starting", 1}, {"level_won", 1}, {"show", 1}, {"swap_back", 1}, {"suspended", 1},
            {"stage", 3}, {"show_begin_episode", 2}, {"lock_solidity", 4}, {"type", 3},
            {"lives", 99999}, {"score", 1000000000}, {"level_timer", 36000000}};
        if (a.element == kPlayerRow && a.name == "state") return 1;
        if (a.element == "BallsField/Ball" && a.name == "state") return 5;  // swapping
        if (a.element == "Birds/Bird" && a.name == "state") return 13;      // unsupported
        const auto it = by_name.find(a.name);
        if (it != by_name.end()) return it->second;
        return std::nullopt;
    }

    std::vector<Attribute> _attributes;
    std::map<Attribute, std::vector<std::string>> _values;
    std::set<std::pair<Attribute, std::string>> _seen;
};

// One attribute changed: where, and from what to what.
struct Change {
    std::string element;  // path below "Suspended" with the element's place: "BallsField/Ball[3]"
    std::string attribute, before, after;
    std::string Describe() const { return element + " " + attribute + "=\"" + before + "\" -> \"" + after + "\""; }
};

struct ChangedGame {
    std::string text;
    PlayerRow row;
    std::vector<Change> changes;
    std::string Describe() const {
        std::string out;
        for (const Change& change : changes) out += (out.empty() ? "" : "; ") + change.Describe();
        return out;
    }
};

// The values a change may give: one the game writes for the attribute in
// real play, or an edge of its range.
inline std::string DrawValue(const Catalogue& catalogue, const Attribute& attribute, Draws& draws) {
    const std::vector<std::string>& seen = catalogue.Values(attribute);
    if (!seen.empty() && draws.OneIn(2)) return seen[draws.Below(seen.size())];
    const int64_t largest = catalogue.LargestSound(attribute);
    const std::string edges[] = {"-1",         "0",          std::to_string(largest), std::to_string(largest + 1),
                                 "2147483647", "2147483648", "abc",                   ""};
    return edges[draws.Below(std::size(edges))];
}

// One change of a drawn attribute on a drawn element of the game; none when
// the game holds no such element or the value drawn is the one there. An
// element that lacks the attribute (a won level's figures in a game stored in
// play) is given it.
inline std::optional<Change> ChangeOne(const Catalogue& catalogue, CXMLFile& xml, PlayerRow& row, Draws& draws) {
    const Attribute& attribute = catalogue.Attributes()[draws.Below(catalogue.Attributes().size())];
    const std::string after = DrawValue(catalogue, attribute, draws);
    if (attribute.element == kPlayerRow) {
        int& field = attribute.name == "state" ? row.state : row.suspended;
        const std::string before = std::to_string(field);
        // The row holds whole numbers only; what is not one reads as 0.
        const int value = after == "abc" || after.empty() ? 0 : static_cast<int>(std::stoll(after));
        if (std::to_string(value) == before) return std::nullopt;
        field = value;
        return Change {kPlayerRow, attribute.name, before, std::to_string(value)};
    }
    const CXMLNodeList elements = xml.SelectNodes("//Suspended/" + attribute.element);
    if (elements.GetLength() == 0) return std::nullopt;
    const int index = static_cast<int>(draws.Below(static_cast<size_t>(elements.GetLength())));
    CXMLNode element = elements.GetItem(index);
    Change change {attribute.element + "[" + std::to_string(index) + "]", attribute.name,
                   element.SelectSingleNode("@" + attribute.name).IsValid() ? element.GetAttribute(attribute.name, "")
                                                                            : "(none)",
                   after};
    if (change.after == change.before) return std::nullopt;
    element.SetAttribute(attribute.name, after);
    return change;
}

// The stored game with one change or two.
inline ChangedGame ChangeGame(const Catalogue& catalogue, const std::string& stored, Draws& draws) {
    ChangedGame out;
    CXMLFile xml;
    xml.Parse(stored);
    const size_t wanted = 1 + draws.Below(2);
    for (int tries = 0; out.changes.size() < wanted && tries < 50; ++tries)
        if (std::optional<Change> change = ChangeOne(catalogue, xml, out.row, draws)) out.changes.push_back(*change);
    std::vector<uint8_t> bytes;
    xml.GetXML(bytes);
    // Sealed as the game seals what it writes: the changes reach the
    // readers behind the seal, as a fault of the game's own writer would.
    SealStoredGame(bytes);
    out.text.assign(bytes.begin(), bytes.end());
    return out;
}

}  // namespace stored_changes
