/*
 * Thin wrappers around the global engine core's input devices, tick counts and sound keeper; each
 * checks g_EngineCore, and the device or keeper, for null and falls back to a neutral value.
 * ReadPressInputs gathers the three ways a control can be pressed this frame, and the left-button
 * helpers read the mouse's recorded button events so that a press and release within one poll are
 * not lost.
 */
#include "gui/gui_services.h"

#include "engine/engine_core_interface.h"
#include "engine/joystick_controller_interface.h"
#include "engine/keyboard_controller_interface.h"
#include "engine/mouse_controller_interface.h"
#include "engine/sound_keeper_interface.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

namespace gui {

IMouseController* Mouse() { return g_EngineCore ? g_EngineCore->GetMouse() : nullptr; }
IKeyboardController* Keyboard() { return g_EngineCore ? g_EngineCore->GetKeyboard() : nullptr; }
IJoystickController* Joystick() { return g_EngineCore ? g_EngineCore->GetJoystick() : nullptr; }

PressInputs ReadPressInputs() {
    PressInputs in;
    IMouseController* mouse = Mouse();
    IKeyboardController* keyboard = Keyboard();
    IJoystickController* joystick = Joystick();
    // IsLeftButtonHeld, not IsButtonDown, so the latest recorded event of this poll decides.
    in.mouse = mouse && IsLeftButtonHeld(*mouse);
    in.enter = keyboard && keyboard->IsKeyDown(plat::VK_RETURN);
    in.joystick = joystick && joystick->IsInputActive(::kJoystickFirstButton);
    return in;
}

std::vector<MouseButtonEvent> LeftButtonEvents() {
    std::vector<MouseButtonEvent> left;
    if (IMouseController* mouse = Mouse())
        for (const MouseButtonEvent& e : mouse->GetButtonEvents())
            if (e.button == 0) left.push_back(e);
    return left;
}

// Walks the events newest first and returns the latest left-button event's state: events down then
// up in one poll give false. Only with no left-button event does it ask the device's current
// state.
bool IsLeftButtonHeld(const IMouseController& mouse) {
    const std::vector<MouseButtonEvent> events = mouse.GetButtonEvents();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->button == 0) return it->down;
    return mouse.IsButtonDown(0);
}

uint32_t PollCount() {
    IMouseController* mouse = Mouse();
    return mouse ? mouse->GetPollCount() : 0;
}

uint32_t PollShownAt(uint32_t tick) {
    uint32_t poll = 0;
    if (g_EngineCore && g_EngineCore->GetPollShownAt(tick, &poll)) return poll;
    // With 5 polls so far this gives 4. With no engine core PollCount is 0 and the unsigned
    // subtraction wraps to 0xFFFFFFFF.
    return PollCount() - 1;
}

uint32_t KeyDownTick(int vk) {
    IKeyboardController* keyboard = Keyboard();
    // Without a keyboard the key looks as if it went down just now.
    return keyboard ? keyboard->GetKeyDownTick(vk) : Now();
}

uint32_t Now() { return plat::GetTickCount(); }

ISoundKeeper* SoundKeeper() { return g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr; }

void LoadSample(const std::string& alias) {
    // An empty alias returns before the sound keeper is looked up.
    if (alias.empty()) return;
    if (ISoundKeeper* keeper = SoundKeeper()) keeper->LoadSample(alias);
}

void PlaySample(const std::string& alias) {
    if (alias.empty()) return;
    if (ISoundKeeper* keeper = SoundKeeper()) keeper->PlaySample(alias);
}

}  // namespace gui
