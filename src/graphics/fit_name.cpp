#include "graphics/fit_name.h"

#include "engine/float_rect.h"
#include "engine/printf_arg.h"
#include "graphics/static_text.h"

namespace {

constexpr char kEllipsis = '\x85';

// The first `keep` bytes (the fonts' code page has one byte a letter), less
// trailing spaces, and the ellipsis.
std::string Cut(const std::string& name, size_t keep) {
    std::string cut = name.substr(0, keep);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut + kEllipsis;
}

// Shows `shown` in the slot; true when the laid-out text lies inside the box.
bool ShowInBox(CStaticText& text, NameSlot slot, const std::string& shown, float left, float right) {
    const PrintfArg arg = PrintfArg::MakeString(shown);
    text.SetArgs(slot == NameSlot::kFirst ? &arg : nullptr, slot == NameSlot::kSecond ? &arg : nullptr);
    const CFloatRect bounds = text.GetBounds();
    return bounds.left >= left && bounds.right <= right;
}

}  // namespace

void FitName(CStaticText& text, NameSlot slot, const std::string& name, float left, float right) {
    if (ShowInBox(text, slot, name, left, right) || name.empty()) return;
    // The text only grows with each letter kept, so the longest cut that
    // fits is found by halving.
    size_t best = 0;
    size_t low = 1, high = name.size() - 1;
    while (low <= high) {
        const size_t keep = low + (high - low) / 2;
        if (ShowInBox(text, slot, Cut(name, keep), left, right)) {
            best = keep;
            low = keep + 1;
        } else {
            high = keep - 1;
        }
    }
    ShowInBox(text, slot, Cut(name, best), left, right);
}
