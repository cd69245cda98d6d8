#pragma once
// Which presses an input reader (a control, a dialog) may take at this poll.
// A press counts only when its input goes down while the reader is shown and
// updating poll after poll: an input already down when the reader appears
// (the click that closed the screen before, Enter that confirmed the dialog
// before) is taken by nothing until it is released and pressed again.
#include <cstdint>
#include <vector>

#include "engine/mouse_controller_interface.h"
#include "gui/gui_services.h"

class CPressGate {
public:
    // Once per update, before any input is read.
    void Step();
    // This update follows one at the previous poll (or repeats one at this
    // poll): the reader saw every input since then.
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
    bool _stepped = false;
    bool _live = false;
    bool _events_taken = false;
    gui::PressInputs _now, _before;
};
