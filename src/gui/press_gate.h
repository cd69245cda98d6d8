#pragma once
// Which presses an input reader (a control, a dialog) may take at this poll.
// A press counts only when its input goes down while the reader is on the
// screen, either updating poll after poll or watched while its panel slides
// in: an input already down when the reader appears (the click that closed
// the screen before, Enter that confirmed the dialog before) is taken by
// nothing until it is released and pressed again.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/mouse_controller_interface.h"
#include "gui/gui_services.h"

class CPressGate {
public:
    // Once per update, before any input is read.
    void Step();
    // Once per poll while the reader is drawn on its way in but not yet
    // updated (its panel sliding in). A press that goes down meanwhile, after
    // the first watched poll, and is still down when the updates begin counts
    // as going down at the first update: its left-button press is handed out
    // first, where it happened. One released within the watch is dropped.
    void Watch();
    // This update follows one at the previous poll (or repeats one at this
    // poll), or a watch at the previous poll: the reader saw every input since.
    bool IsLive() const { return _live; }
    // The left button's records of this poll, in order; none when not live,
    // and none when already taken at this poll (a press counts once).
    std::vector<MouseButtonEvent> TakeLeftButtonEvents();
    // Some mouse button went down at this poll while live.
    bool AnyMouseButtonWentDown() const;
    bool EnterWentDown() const { return _live && _now.enter && !_before.enter; }
    bool JoystickWentDown() const { return _live && _now.joystick && !_before.joystick; }
    // The press inputs down at this update.
    const gui::PressInputs& Inputs() const { return _now; }

private:
    uint32_t _poll = 0;
    bool _stepped = false;   // some poll was seen, updated or watched
    bool _watching = false;  // the last poll seen was watched
    bool _live = false;
    bool _events_taken = false;
    gui::PressInputs _now, _before;
    // While watched: the inputs down since before the watch began, unbroken.
    gui::PressInputs _down_before_watch;
    // While watched: the left button's last press, not released since.
    std::optional<MouseButtonEvent> _watched_press;
    // At the first update after a watch: that press, handed out first.
    std::optional<MouseButtonEvent> _carried_press;
};
