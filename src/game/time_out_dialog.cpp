/*
 * Show activates the dialog and records its start tick and delay; each Draw then sets kDone once
 * the ticks passed exceed the delay or, when updating, while a mouse press that went down after
 * the gate opened stays held.
 */
#include "game/time_out_dialog.h"

#include "engine/mouse_controller_interface.h"
#include "gui/gui_services.h"
#include "platform/system.h"

CTimeOutDialog::CTimeOutDialog() : _ticks(&plat::GetTickCount) {}

void CTimeOutDialog::Show(uint32_t delay_ms) {
    CBaseDialog::Activate();
    _start_tick = _ticks();
    _delay = delay_ms;
}

void CTimeOutDialog::Draw(bool skip_update) {
    CBaseDialog::Draw(skip_update);
    // Unsigned difference: the tick count may wrap while the dialog waits.
    if (_ticks() - _start_tick > _delay) SetResult(kDone);
    if (skip_update) return;
    _gate.Step();
    const IMouseController* mouse = gui::Mouse();
    const bool held = _pressed && _gate.IsLive() && mouse && mouse->IsAnyButtonDown();
    _pressed = _gate.AnyMouseButtonWentDown() || held;
    if (_pressed) SetResult(kDone);
}
