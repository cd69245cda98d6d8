/*
 * Runs the program's single engine core: the constructor publishes it through g_EngineCore, and
 * Init builds Direct3D, the graphics device and then the input manager and devices on that
 * device's window. Each frame is BeginFrame (device check, lost-device recovery, scene start,
 * input poll), drawing, then EndFrame (cursor, screenshot, present, full-screen toggle). Callbacks
 * of type 0, 1 and 2 bracket device resets and mode toggles. DrawQuads shares one 16-bit index
 * buffer that grows on demand and is bound again after a reset or toggle.
 */
#include "engine/engine_core.h"

#include "engine/frame_timer.h"
#include "engine/logger.h"
#include "platform/virtual_keys.h"

using namespace plat;

IEngineCore* g_EngineCore = nullptr;

// Null when there is no core yet or it has no graphics device.
RenderDevice* EngineDevice() {
    if (!g_EngineCore || !g_EngineCore->GetGraphicsDevice()) return nullptr;
    return g_EngineCore->GetGraphicsDevice()->GetDevice();
}

namespace {
// 16-bit indices reach 65536 vertices: 16384 quads.
constexpr unsigned kMaxQuadsPerBatch = 16384;
}  // namespace

CEngineCore& CEngineCore::Instance() {
    static CEngineCore core;
    return core;
}

CEngineCore::CEngineCore() {
    // Slots 0 to 2 exist from the start, so FireCallback finds them before any callback is set.
    _callbacks[0] = nullptr;
    _callbacks[1] = nullptr;
    _callbacks[2] = nullptr;
    _mouse.SetCursorKeeper(_cursor);
    _joystick.SetCursorKeeper(_cursor);
    // The sound keeper is created here and owned from then on; without its
    // sample table it still plays music.
    _sound_keeper = CreateSoundKeeper();
    g_EngineCore = this;
}

CEngineCore::~CEngineCore() {
    // Shutdown may already have run; it can run twice because it unbinds and releases only what is
    // still held.
    Shutdown();
    if (g_EngineCore == this) g_EngineCore = nullptr;
}

bool CEngineCore::Init(bool windowed) {
    // Order matters: the device needs Direct3D, and the input manager needs the device's window.
    if (!_d3d.CreateDirect3D(windowed)) return false;
    if (!_graphics.InitDevice(_d3d, windowed)) return false;
    _device = _graphics.GetDevice();

    CLogger& log = CLogger::Instance();
    log.Log(0, "DirectInput initialization.");
    Result r = _input.Create(_graphics.GetWindow());
    if (Failed(r)) {
        log.Log(2, "Error %X: Create DirectInput error", static_cast<unsigned>(r));
        return false;
    }
    if (Failed(r = _input.CreateKeyboard())) {
        log.Log(2, "Error %X: Creating keyboard", static_cast<unsigned>(r));
        return false;
    }
    if (Failed(r = _input.CreateMouse())) {
        log.Log(2, "Error %X: Creating mouse", static_cast<unsigned>(r));
        return false;
    }
    // Bounds are set before Acquire so the first poll already clamps x and y to the screen.
    _input.SetMouseBounds(0, 0, 0, GetScreenWidth(), GetScreenHeight(), -10000);
    // CreateJoystick only fails without a window; a machine with no joystick still initialises.
    if (Failed(r = _input.CreateJoystick())) {
        log.Log(2, "Error %X: Creating joystick", static_cast<unsigned>(r));
        return false;
    }
    _input.Acquire();

    _mouse.SetInputManager(&_input);
    _keyboard.SetInputManager(&_input);
    _joystick.SetInputManager(&_input);
    _frame_count = 0;
    return true;
}

void CEngineCore::Shutdown() {
    _sound_keeper->FreeAll();
    // The buffer is unbound before release, and capacity 0 makes the next DrawQuads build it
    // again.
    if (_device) _device->SetIndices(nullptr, 0);
    _quad_indices.reset();
    _quad_capacity = 0;
}

EngineCallback CEngineCore::SetCallback(int type, EngineCallback fn) {
    // A new type gets a slot through operator[]; returning the previous callback lets the caller
    // put it back.
    EngineCallback& slot = _callbacks[type];
    EngineCallback previous = slot;
    slot = fn;
    return previous;
}

void CEngineCore::FireCallback(int type) {
    auto it = _callbacks.find(type);
    if (!ASSERT(_callbacks.find(type) != _callbacks.end())) return;
    if (it->second) it->second();
}

bool CEngineCore::BeginFrame() {
    // Input is polled only after the scene begins; the manager must be polled before the mouse and
    // keyboard, which read its results.
    if (!BeginFrameWithoutInput()) return false;
    _input.Poll();
    _mouse.Poll();
    _keyboard.Poll();
    return true;
}

bool CEngineCore::BeginFrameWithoutInput() {
    Result r = _device ? _device->TestCooperativeLevel() : kErrFail;
    // A lost device yields no frame; the caller simply tries again on its next frame.
    if (r == kErrDeviceLost) return false;
    if (r == kErrDeviceNotReset) {
        CLogger& log = CLogger::Instance();
        log.Log(0, " ");
        log.Log(0, "*********   Device lost... *************");
        // Device resources are released before the reset and recreated after it, and the index
        // buffer must be bound again on the next draw.
        FireCallback(0);
        _graphics.ResetDevice();  // throws when the device cannot be reset
        FireCallback(1);
        log.Log(0, "********* Device restored *************");
        log.Log(0, " ");
        _indices_need_binding = true;
    }
    if (!_device) return false;
    _device->SetVertexShader(kFvfXyzDiffuseTex1);
    if (Failed(_device->BeginScene())) return false;
    // Set only after BeginScene succeeds; ToggleFullscreen relies on it to know whether a frame is
    // open.
    _in_frame = true;
    return true;
}

bool CEngineCore::Clear(uint32_t color) {
    if (!_device) return true;
    // The requested colour is used for this clear only; the stored clear colour is put back
    // afterwards.
    uint32_t previous = _graphics.GetClearColor();
    if (previous != color) _graphics.SetClearColor(color);
    _device->Clear(_graphics.GetClearColor());
    _graphics.SetClearColor(previous);
    return true;
}

void CEngineCore::DrawCursor() {
    if (_mouse.IsMoved()) {
        // The mouse is set back to the cursor's new position so both agree on where the pointer
        // is.
        _cursor->MoveBy(_mouse.GetDeltaX(), _mouse.GetDeltaY());
        _mouse.SetPosition(_cursor->GetX(), _cursor->GetY(), 0);
    }
    if (_joystick.IsMoved()) {
        // The joystick's axes act as deltas on the same cursor.
        _cursor->MoveBy(_joystick.GetAxisX(), _joystick.GetAxisY());
        _mouse.SetPosition(_cursor->GetX(), _cursor->GetY(), 0);
    }
    if (_device) _cursor->Draw(IsFullscreen());
}

bool CEngineCore::EndFrame() {
    CFrameTimer& timer = CFrameTimer::Instance();
    timer.Start(CFrameTimer::kRaster);
    // The cursor is drawn last, over the finished scene (the drawing keeper
    // registers through SetCursorKeeper).
    DrawCursor();
    // Print Screen and Alt+Enter act once per press, on the press itself, so a
    // held key does not repeat them and a short tap is not lost between frames.
    Window* window = _graphics.GetWindow();
    const bool snapshot = window && window->TakeKeyPress(VK_SNAPSHOT);
    const bool toggle = window && window->TakeKeyPress(VK_RETURN, true);
    bool ok = false;
    if (_device) {
        _device->EndScene();
        // The screenshot is the finished frame, taken before it is presented.
        if (snapshot) _graphics.SaveScreenshot();
        timer.Start(CFrameTimer::kShow);
        ok = Succeeded(_device->Present());
        // Pairs the input poll count with the present time so GetPollShownAt can say which poll a
        // shown frame came from.
        if (ok) _shown.Add(_mouse.GetPollCount(), _device->GetPresentTick());
    }
    _in_frame = false;
    // Toggled after _in_frame is cleared, so ToggleFullscreen does not end this frame a second
    // time.
    if (toggle) ToggleFullscreen();
    ++_frame_count;
    return ok;
}

bool CEngineCore::ToggleFullscreen() {
    const bool was_in_frame = _in_frame;
    // A toggle in mid-frame ends the frame, then reopens one without polling input, so input state
    // from the enclosing frame is kept.
    if (was_in_frame) EndFrame();
    FireCallback(0);
    bool ok = Succeeded(_graphics.ToggleFullscreen());
    FireCallback(1);
    if (was_in_frame) BeginFrameWithoutInput();
    if (ok) FireCallback(2);
    if (Window* w = _graphics.GetWindow()) w->PostMessage(WM_ACTIVATEAPP, 1, 0);
    // The toggle rebuilds device state, so the next DrawQuads binds the index buffer again.
    _indices_need_binding = true;
    return ok;
}

void CEngineCore::OnActivate(bool active) {
    if (active) {
        _sound_keeper->ResumeAll();
        // On activation the stored gamma level is applied again; on deactivation the original ramp
        // is restored.
        _graphics.ApplyGammaRamp(_graphics.GetGammaLevel());
    } else {
        _sound_keeper->PauseAll();
        _graphics.RestoreGammaRamp();
    }
}

int CEngineCore::GetScreenWidth() const { return _graphics.GetWidth(); }
int CEngineCore::GetScreenHeight() const { return _graphics.GetHeight(); }

void CEngineCore::SetGamma(int level) { _graphics.ApplyGammaRamp(level); }

void CEngineCore::SetWorldTransform(float angle, float x, float y) {
    if (!_device) return;
    // The angle is in degrees; example: 90 becomes 1.5708 radians.
    Matrix world = Matrix::Translation(x, y, 0) * Matrix::RotationZ(angle * 0.017453292f);
    _device->SetTransform(TransformType::World, world);
}

Window* CEngineCore::GetHWND() const { return _graphics.GetWindow(); }

bool CEngineCore::IsFullscreen() const { return _graphics.IsFullscreen(); }

void CEngineCore::ResetFrameStats() {
    _draw_calls = 0;
    _quads = 0;
}

void CEngineCore::DrawQuads(VertexBuffer* vb, unsigned n, unsigned stride) {
    if (!_device) return;
    // Batches above 16384 quads are rejected outright; smaller ones share the buffer.
    if (!ASSERT(n <= kMaxQuadsPerBatch)) return;
    // The buffer only grows: n = 100 builds 1200 bytes (100 quads, 6 indices, 2 bytes each); a
    // later n = 50 reuses it unchanged.
    if (n > _quad_capacity) {
        _quad_capacity = n;
        _device->SetIndices(nullptr, 0);
        _quad_indices.reset();
        if (Failed(_device->CreateIndexBuffer(static_cast<size_t>(n) * 12, &_quad_indices))) {
            // Capacity is reset so the next call tries to create the buffer again.
            _quad_capacity = 0;
            return;
        }
        void* data = nullptr;
        if (Succeeded(_quad_indices->Lock(0, 0, &data))) {
            auto* idx = static_cast<uint16_t*>(data);
            for (unsigned k = 0; k < n; ++k) {
                // Example: quad k = 2 starts at vertex 8 and gets 8, 9, 10, 11, 10, 9; the last
                // allowed quad, 16383, starts at 65532 and ends at 65535, still within 16 bits.
                uint16_t b = static_cast<uint16_t>(4 * k);
                uint16_t* q = idx + 6 * k;
                q[0] = b;
                q[1] = static_cast<uint16_t>(b + 1);
                q[2] = static_cast<uint16_t>(b + 2);
                q[3] = static_cast<uint16_t>(b + 3);
                q[4] = static_cast<uint16_t>(b + 2);
                q[5] = static_cast<uint16_t>(b + 1);
            }
            _quad_indices->Unlock();
        }
        _device->SetIndices(_quad_indices.get(), 0);
    } else if (_indices_need_binding) {
        _device->SetIndices(_quad_indices.get(), 0);
    }
    _indices_need_binding = false;
    _device->SetStreamSource(0, vb, stride);
    // n quads are 4n vertices and 2n triangles; n = 0 draws nothing but still counts as a draw
    // call.
    if (n > 0) _device->DrawIndexedTriangleList(0, 4 * n, 0, 2 * n);
    _draw_calls += 1;
    _quads += n;
}

void CEngineCore::SetCursorKeeper(ICursorKeeper* keeper) {
    // Null restores the plain keeper, which takes the hot spot and visibility from the current
    // cursor.
    ICursorKeeper* next = keeper ? keeper : &_plain_cursor;
    // The new keeper takes over where the cursor is now.
    next->SetHotSpot(_cursor->GetX(), _cursor->GetY());
    next->Show(_cursor->IsVisible());
    _cursor = next;
    // The game draws its own cursor only while a keeper other than the plain one is registered.
    _graphics.SetGameDrawsCursor(keeper != nullptr);
    _mouse.SetCursorKeeper(_cursor);
    _joystick.SetCursorKeeper(_cursor);
}
