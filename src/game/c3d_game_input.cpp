// Keys and the mouse: Esc and F1 drive the state machine, other keys go to
// the dialog on screen, and with the "keys" setting on the debug keys act on
// the field and the game.
#include "engine/engine_core_interface.h"
#include "engine/mouse_controller_interface.h"
#include "engine/keyboard_controller_interface.h"
#include "game/c3d_game.h"
#include "game/scene_field.h"
#include "game/tool_panel.h"
#include "platform/virtual_keys.h"
#include "profiles/app_params.h"

namespace {

constexpr int kKeyF8 = plat::VK_F1 + 7;
constexpr int kKeyF9 = plat::VK_F1 + 8;
// The debug tools' charge: more than any bar holds.
constexpr int kDebugToolAmount = 1000;

}  // namespace

void c3DGame::OnKeyDown(uint16_t key) {
    if (key == plat::VK_ESCAPE) {
        if (_state == gsDefault) {
            SetState(gsPause);
            return;
        }
        if (_state == gsGameOver) {
            _pending_request = prGameOver;
            return;
        }
    }
    if (key == plat::VK_F1 && _state == gsDefault) {
        SetState(gsHelp);
        return;
    }
    _panel_manager.OnKeyDown(key);
    if (g_AppParams.keys) OnDebugKey(key);
}

void c3DGame::OnDebugKey(uint16_t key) {
    switch (key) {
        case '1': _field->DebugPlaceBonus(2); break;
        case '2': _field->DebugPlaceBonus(3); break;
        case '3': _field->DebugPlaceBonus(1); break;
        case '5': _field->DebugPlaceBonus(5); break;
        case 'E': _field->DebugGiveTool(kToolEgg, kDebugToolAmount); break;
        case 'Q': _field->DebugGiveTool(kToolHammer, kDebugToolAmount); break;
        case 'W': _field->DebugGiveTool(kToolFeather, kDebugToolAmount); break;
        case 'I': AddLife(); break;
        case 'K': _field->DebugPlaceBird(); break;
        case 'M': _field->DebugStartMixer(); break;
        case kKeyF8:
        case kKeyF9:
            if (_state == gsNextLevel) break;
            _debug_win_key = key;
            WinLevelByDebugKey();
            break;
        default: break;
    }
}

void c3DGame::WinLevelByDebugKey() {
    if (_debug_win_key == 0) return;
    // A level won otherwise meanwhile has its figures already.
    if (_state == gsNextLevel) {
        _debug_win_key = 0;
        return;
    }
    // While the level still starts the key waits: a win then would be stored
    // as a level starting afresh under the won figures.
    if (!_field->DebugWinLevel()) return;
    // F8: the level counts as won, its figures are stored as its own, and
    // the same level follows when the game goes on from them.
    _replay_won_level = _debug_win_key == kKeyF8 ? 1 : 0;
    _debug_win_key = 0;
    SetState(gsNextLevel);
}

void c3DGame::ProcessFieldInput() {
    // A press that began outside normal play belongs to a dialog (the click
    // that closed it): the field sees the mouse again once it is released.
    IMouseController* mouse = g_EngineCore ? g_EngineCore->GetMouse() : nullptr;
    const bool down = mouse && mouse->IsAnyButtonDown();
    if (!down)
        _dialog_press = false;
    else if (_state != gsDefault)
        _dialog_press = true;
    if (_state == gsGameOver || _state == gsLifeLost || _state == gsPause || _state == gsGameWon) return;
    if (!_dialog_press) _field->OnBallMove();
    if (!g_AppParams.keys || !g_EngineCore) return;
    if (IKeyboardController* keyboard = g_EngineCore->GetKeyboard())
        if (keyboard->IsKeyPressed(plat::VK_SPACE)) _field->DebugDropRow();
}
