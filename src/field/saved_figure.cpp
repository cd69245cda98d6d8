#include "field/saved_figure.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <system_error>

#include "engine/logger.h"
#include "engine/xml_node.h"

namespace {

// A damaged text longer than this is cut in the log line.
constexpr size_t kShownLength = 24;

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The damaged text as a log line repeats it: a long one is cut, with its length.
std::string Shown(const std::string& text) {
    if (text.size() <= kShownLength) return text;
    return text.substr(0, kShownLength - 4) + "... (" + std::to_string(text.size()) + " characters)";
}

// True when `text` is a whole decimal number (blanks around it, an optional
// minus); `value` then holds it, or the nearer limit of its type where it is
// longer.
bool ParseSavedNumber(const std::string& text, long long& value) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (stop != end || begin == end) return false;
    // The whole text is a number; one beyond the type is still one.
    if (error == std::errc::result_out_of_range) value = *begin == '-' ? LLONG_MIN : LLONG_MAX;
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
