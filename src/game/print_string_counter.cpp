/*
 * Builds a fixed-text line's label and arguments once, at construction; later calls act only if a
 * label was set then.
 */
#include "game/print_string_counter.h"

namespace ComplexCounter {

CPrintStringCounter::CPrintStringCounter(const std::string* first, const std::string* second,
                                         const TextPlacement& placement, CBaseControl* control)
    : CBaseCounter(control) {
    if (placement.text.empty()) return;  // a missing placement draws nothing
    _text.SetLabel(placement.text, placement.position);
    // A null first text becomes an empty argument.
    const PrintfArg a = PrintfArg::MakeString(first ? *first : std::string());
    // A null second text gives the label a single argument, because SetArgs then receives no
    // second pointer.
    const PrintfArg b = second ? PrintfArg::MakeString(*second) : PrintfArg();
    _text.SetArgs(&a, second ? &b : nullptr);
}

void CPrintStringCounter::FitName(NameSlot slot, const std::string& name, float left, float right) {
    if (!_text.GetAlias().empty()) ::FitName(_text, slot, name, left, right);
}

void CPrintStringCounter::Update() {
    if (_visible && !_text.GetAlias().empty()) _text.Render();
}

}  // namespace ComplexCounter
