#pragma once
// A figure of a saved game (a score, a count of lives, a bonus) read from its
// element's attribute. The game writes each as a whole decimal number; any
// other text, or a number beyond what the figure can hold, is damage that
// costs that figure alone.
#include <string>

class CXMLNode;

// The attribute `name` of `element`, held to 0..max. A missing attribute
// gives `missing` without a word (saves from before it was written). Text
// that is not a whole number gives 0, and a number outside 0..max the nearer
// bound; either leaves one log line naming `owner`'s attribute ("the saved
// field's level_score ...").
int ReadSavedFigure(const CXMLNode& element, const char* owner, const char* name, int max, int missing);

