#pragma once
// Which presses an input reader (a control, a dialog) may take at this poll.
// A press counts only where it goes down on the reader as the player saw it:
// as drawn in the frame on the screen when the input went down (the frame
// presented last before the press's time), whether the reader updates poll
// after poll or is watched while its panel slides in. An input already down
// when the reader appears (the click that closed the screen before, Enter
// that confirmed the dialog before), or one that went down on bare screen or
// on something else, is taken by nothing until it is released and pressed
// again, whatever moves under it meanwhile.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/mouse_controller_interface.h"
#include "engine/shown_frames.h"
#include "engine/vector2.h"
#include "gui/gui_services.h"

class CPressGate {
public:
    // Whether a point, in the reader's own (settled) coordinates, takes its press.
    using PressPoint = std::function<bool(int x, int y)>;
    // A left-button record at the reader's own coordinates: where it happened
    // on the reader as drawn then. `away`: the reader was drawn away from its
    // place (sliding in), so it has moved from under the pointer since.
    struct Record {
        MouseButtonEvent event;
        bool away = false;
    };
    // How a key's press (Enter, the joystick's button) reaches the reader at
    // this update: none; gone down while the reader was drawn at its place
    // (the reader judges the pointer itself); or gone down with the pointer
    // on the reader drawn away from its place, which makes it the reader's
    // press wherever the pointer is now.
    enum KeyPress { kNoPress, kAtPlace, kAway };

    // Once per update, before any input is read; `on_reader` judges where a
    // key's press went down while the reader was drawn away from its place
    // (none: the reader takes presses anywhere).
    void Step(const PressPoint& on_reader = {});
    // Once per poll while the reader is drawn on its way in but not yet
    // updated (its panel sliding in), `offset` away from its settled place.
    // A press that goes down meanwhile counts only where it goes down on the
    // reader as on the screen then (a key: with the pointer there); one still
    // down when the updates begin counts as going down at the first update,
    // handed out first at the point of the reader it went down on. A click
    // whose press and release both fall on the reader as on the screen is
    // handed out whole, so it acts once, on its release; one released off it
    // is dropped.
    // True when this poll begins a showing (the reader saw no poll just before).
    bool Watch(const CVector2& offset, const PressPoint& on_reader);
    // This update follows one at the previous poll (or repeats one at this
    // poll), or a watch at the previous poll: the reader saw every input since.
    // Not live, this update begins a showing.
    bool IsLive() const { return _live; }
    // The left button's records of this poll, in order, each at the reader
    // as on the screen when it happened (a press made while the reader was
    // not on the screen is left out); none when not live, and none when
    // already taken at this poll (a press counts once).
    std::vector<Record> TakeLeftButtonEvents();
    // Some mouse button went down at this poll while live.
    bool AnyMouseButtonWentDown() const;
    KeyPress EnterPress() const { return _live ? _enter : kNoPress; }
    KeyPress JoystickPress() const { return _live ? _joystick : kNoPress; }
    bool EnterWentDown() const { return EnterPress() != kNoPress; }
    bool JoystickWentDown() const { return JoystickPress() != kNoPress; }
    // The press inputs down at this update.
    const gui::PressInputs& Inputs() const { return _now; }

private:
    // Where the reader was drawn, away from its place, in the frame on the
    // screen at `tick`; none when that frame did not show it.
    std::optional<CVector2> ShownAt(uint32_t tick) const;
    // The reader is drawn at this poll, `offset` away from its place.
    void Shown(uint32_t poll, const CVector2& offset);
    // A watched poll after the first: what went down, and where.
    void WatchGoingDown(const gui::PressInputs& in, const PressPoint& on_reader);
    // A key gone down at `tick` with the pointer where it is now: on the
    // reader as on the screen then.
    bool PointerOnReader(uint32_t tick, const PressPoint& on_reader) const;
    // How a key that went down since the last poll reaches the reader.
    KeyPress KeyGoingDown(bool went_down, bool from_watch, uint32_t tick, const PressPoint& on_reader) const;

    struct Drawn {
        uint32_t poll = 0;
        CVector2 offset;
        bool valid = false;
    };

    uint32_t _poll = 0;
    bool _stepped = false;   // some poll was seen, updated or watched
    bool _watching = false;  // the last poll seen was watched
    bool _live = false;
    bool _events_taken = false;
    gui::PressInputs _now, _before;
    KeyPress _enter = kNoPress, _joystick = kNoPress;
    // The polls at which the reader was drawn lately, the newest first: as
    // many as the presents kept, and the one being drawn, which is not yet
    // presented while its input is judged.
    std::array<Drawn, CShownFrames::kKept + 1> _drawn {};
    // While watched: the inputs down that are not the reader's press (down
    // before the watch began, or gone down off the reader as on the screen).
    gui::PressInputs _not_ours;
    // While watched: the left button's last press on the reader, and its
    // release on it when it came, at the reader's own coordinates; at the
    // first update after the watch, handed out first.
    std::vector<Record> _carried;
};
