/*
 * Reads whole-number attributes of saved-game elements and sorts each into missing, sound or
 * damaged. Judge fetches and parses an attribute without logging. Each public reader then decides
 * what a damaged value becomes: held at a bound, left as it was, or refused. It leaves at most one
 * log line through LogDamage. ParseSavedNumber serves every reader, the list reader included, and
 * ShownSavedText keeps long saved text short in those lines.
 */
#include "field/saved_figure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <system_error>
#include <utility>

#include "engine/helpers.h"
#include "engine/logger.h"
#include "engine/xml_node.h"

namespace {

// A damaged text longer than this is cut in the log line.
constexpr size_t kShownLength = 24;

// The cast keeps bytes above 127 within the range std::isspace accepts.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// True when `text` is a whole decimal number (blanks around it, an optional
// minus); `value` then holds it, or the nearer limit of its type where it is
// longer.
bool ParseSavedNumber(const std::string& text, long long& value) {
    // Blanks are trimmed here because std::from_chars accepts no leading blanks; it also refuses a
    // leading '+', so "+5" is no number.
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // A text of blanks only leaves begin equal to end and is no number, and letters or a second
    // number make from_chars stop early. Example: " 12 " parses to 12, while "12a" stops before
    // 'a' and fails.
    if (stop != end || begin == end) return false;
    // The whole text is a number; one beyond the type is still one.
    if (error == std::errc::result_out_of_range) value = *begin == '-' ? LLONG_MIN : LLONG_MAX;
    return true;
}

bool HasAttribute(const CXMLNode& element, const char* name) {
    return element.SelectSingleNode(std::string("@") + name).IsValid();
}

// What an attribute holds, judged against min..max; nothing is logged.
struct Judged {
    SavedRead read = SavedRead::kMissing;
    bool is_number = false;
    long long number = 0;
    std::string text;
};

Judged Judge(const CXMLNode& element, const char* name, int min, int max) {
    Judged judged;
    // A missing attribute returns with an empty text and is_number false, so no reader logs it as
    // damage.
    if (!HasAttribute(element, name)) return judged;
    judged.text = element.GetAttribute(name, "");
    judged.is_number = ParseSavedNumber(judged.text, judged.number);
    // The comparison is made in long long, so a number beyond int is out of range here rather than
    // wrapped.
    const bool sound = judged.is_number && judged.number >= min && judged.number <= max;
    judged.read = sound ? SavedRead::kSound : SavedRead::kDamaged;
    return judged;
}

// The one line a damaged attribute leaves; `outcome` says what is done instead.
void LogDamage(const Judged& judged, const std::string& owner, const char* name, int min, int max,
               const std::string& outcome) {
    if (owner.empty()) return;  // a second reading of a text that its first reader reported
    // A parsed number out of range is logged with its bounds; any other text is quoted as text,
    // cut by ShownSavedText.
    if (judged.is_number)
        CLogger::Instance().Log(2, "Error: the %s's %s %s is not %d to %d; %s.", owner.c_str(), name,
                                ShownSavedText(judged.text).c_str(), min, max, outcome.c_str());
    else
        CLogger::Instance().Log(2, "Error: the %s's %s \"%s\" is not a number; %s.", owner.c_str(), name,
                                ShownSavedText(judged.text).c_str(), outcome.c_str());
}

// The outcome HoldSavedInt appends, e.g. "5 is used".
std::string Used(int value) { return std::to_string(value) + " is used"; }

}  // namespace

int ReadSavedFigure(const CXMLNode& element, const char* owner, const char* name, int max, int missing) {
    int value = 0;
    // value starts at 0, so text that is no number comes back as 0 (clamped into 0..max), and only
    // a missing attribute yields `missing`.
    return HoldSavedInt(element, owner, name, 0, max, value) == SavedRead::kMissing ? missing : value;
}

SavedRead HoldSavedInt(const CXMLNode& element, const std::string& owner, const char* name, int min, int max,
                       int& value) {
    const Judged judged = Judge(element, name, min, max);
    if (judged.read == SavedRead::kSound) value = static_cast<int>(judged.number);
    if (judged.read != SavedRead::kDamaged) return judged.read;
    // A number below min goes to min; any other damaged number lies above max and goes to max;
    // text keeps the caller's value, clamped in case it was outside. Example with 0..9: "12" gives
    // 9, "-3" gives 0, "x" with value 5 keeps 5.
    value = judged.is_number ? (judged.number < min ? min : max) : std::clamp(value, min, max);
    LogDamage(judged, owner, name, min, max, Used(value));
    return judged.read;
}

SavedRead ReadSavedInt(const CXMLNode& element, const std::string& owner, const char* name, int min, int max,
                       int& value, const char* refusal) {
    const Judged judged = Judge(element, name, min, max);
    if (judged.read == SavedRead::kSound) value = static_cast<int>(judged.number);
    // Damage leaves value untouched; the caller sees kDamaged and drops what the value would have
    // placed.
    if (judged.read == SavedRead::kDamaged) LogDamage(judged, owner, name, min, max, refusal);
    return judged.read;
}

SavedRead ReadRequiredSavedInt(const CXMLNode& element, const std::string& owner, const char* name, int min, int max,
                               int& value, const char* refusal) {
    const SavedRead read = ReadSavedInt(element, owner, name, min, max, value, refusal);
    // Only a missing attribute goes on: it is logged unless owner is empty, and reported as
    // damage, so callers need test only for kSound.
    if (read != SavedRead::kMissing) return read;
    if (!owner.empty()) CLogger::Instance().Log(2, "Error: the %s has no %s; %s.", owner.c_str(), name, refusal);
    return SavedRead::kDamaged;
}

SavedRead ReadSavedBool(const CXMLNode& element, const std::string& owner, const char* name, bool& value,
                        const char* refusal) {
    // The flag enters as 0 or 1, so a missing or damaged attribute, which leaves flag untouched,
    // hands value back unchanged.
    int flag = value ? 1 : 0;
    const SavedRead read = ReadSavedInt(element, owner, name, 0, 1, flag, refusal);
    value = flag != 0;
    return read;
}

SavedRead ReadSavedIntList(const CXMLNode& element, const std::string& owner, const char* name,
                           std::vector<int>& values, const char* refusal) {
    if (!HasAttribute(element, name)) return SavedRead::kMissing;
    const std::string text = element.GetAttribute(name, "");
    std::vector<std::string> tokens;
    Tokenize(&tokens, text, " ,");
    std::vector<int> read;
    // Every token must pass before values changes; the first bad one returns kDamaged with values
    // untouched. Example: "3, 7" gives {3, 7}, while "3, x" keeps the old values and logs the
    // whole text and "x".
    for (const std::string& token : tokens) {
        long long number = 0;
        // A token beyond long long saturates in ParseSavedNumber and still fails the int range
        // test here.
        if (!ParseSavedNumber(token, number) || number < INT_MIN || number > INT_MAX) {
            if (!owner.empty())
                CLogger::Instance().Log(2, "Error: the %s's %s \"%s\" holds \"%s\", not a whole number; %s.",
                                        owner.c_str(), name, ShownSavedText(text).c_str(), ShownSavedText(token).c_str(), refusal);
            return SavedRead::kDamaged;
        }
        read.push_back(static_cast<int>(number));
    }
    values = std::move(read);
    return SavedRead::kSound;
}

std::optional<int> PeekSavedInt(const CXMLNode& element, const char* name) {
    // With the full int range, only text that is no number or a number beyond int is unsound;
    // Judge logs nothing, so neither does this.
    const Judged judged = Judge(element, name, INT_MIN, INT_MAX);
    if (judged.read != SavedRead::kSound) return std::nullopt;
    return static_cast<int>(judged.number);
}

std::string ShownSavedText(const std::string& text) {
    if (text.size() <= kShownLength) return text;
    // Keeps 20 characters so that the cut text stays near kShownLength. Example: a 30-character
    // text shows its first 20, then "... (30 characters)".
    return text.substr(0, kShownLength - 4) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string ShownSavedInts(const std::vector<int>& values) {
    constexpr size_t kShownCount = 8;
    std::string text;
    // At most kShownCount values joined by ", "; a longer list ends with ", ...". Example: ten
    // values show the first eight, then ", ...". An empty list gives an empty string.
    for (size_t i = 0; i < values.size() && i < kShownCount; ++i) text += (i ? ", " : "") + std::to_string(values[i]);
    if (values.size() > kShownCount) text += ", ...";
    return text;
}
