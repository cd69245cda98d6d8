/*
 * Draws a strip of repeated back pieces, a thumb placed along it in proportion to an int value
 * between a minimum and a maximum, two arrow buttons at its ends and the caption alias the value
 * indexes. Kinds are read once from the XML kinds table; Load or SetupCodeTrackBar copy one into
 * _desc and then call Init, which resets the value, rebuilds the arrows and lays everything out.
 * Arrow presses, thumb presses and the setters all report to the owner through OnValueChanged, and
 * NotifyChanged also rebuilds the strip. Update tracks the thumb's hover and presses on the strip,
 * and PointThumbAt turns a pointer position into a value.
 */
#include "gui/menu_track_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_math.h"
#include "engine/helpers.h"
#include "engine/logger.h"
#include "engine/mouse_controller_interface.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "graphics/font_keeper.h"
#include "graphics/textured_rects_list.h"
#include "gui/base_menu_button.h"
#include "gui/control_factory.h"
#include "gui/frame_skin.h"
#include "gui/gui_services.h"

namespace {

// A strip never has more back pieces than this, whatever the sizes in the files.
constexpr int kMaxBackPieces = 4096;

// Toward zero into an int; lengths of a control may be any float.
int Whole(float v) { return TruncClamped(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); }

// The same reader serves the two arrows and the thumb's shared fields.
TrackBarKind::Arrow ReadArrow(const CXMLNode& node) {
    TrackBarKind::Arrow a;
    a.width = ReadSkinSize(node, "width");
    a.height = ReadSkinSize(node, "height");
    a.tex_normal = StrToRect(node.GetAttribute("tex_normal", ""));
    a.tex_hover = StrToRect(node.GetAttribute("tex_hover", ""));
    return a;
}

TrackBarKind ReadTrackBarKind(const CXMLNode& node) {
    TrackBarKind kind;
    kind.texture = node.GetAttribute("texture", "");
    // Orientation defaults to horizontal; the Thumb and Back nodes are optional, and has_thumb and
    // has_back record whether each was there.
    kind.orientation = ParseOrientation(node.GetAttribute("orientation", "HORIZONTAL"));
    kind.left_arrow = ReadArrow(node.SelectSingleNode("LeftButton"));
    kind.right_arrow = ReadArrow(node.SelectSingleNode("RightButton"));
    const CXMLNode thumb = node.SelectSingleNode("Thumb");
    kind.has_thumb = thumb.IsValid();
    if (kind.has_thumb) {
        const TrackBarKind::Arrow t = ReadArrow(thumb);
        kind.thumb.width = t.width;
        kind.thumb.height = t.height;
        kind.thumb.tex_normal = t.tex_normal;
        kind.thumb.tex_hover = t.tex_hover;
        kind.thumb.mg_left = ReadSkinOffset(thumb, "mg_left");
        kind.thumb.mg_right = ReadSkinOffset(thumb, "mg_right");
    }
    const CXMLNode back = node.SelectSingleNode("Back");
    kind.has_back = back.IsValid();
    if (kind.has_back) {
        kind.back.tex_rect = StrToRect(back.GetAttribute("tex_rect", ""));
        kind.back.width = ReadSkinSize(back, "width");
        kind.back.height = ReadSkinSize(back, "height");
        kind.back.mg_left = ReadSkinOffset(back, "mg_left");
        kind.back.mg_right = ReadSkinOffset(back, "mg_right");
        kind.back.mg_top = ReadSkinOffset(back, "mg_top");
    }
    return kind;
}

}  // namespace

// The table holds a name, the path of its nodes and the reader; each constructor calls LoadOnce.
constinit CKindTable<TrackBarKind> CMenuTrackBar::_kinds_desc("Track bar", "//Controls/TrackBars/TrackBar",
                                                             ReadTrackBarKind);

CMenuTrackBar::CMenuTrackBar(CEventHolder* owner) : CBaseControl(owner) { _kinds_desc.LoadOnce(); }

CMenuTrackBar::~CMenuTrackBar() = default;

bool CMenuTrackBar::Load(const CXMLNode& node) {
    // The kind index comes from the "kind" attribute, 0 by default; a negative number turns into a
    // huge size_t, fails the check and falls back to the first kind.
    const size_t track_bar_kind = static_cast<size_t>(node.GetAttributeInt("kind", 0));
    // An empty kind (no kinds at all) draws nothing and has arrows of no size.
    _desc = ASSERT(track_bar_kind < _kinds_desc.size()) ? _kinds_desc[track_bar_kind] : _kinds_desc.FirstOrEmpty();

    CBaseControl::Load(node);

    // Captions from the node replace any the kind brought.
    const CXMLNode captions = node.SelectSingleNode("Captions");
    _desc.caption_offset = CVector2(static_cast<float>(captions.GetAttributeInt("dis_x", 0)),
                                    static_cast<float>(captions.GetAttributeInt("dis_y", 0)));
    _desc.captions.clear();
    if (captions.IsValid()) {
        const CXMLNodeList list = captions.SelectNodes("Caption");
        for (int i = 0; i < list.GetLength(); ++i) _desc.captions.push_back(list.GetItem(i).GetAttribute("text", ""));
    }

    // Init runs after the base Load, so the rectangle it lays out is known.
    Init();
    return true;
}

void CMenuTrackBar::SetupCodeTrackBar(const CFloatRect& rect, int track_bar_kind) {
    SetRect(rect);
    _desc = ASSERT((size_t)track_bar_kind < _kinds_desc.size()) ? _kinds_desc[static_cast<size_t>(track_bar_kind)]
                                                                 : _kinds_desc.FirstOrEmpty();
    // A scroll bar with nothing to scroll shows the start of its list.
    _empty_range_at_start = true;
    Init();
}

void CMenuTrackBar::Init() {
    _thumb_lit = false;
    // Init puts the value back at the minimum, so a value set before it is lost.
    _maximum = _desc.maximum;
    _minimum = _desc.minimum;
    _step = _desc.step;
    _value = _minimum;
    // On a horizontal bar each arrow's length is the left arrow's width; a vertical bar uses the
    // left arrow's height at both ends.
    _arrow_size = _desc.left_arrow.width;

    // A new renderer and new arrows on every Init; the arrows report to this bar through
    // OnMouseDown.
    _renderer = std::make_shared<CTexturedRectsList>();
    if (!_desc.texture.empty()) _renderer->SetTextureByName(_desc.texture);
    auto make_arrow = [&](const TrackBarKind::Arrow& a) {
        auto arrow = std::make_shared<CBaseMenuButton>(static_cast<CEventHolder*>(this));
        // The arrows use their normal texture rectangle for every state except hover.
        arrow->Setup(CFloatRect(0, 0, static_cast<float>(a.width), static_cast<float>(a.height)), _desc.texture,
                     a.tex_normal, a.tex_hover, a.tex_normal, a.tex_normal);
        return arrow;
    };
    _left_arrow = make_arrow(_desc.left_arrow);
    _right_arrow = make_arrow(_desc.right_arrow);
    Relayout();
}

void CMenuTrackBar::Relayout() {
    if (_left_arrow) _left_arrow->SetPosition(_left, _top);
    if (_right_arrow) {
        // The right arrow sits flush with the far end: on a bar 200 wide with a right arrow 16
        // wide, at _left + 184.
        if (IsHorizontal())
            _right_arrow->SetPosition(_left + _width - static_cast<float>(_desc.right_arrow.width), _top);
        else
            _right_arrow->SetPosition(_left, _top + _height - static_cast<float>(_desc.right_arrow.height));
    }
    BuildTrack();
}

void CMenuTrackBar::BuildTrack() {
    if (!_renderer) return;
    _renderer->Clear(50);
    const float a = static_cast<float>(_desc.left_arrow.height);
    const float arrow = static_cast<float>(_arrow_size);

    if (_desc.has_back) {
        const TrackBarKind::Back& back = _desc.back;
        int count = 1;
        if (ASSERT(_desc.back.width && _desc.back.height)) {
            const float margins = static_cast<float>(back.mg_left + back.mg_right);
            // Pieces that fit after the margins, truncated and clamped to 1..4096: a width of 200,
            // margins of 10 and pieces of 20 give 9 pieces. A zero piece size keeps a single
            // piece.
            count = IsHorizontal() ? Whole((_width - margins) / static_cast<float>(back.width))
                                   : Whole((_height - margins) / static_cast<float>(back.height));
        }
        count = std::clamp(count, 1, kMaxBackPieces);
        const float bw = static_cast<float>(back.width), bh = static_cast<float>(back.height);
        for (int i = 0; i < count; ++i) {
            const float fi = static_cast<float>(i);
            // Vertical strips use mg_top across and mg_left along the strip.
            const float x = IsHorizontal() ? _left + fi * bw + static_cast<float>(back.mg_left)
                                           : _left + static_cast<float>(back.mg_top);
            const float y = IsHorizontal() ? _top + static_cast<float>(back.mg_top)
                                           : _top + fi * bh + static_cast<float>(back.mg_left);
            _renderer->AddRect(CFloatRect(x, y, x + bw, y + bh), back.tex_rect);
        }
    }

    if (_desc.has_thumb) {
        const TrackBarKind::Thumb& thumb = _desc.thumb;
        const float tw = static_cast<float>(thumb.width), th = static_cast<float>(thumb.height);
        // The thumb's travel is the length less both arrows and the thumb, shifted by mg_left -
        // mg_right: width 200, arrows 16, thumb 12 gives 156.
        float track = IsHorizontal() ? _width - 2 * arrow - tw : _height - 2 * a - th;
        track += static_cast<float>(thumb.mg_left - thumb.mg_right);
        float offset = 0;
        if (_maximum != _minimum)
            offset = static_cast<float>(_value - _minimum) * track / static_cast<float>(_maximum - _minimum);
        else if (!_empty_range_at_start)
            offset = static_cast<float>(Whole(track) / 2 - thumb.width / 2);
        _thumb_pos = (IsHorizontal() ? _left + arrow : _top + a) + offset + static_cast<float>(thumb.mg_right);
        const CFloatRect& tex = _thumb_lit ? thumb.tex_hover : thumb.tex_normal;
        if (IsHorizontal())
            _renderer->AddRect(CFloatRect(_thumb_pos, _top, _thumb_pos + tw, _top + th), tex);
        else
            _renderer->AddRect(CFloatRect(_left, _thumb_pos, _left + tw, _thumb_pos + th), tex);
    }
}

void CMenuTrackBar::Update() {
    // A disabled bar or one without a thumb takes no input at all.
    if (!_enabled || !_desc.has_thumb) return;
    IMouseController* mouse = gui::Mouse();
    if (!mouse) return;
    const int mx = mouse->GetX(), my = mouse->GetY();
    const float fx = static_cast<float>(mx), fy = static_cast<float>(my);
    const float tw = static_cast<float>(_desc.thumb.width), th = static_cast<float>(_desc.thumb.height);

    bool changed = false;
    // The hover test uses the thumb position truncated to a whole pixel.
    const float pos = std::trunc(_thumb_pos);
    const CFloatRect thumb_rect = IsHorizontal() ? CFloatRect(pos, _top, pos + tw, _top + th)
                                                 : CFloatRect(_left, pos, _left + tw, pos + th);
    const bool lit = thumb_rect.Contains(fx, fy);
    if (lit != _thumb_lit) {
        _thumb_lit = lit;
        changed = true;
    }

    _over_track = IsOverTrack(fx, fy);

    // A press that starts on the strip points the thumb there, also one
    // released within the same frame; held, it drags the thumb along until
    // released. A press from elsewhere or from before the bar was shown
    // moves nothing.
    StepPressGate();
    for (const CPressGate::Record& r : _gate.TakeLeftButtonEvents()) {
        const float ex = static_cast<float>(r.event.x), ey = static_cast<float>(r.event.y);
        if (!r.event.down || !IsOverTrack(ex, ey)) continue;
        _pressed = true;
        changed = PointThumbAt(ex, ey) || changed;
    }
    const gui::PressInputs& in = _gate.Inputs();
    const CPressGate::KeyPress joystick = _gate.JoystickPress();
    // A joystick press reported as kAtPlace counts only while the pointer is over the strip; one
    // reported as kAway always counts.
    if ((_over_track && joystick == CPressGate::kAtPlace) || joystick == CPressGate::kAway) _pressed = true;
    // With neither the mouse nor the joystick held, any drag ends.
    if (!in.mouse && !in.joystick) _pressed = false;
    if (_pressed && _over_track) changed = PointThumbAt(fx, fy) || changed;
    // The strip is rebuilt only when the hover or the value changed.
    if (changed) BuildTrack();
}

bool CMenuTrackBar::IsOverTrack(float fx, float fy) const {
    const float arrow = static_cast<float>(_arrow_size);
    const float a = static_cast<float>(_desc.left_arrow.height);
    // The bounds are strict and leave out both arrows, so arrow presses never move the thumb.
    return IsHorizontal() ? (_left + arrow < fx && fx < _left + _width - arrow && _top < fy && fy < _top + _height)
                          : (_left < fx && fx < _left + _width && _top + a < fy && fy < _top + _height - a);
}

bool CMenuTrackBar::PointThumbAt(float fx, float fy) {
    // An equal or inverted range has nothing to point at.
    if (!(_minimum < _maximum)) return false;
    const float tw = static_cast<float>(_desc.thumb.width), th = static_cast<float>(_desc.thumb.height);
    const float arrow = static_cast<float>(_arrow_size);
    const float a = static_cast<float>(_desc.left_arrow.height);
    int p = 0, track = 0;
    if (IsHorizontal()) {
        // Subtracting half the thumb makes the thumb's centre follow the pointer.
        p = Whole(fx - _left - arrow - tw / 2);
        track = Whole(_width - 2 * arrow - tw);
    } else {
        p = Whole(fy - _top - a - th / 2);
        track = Whole(_height - 2 * a - th);
    }
    // A strip with no room for the thumb to travel has no value to point at.
    if (track <= 0) return false;
    const double range = static_cast<double>(_maximum) - static_cast<double>(_minimum);
    // The minimum plus the share of the range, clamped and truncated toward zero: range 0..10,
    // travel 156, p = 80 gives 5.13, so 5.
    const double v = static_cast<double>(_minimum) + static_cast<double>(p) * range / static_cast<double>(track);
    const int value = static_cast<int>(std::clamp(v, static_cast<double>(_minimum), static_cast<double>(_maximum)));
    if (value != _value) {
        _value = value;
        if (_owner) _owner->OnValueChanged(this);
    }
    // Returns true even when the value did not change, so the caller rebuilds; the owner is told
    // only of a real change.
    return true;
}

void CMenuTrackBar::OnMouseDown(CBaseControl* control) {
    if (!_enabled) return;
    // A step is taken only if it stays in range: at value 1 with step 2 and minimum 0, the left
    // arrow does nothing.
    if (control == _left_arrow.get() && _minimum <= _value - _step) _value -= _step;
    if (control == _right_arrow.get() && _value + _step <= _maximum) _value += _step;
    // The owner hears OnValueChanged on every arrow press, whether or not the value moved.
    NotifyChanged();
}

void CMenuTrackBar::WatchChildren(const CVector2& offset) {
    if (_left_arrow) _left_arrow->WatchPresses(offset);
    if (_right_arrow) _right_arrow->WatchPresses(offset);
}

void CMenuTrackBar::NotifyChanged() {
    if (_owner) _owner->OnValueChanged(this);
    BuildTrack();
}

int CMenuTrackBar::ClampToRange(int value) const {
    // Using the smaller and larger bound lets an inverted range clamp too.
    return std::clamp(value, std::min(_minimum, _maximum), std::max(_minimum, _maximum));
}

void CMenuTrackBar::SetPosition(int value) {
    _value = ClampToRange(value);
    // Clamps into the range and always notifies, even when the value is unchanged.
    NotifyChanged();
}

// A range that shrinks past the value takes the value with it, so the thumb
// stays on the strip and the value names a caption of the range.
void CMenuTrackBar::SetMax(int n) {
    _maximum = n;
    _value = ClampToRange(_value);
    // The owner hears OnValueChanged on every call, whether or not the value moved.
    NotifyChanged();
}

void CMenuTrackBar::SetMin(int n) {
    _minimum = n;
    _value = ClampToRange(_value);
    NotifyChanged();
}

void CMenuTrackBar::SetStep(int n) {
    _step = n;
    NotifyChanged();
}

// Caption i belongs to the value minimum + i.
void CMenuTrackBar::AddCaption(const std::string& label_alias) { _desc.captions.push_back(label_alias); }

const std::string& CMenuTrackBar::GetCurrentCaption() const {
    static const std::string kNone;
    // With minimum 2 and value 4 this is caption 2. A value below the minimum wraps to a huge
    // index and gives the empty string.
    const unsigned index = static_cast<unsigned>(_value - _minimum);
    return index < _desc.captions.size() ? _desc.captions[index] : kNone;
}

void CMenuTrackBar::Draw(bool skip_update) {
    if (!_visible) return;
    if (!skip_update) Update();
    // Strip first, then arrows, then the caption on top.
    if (_renderer) _renderer->Render();
    // The arrows poll their input only when the bar does: a bar drawn only
    // (its panel sliding in, or behind the active one) takes no press.
    if (_left_arrow) _left_arrow->Draw(skip_update);
    if (_right_arrow) _right_arrow->Draw(skip_update);
    const std::string& caption = GetCurrentCaption();
    // An empty caption prints nothing.
    if (!caption.empty())
        CFontKeeper::Instance().PrintLabel(_left + _desc.caption_offset.x, _top + _desc.caption_offset.y, caption);
}
