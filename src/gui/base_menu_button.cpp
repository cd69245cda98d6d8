/*
 * Turns the gate's inputs into a button's press. Update replays the left button's records, then
 * tracks hover and an Enter or joystick press, and ends the press when the input that began it,
 * kept in _press_source, is no longer down. Draw picks the state sprite from the flags and swaps
 * it in the renderer only when the state changes. Setup builds the four sprites and the renderer.
 */
#include "gui/base_menu_button.h"

#include "engine/mouse_controller_interface.h"
#include "graphics/textured_rects_list.h"
#include "gui/event_holder.h"
#include "gui/gui_services.h"

CBaseMenuButton::CBaseMenuButton(CEventHolder* owner) : CBaseControl(owner) {}

CBaseMenuButton::~CBaseMenuButton() {
    // The renderer holds the attached sprite: let it go first.
    if (_renderer && _attached) _renderer->Remove(_attached);
    _renderer.reset();
}

bool CBaseMenuButton::IsMouseOver() {
    IMouseController* mouse = gui::Mouse();
    return mouse && IsOverPoint(mouse->GetX(), mouse->GetY());
}

bool CBaseMenuButton::IsOverPoint(int x, int y) { return IsPointInside(x, y); }

void CBaseMenuButton::Update() {
    // A hidden or disabled button skips the gate step, so its next update does not follow one and
    // drops any press.
    if (!_enabled || !_visible) return;
    StepPressGate();
    const gui::PressInputs& in = _gate.Inputs();
    const CPressGate::KeyPress enter = _gate.EnterPress();
    const bool enter_went_down = enter != CPressGate::kNoPress;
    // The input that starts the press must end it: Enter wins over the mouse,
    // the mouse over the joystick.
    const bool clicked = ReplayLeftButton([&](int x, int y) { return IsOverPoint(x, y); },
        [&] {
            // If Enter also went down this frame, the press is recorded as Enter's, so a mouse
            // release will not end it.
            _press_source = enter_went_down ? psEnterKey : psMouse;
            OnPress();
        },
        [&] { return _press_source == psMouse; },
        [&] {
            OnRelease();
            Click();
        });
    if (clicked) return;
    TrackHover(IsMouseOver());
    // Enter's press is passed when it went down, otherwise the joystick's.
    TrackKeyPress(enter_went_down ? enter : _gate.JoystickPress(), [&] {
        _press_source = enter_went_down ? psEnterKey : psJoystick;
        OnPress();
    });
    // Example: a press begun by Enter stays while Enter is down even if the mouse button is
    // released.
    const bool still_down = (_press_source == psEnterKey && in.enter) || (_press_source == psMouse && in.mouse) ||
                            (_press_source == psJoystick && in.joystick);
    TrackRelease(!still_down, [&] {
        OnRelease();
        Click();
    });
}

void CBaseMenuButton::OnPress() {
    if (_owner) _owner->OnMouseDown(this);
}

void CBaseMenuButton::OnRelease() {
    if (_owner) _owner->OnMouseUp(this);
}

void CBaseMenuButton::Click() {
    if (_owner) _owner->OnClick(this);
}

void CBaseMenuButton::SetFocus() {
    if (IMouseController* mouse = gui::Mouse())
        mouse->SetPosition(static_cast<int>(_left + _width / 2), static_cast<int>(_top + _height / 2), 0);
}

void CBaseMenuButton::Draw(bool skip_update) {
    // A button that is only drawn lies under the dialog that has the
    // pointer: it shows no hover (and holds no press).
    if (!skip_update)
        Update();
    else
        DropHoverAndPress();
    if (_visible) {
        // Disabled outranks pressed, and pressed outranks hover.
        uint32_t state = bsNormal;
        if (!_enabled)
            state = bsDisabled;
        else if (_pressed)
            state = bsPressed;
        else if (_over)
            state = bsHover;
        // The sprite is swapped only on a change of state, so steady frames leave the renderer's
        // list alone.
        if (state != _shown_state) {
            _shown_state = state;
            if (_renderer) {
                if (_attached) _renderer->Remove(_attached);
                _attached = &_state_sprites[state];
                _renderer->Add(_attached);
            }
        }
    }
    if (_renderer) _renderer->Render();
}

void CBaseMenuButton::Setup(const CFloatRect& rect, const std::string& texture, const CFloatRect& normal,
                            const CFloatRect& hover, const CFloatRect& pressed, const CFloatRect& disabled) {
    SetRect(rect);
    if (_renderer && _attached) _renderer->Remove(_attached);
    // The order matches the State values, so _state_sprites[state] gives that state's sprite.
    const CFloatRect* tex[4] = {&normal, &hover, &pressed, &disabled};
    for (int i = 0; i < 4; ++i) _state_sprites[i].InitFromTexRect(_left, _top, _width, _height, *tex[i]);
    _shown_state = bsNormal;
    _renderer = std::make_shared<CTexturedRectsList>();
    _renderer->SetTextureByName(texture);
    _attached = &_state_sprites[bsNormal];
    _renderer->Add(_attached);
}

void CBaseMenuButton::Relayout() {
    // Every state sprite moves, not only the attached one, so a later swap shows at the new place.
    for (C2DObject& sprite : _state_sprites) sprite.SetPosition(_left, _top);
    if (_renderer) _renderer->Invalidate();
}
