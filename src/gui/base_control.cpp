/*
 * Carries the state every control shares: its rectangle read from XML with clamped pixel values,
 * the enabled and visible flags, and the hover and press flags that TrackHover and the press
 * helpers change. The press gate is stepped at each update and watched while the control is only
 * drawn sliding in. Both paths drop the previous showing's presses through the virtual
 * ResetPresses.
 */
#include "gui/base_control.h"

#include <algorithm>

#include "engine/xml_node.h"
#include "gui/event_holder.h"

namespace {

// Far outside the 800x600 screen, near enough that every sum and product of
// a control's layout stays well inside an int.
constexpr int kMaxControlPixels = 16384;

float ReadPixels(const CXMLNode& node, const char* name) {
    // A missing attribute reads 0; 20000 becomes 16384.
    return static_cast<float>(std::clamp(node.GetAttributeInt(name, 0), -kMaxControlPixels, kMaxControlPixels));
}

}  // namespace

ControlRect ReadControlRect(const CXMLNode& node) {
    ControlRect r;
    r.id = node.GetAttribute("id", "");
    r.height = ReadPixels(node, "height");
    r.width = ReadPixels(node, "width");
    r.left = ReadPixels(node, "left");
    r.top = ReadPixels(node, "top");
    return r;
}

CBaseControl::CBaseControl(CEventHolder* owner) : _owner(owner) {}

CBaseControl::~CBaseControl() = default;

void CBaseControl::OnMouseEnter() {
    if (_owner) _owner->OnMouseEnter(this);
}

void CBaseControl::OnMouseLeave() {
    if (_owner) _owner->OnMouseLeave(this);
}

void CBaseControl::StepPressGate() {
    _gate.Step([this](int x, int y) { return IsPressPoint(x, y); });
    // A gate that is not live after this step means the update did not follow one at the previous
    // poll, so the held press is dropped.
    if (!_gate.IsLive()) ResetPresses();
}

void CBaseControl::WatchPresses(const CVector2& offset) {
    if (!_visible || !_enabled) return;
    // When Watch returns true, the last showing's press state is reset.
    if (_gate.Watch(offset, [this](int x, int y) { return IsPressPoint(x, y); })) ResetPresses();
    // Nothing is pressed on a control that only watches.
    _pressed = false;
    _held_away = false;
    WatchChildren(offset);
}

void CBaseControl::TrackHover(bool inside) {
    // The pointer on the control: from now on leaving it ends the press.
    if (inside) _held_away = false;
    if (inside == _over) return;
    if (inside) {
        OnMouseEnter();
    } else {
        OnMouseLeave();
        // A press moved from under the pointer survives leaving; any other press ends here.
        if (!_held_away) _pressed = false;
    }
    _over = inside;
}

void CBaseControl::DropHoverAndPress() {
    // Cleared first so the leave below cannot keep the press; _pressed is cleared after it either
    // way.
    _held_away = false;
    TrackHover(false);
    _pressed = false;
}

void CBaseControl::SetPosition(float x, float y) {
    _left = x;
    _top = y;
    Relayout();
}

bool CBaseControl::SetEnabled(bool enabled) {
    const bool previous = _enabled;
    _enabled = enabled;
    return previous;
}

bool CBaseControl::SetVisible(bool visible) {
    const bool previous = _visible;
    _visible = visible;
    return previous;
}

bool CBaseControl::Load(const CXMLNode& node) {
    const ControlRect r = ReadControlRect(node);
    _id = r.id;
    _left = r.left;
    _top = r.top;
    _width = r.width;
    _height = r.height;
    SetEnabled(true);
    _visible = true;
    // Both calls go through the virtual SetEnabled, so an override sees true first and then the
    // attribute's value.
    SetEnabled(node.GetAttributeBool("enabled", true));
    SetVisible(node.GetAttributeBool("visible", true));
    return true;
}

void CBaseControl::SetRect(const CFloatRect& rect) {
    // Unlike the single setters, this sets the fields without calling Relayout.
    _enabled = true;
    _visible = true;
    _left = rect.left;
    _top = rect.top;
    _width = rect.right - rect.left;
    _height = rect.bottom - rect.top;
}

void CBaseControl::SetLeft(float left) {
    _left = left;
    Relayout();
}

void CBaseControl::SetTop(float top) {
    _top = top;
    Relayout();
}

void CBaseControl::SetWidth(float width) {
    _width = width;
    Relayout();
}

void CBaseControl::SetHeight(float height) {
    _height = height;
    Relayout();
}

bool CBaseControl::IsPointInside(int x, int y) const {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Edges are outside: with left 10 and width 20, x must be 11 to 29.
    return _left < fx && fx < _left + _width && _top < fy && fy < _top + _height;
}
