#pragma once
// The whole numbers of a saved game (a score, a cell, a ball's kind, a flag)
// read from their elements' attributes. The game writes each as a whole
// decimal number, a flag as 0 or 1; any other text, or a number outside what
// the value may be, is damage. Every reader here tells a missing attribute
// (saves from before it was written: its default, without a word) from a
// sound one and from a damaged one, which leaves one log line naming the
// owner and the attribute as the file writes it ("the saved ball 3's
// cell_index ..."). A value that only counts is held; one that places things
// is refused, and its caller leaves out what it would have placed.
// An empty owner reads without a word, for a text that another reader
// reports (the menu's offer of a stored game that the game scene reads again).
#include <optional>
#include <string>
#include <vector>

class CXMLNode;

enum class SavedRead { kMissing, kSound, kDamaged };

// The attribute `name` of `element`, held to 0..max. A missing attribute
// gives `missing` without a word (saves from before it was written). Text
// that is not a whole number gives 0, and a number outside 0..max the nearer
// bound; either leaves one log line naming `owner`'s attribute ("the saved
// field's level_score ...").
int ReadSavedFigure(const CXMLNode& element, const char* owner, const char* name, int max, int missing);

// A count held to min..max: a number outside goes to the nearer bound, text
// that is not a whole number leaves `value` (its default, within the range)
// as it was; either is logged ("...; 5 is used."). Missing leaves `value`.
SavedRead HoldSavedInt(const CXMLNode& element, const std::string& owner, const char* name, int min, int max,
                       int& value);

// A value in min..max that is refused when damaged: `value` stays as it was
// and the line ends with `refusal` ("the ball is left out"). Missing leaves
// `value` without a word.
SavedRead ReadSavedInt(const CXMLNode& element, const std::string& owner, const char* name, int min, int max,
                       int& value, const char* refusal);

// As ReadSavedInt, for a value without which the element means nothing (a
// ball's cell): missing is damage too, logged, and reported as kDamaged.
SavedRead ReadRequiredSavedInt(const CXMLNode& element, const std::string& owner, const char* name, int min, int max,
                               int& value, const char* refusal);

// A flag as the XML layer writes it: only "0" and "1" are sound.
SavedRead ReadSavedBool(const CXMLNode& element, const std::string& owner, const char* name, bool& value,
                        const char* refusal);

// A list of whole numbers between blanks and commas ("3, 7"); a token that is
// not one is damage, which leaves `values` as they were.
SavedRead ReadSavedIntList(const CXMLNode& element, const std::string& owner, const char* name,
                           std::vector<int>& values, const char* refusal);

// The attribute as a sound whole number, or nothing, without a word either
// way: for checks across elements, whose own readers report their damage.
std::optional<int> PeekSavedInt(const CXMLNode& element, const char* name);

// A saved text as a log line repeats it: a long one is cut, with its length.
std::string ShownSavedText(const std::string& text);

// Whole numbers as a log line lists them ("4, 3, 2"), a long list cut.
std::string ShownSavedInts(const std::vector<int>& values);
