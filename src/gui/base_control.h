#pragma once
// The base of every GUI control: an id, a rectangle on the 800x600 screen,
// enabled and visible flags and an owner that hears its events. Controls poll
// their own input inside Draw (unless the caller only wants drawing).
#include <string>

#include "engine/float_rect.h"
#include "engine/vector2.h"
#include "gui/gui_services.h"
#include "gui/press_gate.h"

class CEventHolder;
class CXMLNode;

// The kinds of control a dialog file names in its "type" attribute.
enum ControlType : int {
    ctUnknown = -1,
    ctButton = 0,
    ctPanel = 1,
    ctTrackBar = 2,
    ctLabel = 3,
    ctImage = 4,
    ctListBox = 5,
    ctEdit = 6,
    ctCheckBox = 7,
    ctProgressBar = 8,
    ctPageControl = 9,
};

struct ControlRect {
    std::string id;
    float left = 0, top = 0, width = 0, height = 0;
};

// "id", "left", "top", "width", "height" of a control node (integers, 0 by
// default, kept within 16384 pixels of the screen's origin).
ControlRect ReadControlRect(const CXMLNode& node);

class CBaseControl {
public:
    explicit CBaseControl(CEventHolder* owner);

    virtual void Update() = 0;
    // Re-places the control's sprites after its position changed.
    virtual void Relayout() {}
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual ~CBaseControl();
    virtual void SetPosition(float x, float y);
    // Returns the previous value.
    virtual bool SetEnabled(bool enabled);
    virtual bool Load(const CXMLNode& node);
    virtual void Clear() {}
    virtual void SetFocus() {}
    virtual bool CanFocus() const { return false; }
    // Draws the control; unless skip_update, it first polls its input.
    virtual void Draw(bool skip_update) = 0;
    // Once a frame while the control is drawn on its way in (its panel
    // sliding in), `offset` away from its place, and not updated: a press
    // that goes down on the control as drawn counts once the control
    // updates, and is its click when released over it. A hidden or disabled
    // control watches nothing: it takes no press begun before it shows. A
    // container watches its children along with itself.
    void WatchPresses(const CVector2& offset);

    float GetX() const { return _left; }
    float GetY() const { return _top; }
    float GetWidth() const { return _width; }
    float GetHeight() const { return _height; }
    const std::string& GetId() const { return _id; }
    bool IsEnabled() const { return _enabled; }
    bool IsVisible() const { return _visible; }
    // Returns the previous value.
    bool SetVisible(bool visible);
    // For controls built in code: enabled, visible and placed on the rectangle.
    void SetRect(const CFloatRect& rect);
    void SetLeft(float left);
    void SetTop(float top);
    void SetWidth(float width);
    void SetHeight(float height);
    CEventHolder* GetOwner() const { return _owner; }
    // The pointer is on the control; a press began on it and has not ended.
    bool IsOver() const { return _over; }
    bool IsPressed() const { return _pressed; }

protected:
    // The pointer strictly inside the control's rectangle.
    bool IsPointInside(int x, int y) const;
    // The point, in the control's own coordinates, lies on the part that
    // takes a press (the pointer's press, or a key's with the pointer there).
    virtual bool IsPressPoint(int x, int y) { return IsPointInside(x, y); }
    // A showing begins (shown again, or first drawn on its way in): the
    // press state of the last showing goes. Controls with more of it add theirs.
    virtual void ResetPresses() {
        _pressed = false;
        _held_away = false;
    }
    // Containers pass the watch on to the child controls they draw, so a
    // press on a child as drawn counts for it as for any other control.
    virtual void WatchChildren(const CVector2& /*offset*/) {}

    // Starts an update's press tracking: an update that does not follow one
    // at the previous poll drops the press it held (the input may have been
    // released unseen) and takes no input that is already down.
    void StepPressGate();

    // The hover and press tracking of buttons, images and check boxes, once a
    // frame in this order. Each event is raised before its flag changes.
    // Entering raises OnMouseEnter; leaving raises OnMouseLeave and drops a
    // press, unless the control moved from under the pointer that pressed it
    // (below) and the pointer has not been on it since.
    void TrackHover(bool inside);
    // Over the control with a press input going down: the first such frame
    // calls `on_down`; the control is pressed from then on.
    template <typename OnDown>
    void TrackPress(bool down, OnDown&& on_down) {
        if (!_over || !down) return;
        if (!_pressed) on_down();
        _pressed = true;
    }
    // A press that went down on the control as drawn away from its place
    // (its panel sliding in): the control's press wherever the pointer is
    // now. It holds while the pointer is off the control, ends as any other
    // once the pointer has come onto it, and acts only when released over it.
    // The hover that follows tells whether the pointer is on it now.
    template <typename OnDown>
    void TrackPressAway(OnDown&& on_down) {
        if (!_pressed) on_down();
        _pressed = true;
        _held_away = true;
    }
    // Enter's or the joystick's press as the gate hands it over, after this
    // frame's hover.
    template <typename OnDown>
    void TrackKeyPress(CPressGate::KeyPress press, OnDown&& on_down) {
        if (press != CPressGate::kAway) {
            TrackPress(press == CPressGate::kAtPlace, on_down);
            return;
        }
        TrackPressAway(on_down);
        if (_over) _held_away = false;
    }
    // Pressed, and the press's input released: over the control `on_up` is
    // called and the press ends (true); off it the press ends without a word.
    template <typename OnUp>
    bool TrackRelease(bool released, OnUp&& on_up) {
        if (!_pressed || !released) return false;
        _pressed = false;
        _held_away = false;
        if (!_over) return false;
        on_up();
        return true;
    }
    // No hover and no press: the control is drawn only, under the dialog
    // that has the pointer.
    void DropHoverAndPress();
    // Replays the left button's records of this poll in order, each putting
    // the hover where it happened on the control as drawn then: a press over
    // the control starts a press (`on_down`); a release ends a press that
    // `owns_release` says is the mouse's (`on_up`). So a click whose pointer
    // move, press and release all fall in one frame is a click. The gate
    // hands out no records unless live, so a click from before the control
    // was shown starts nothing.
    // True once a press ended: the caller reads no more input this frame,
    // since the click's owner may change everything.
    template <typename Inside, typename OnDown, typename OwnsRelease, typename OnUp>
    bool ReplayLeftButton(Inside&& inside, OnDown&& on_down, OwnsRelease&& owns_release, OnUp&& on_up) {
        for (const CPressGate::Record& r : _gate.TakeLeftButtonEvents()) {
            const MouseButtonEvent& e = r.event;
            TrackHover(inside(e.x, e.y));
            if (e.down) {
                if (!_over) continue;
                if (r.away)
                    TrackPressAway(on_down);
                else
                    TrackPress(true, on_down);
            } else if (owns_release() && TrackRelease(true, on_up)) {
                return true;
            }
        }
        return false;
    }

    CEventHolder* _owner;
    bool _enabled = false;
    bool _visible = false;
    std::string _id;
    float _left = 0, _top = 0, _width = 0, _height = 0;
    bool _over = false;
    bool _pressed = false;
    // Pressed where the control was drawn on its way in, and the pointer not
    // on the control since: moving off it ends nothing yet.
    bool _held_away = false;
    CPressGate _gate;
};
