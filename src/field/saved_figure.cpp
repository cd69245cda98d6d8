#include "field/saved_figure.h"

#include <algorithm>
#include <cctype>

#include "engine/logger.h"
#include "engine/xml_node.h"

namespace {

// Far beyond any figure, and far from where one more digit would overflow.
constexpr long long kHuge = 1'000'000'000'000'000'000LL;
// A damaged text longer than this is cut in the log line.
constexpr size_t kShownLength = 24;

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The damaged text as a log line repeats it: a long one is cut, with its length.
std::string Shown(const std::string& text) {
    if (text.size() <= kShownLength) return text;
    return text.substr(0, kShownLength - 4) + "... (" + std::to_string(text.size()) + " characters)";
}

// True when `text` is a whole decimal number (blanks around it, an optional
// minus); `value` then holds it, or +-10^18 where it is longer.
bool ParseSavedNumber(const std::string& text, long long& value) {
    size_t pos = 0, end = text.size();
    while (pos < end && IsBlank(text[pos])) ++pos;
    while (end > pos && IsBlank(text[end - 1])) --end;
    const bool negative = pos < end && text[pos] == '-';
    if (negative) ++pos;
    if (pos == end) return false;
    long long magnitude = 0;
    for (; pos < end; ++pos) {
        if (!IsDigit(text[pos])) return false;
        magnitude = magnitude < kHuge / 10 ? magnitude * 10 + (text[pos] - '0') : kHuge;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

int ReadSavedFigure(const CXMLNode& element, const char* owner, const char* name, int max, int missing) {
    const std::string attribute = std::string("@") + name;
    if (!element.SelectSingleNode(attribute).IsValid()) return missing;
    const std::string text = element.GetAttribute(name, "");
    long long value = 0;
    if (!ParseSavedNumber(text, value)) {
        CLogger::Instance().Log(2, "Error: the %s's %s \"%s\" is not a number; 0 is used.", owner, name,
                                Shown(text).c_str());
        return 0;
    }
    if (value >= 0 && value <= max) return static_cast<int>(value);
    const int used = value < 0 ? 0 : max;
    CLogger::Instance().Log(2, "Error: the %s's %s %s is not 0 to %d; %d is used.", owner, name, Shown(text).c_str(),
                            max, used);
    return used;
}
