#pragma once
// A player's name cut to the box it is shown in. Names come from the profile
// store at any length (a hand-edited or older database), while every place
// that shows one has room for a few letters only; only the drawn argument is
// cut, never the stored name.
#include <limits>
#include <string>

class CStaticText;

// A box side that bounds nothing: -kNoBound on the left, kNoBound on the right.
inline constexpr float kNoBound = std::numeric_limits<float>::max();

// Which of the text's two arguments holds the name.
enum class NameSlot { kFirst, kSecond };

// Gives `text` (its label, position and other argument already set) the name
// as that argument. When the laid-out text would reach outside [left, right],
// letters go from the name's end, spaces left before the cut with them, and
// "\x85", the ellipsis of the fonts' code page, follows what is left: the
// longest such cut that fits, or the ellipsis alone when none does. Each try
// lays the text out once (a few tries: the search halves the length), so
// callers cut when the name or the label changes, not every frame.
void FitName(CStaticText& text, NameSlot slot, const std::string& name, float left, float right);
