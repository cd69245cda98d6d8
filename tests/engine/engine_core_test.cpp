/*
 * Tests the process-wide engine core, run on SDL's dummy video driver, with pixels, screenshot
 * files and log.html read back to check results. The core is initialised once per process. Each
 * test starts from a state set in SetUp: no .tga files, gamma ramp 0 and the three injected keys
 * released. Helpers inject keys, empty the window's queue, run whole frames (BeginFrame, Clear,
 * EndFrame) and read the back buffer or the log. The core is shared, so a test that changes
 * callbacks, gamma, clear colour, activation or window mode puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/base_app.h"
#include "engine/engine_core.h"
#include "engine/logger.h"
#include "platform/virtual_keys.h"
#include "test_user_folder.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// The engine core is one per process: it is initialised once (windowed, on
// SDL's dummy video driver) for every test of this file.
class EngineCoreTest : public ::testing::Test {
protected:
    // The user folder is chosen before Init so that the log and any files Init writes land in the
    // test folder that ReadLog and CountScreenshots read.
    static void SetUpTestSuite() {
        UseTestUserFolder();
        // The function-local static runs Init at most once per process; a later call of
        // SetUpTestSuite only checks the stored result.
        static bool ok = CEngineCore::Instance().Init(true);
        ASSERT_TRUE(ok);
    }
    void SetUp() override {
        UseTestUserFolder();
        // Removes every .tga left by earlier tests, so the screenshot test counts from zero and
        // finds its first file under the name 00000000.tga.
        for (const auto& e : fs::directory_iterator(UserFolderPath("all")))
            if (e.path().extension() == ".tga") fs::remove(e.path());
        // Level 0 undoes any lift a test left in the ramp, because the pixel checks expect colours
        // exactly as drawn.
        core().GetGraphicsDevice()->ApplyGammaRamp(0);
        ReleaseAllKeys();
    }
    void TearDown() override { ReleaseAllKeys(); }

    static CEngineCore& core() { return CEngineCore::Instance(); }
    static Window* window() { return core().GetHWND(); }

    // Takes every pending message off the window's queue without dispatching it; tests call it
    // after injecting keys and before the frame that should see them.
    static void Drain() {
        Message m;
        while (window()->PeekMessage(&m)) {}
    }
    // Injects key-ups for the only keys these tests press, then runs a frame so the core's
    // keyboard state records them as up; the next press then reads as a new press rather than a
    // held key.
    static void ReleaseAllKeys() {
        for (int vk : {VK_SNAPSHOT, VK_RETURN, VK_LMENU}) window()->InjectKey(vk, false);
        Drain();
        Frame();  // the keyboard sees them up
    }
    // Defaults to opaque black and returns EndFrame's result, which some tests assert on.
    static bool Frame(uint32_t clear = 0xFF000000) {
        core().BeginFrame();
        core().Clear(clear);
        return core().EndFrame();
    }
    static int CountScreenshots() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(UserFolderPath("all"))) n += e.path().extension() == ".tga";
        return n;
    }
    static std::string ReadLog() {
        std::ifstream in(UserFolderPath("all") + "log.html");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The back buffer comes back row by row, w pixels per row, so (x, y) sits at y * w + x; at 800
    // wide, pixel (10, 11) is element 8810.
    static uint32_t BackPixel(int x, int y) {
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        core().GetGraphicsDevice()->GetDevice()->ReadBackBuffer(&px, &w, &h);
        return px[y * w + x];
    }

    // n sprite quads of 2x2 pixels side by side from (x, y), corners at -0.5.
    std::unique_ptr<VertexBuffer> MakeQuads(unsigned n, float x, float y, uint32_t color) {
        // The buffer holds four vertices per quad; a failed creation is recorded as a test
        // failure, but the function still goes on.
        std::unique_ptr<VertexBuffer> vb;
        EXPECT_EQ(core().GetGraphicsDevice()->GetDevice()->CreateVertexBuffer(n * 4 * sizeof(Vertex), &vb), kOk);
        void* p = nullptr;
        vb->Lock(0, 0, &p);
        auto* v = static_cast<Vertex*>(p);
        for (unsigned k = 0; k < n; ++k) {
            // Quad k starts 4 pixels after quad k - 1, so there is a 2-pixel gap between quads.
            // With the -0.5 offset its corners are x + 4k - 0.5 and x + 4k + 1.5, covering pixels
            // x + 4k and x + 4k + 1. For x = 10 and k = 1 that is pixels 14 and 15, and 12 and 13
            // stay empty.
            float l = x + 4.0f * k - 0.5f, t = y - 0.5f;
            // Corners go top-left, top-right, bottom-left, bottom-right, each in the given colour.
            v[4 * k + 0] = {l, t, 0, color, 0, 0};
            v[4 * k + 1] = {l + 2, t, 0, color, 1, 0};
            v[4 * k + 2] = {l, t + 2, 0, color, 0, 1};
            v[4 * k + 3] = {l + 2, t + 2, 0, color, 1, 1};
        }
        vb->Unlock();
        return vb;
    }
};

// Callback counters, plus a string that gets one digit per call ("0" Before, "1" After, "2"
// Toggled), so a test can check both how often and in what order callbacks ran.
int g_calls_before = 0, g_calls_after = 0, g_calls_toggled = 0;
std::string g_order;
void Before() { ++g_calls_before; g_order += "0"; }
void After() { ++g_calls_after; g_order += "1"; }
void Toggled() { ++g_calls_toggled; g_order += "2"; }

TEST_F(EngineCoreTest, GlobalPointerAndScreen) {
    // The global interface pointer must be the singleton itself, seen through IEngineCore.
    EXPECT_EQ(g_EngineCore, static_cast<IEngineCore*>(&core()));
    EXPECT_EQ(core().GetScreenWidth(), 800);
    EXPECT_EQ(core().GetScreenHeight(), 600);
    EXPECT_FALSE(core().IsFullscreen());
    EXPECT_NE(window(), nullptr);
    // Start-up reports: adapter, device and input, in order.
    const std::string log = ReadLog();
    size_t pos = 0;
    // Each search starts where the previous string was found, so the strings must appear in this
    // order; pos moves only on a match, so one missing string does not hide the rest.
    for (const char* line : {"<B>D3D Info</B>", "Video Adapter : ", "Driver : ", "Version : ",
                             "Max Texture Width = ", "D3DDevice initialization.", "<B>D3DDevice Info</B>",
                             "Available Texture Memory : ", "DirectInput initialization."}) {
        size_t at = log.find(line, pos);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos) pos = at;
    }
}

TEST_F(EngineCoreTest, DrawQuadsSharesOneIndexBufferThatOnlyGrows) {
    // The buffer is the process's: what the tests before drew may have grown
    // it, so the batches are sized past what it holds.
    const unsigned held = core().GetQuadCapacity();
    // Both sizes exceed what the buffer already holds, so the first batch must grow it and the
    // last must grow it again; with 4 held, the batches are 6, 1 and 7 quads.
    const unsigned first = held + 2, larger = held + 3;
    core().ResetFrameStats();
    core().BeginFrame();
    core().Clear(0xFF000000);
    // No texture is bound, so each pixel checked below has the plain vertex colour.
    core().GetGraphicsDevice()->GetDevice()->SetTexture(0, nullptr);
    auto two = MakeQuads(first, 10, 10, 0xFFFF0000);
    core().DrawQuads(two.get(), first, sizeof(Vertex));
    EXPECT_EQ(core().GetQuadCapacity(), first);
    auto one = MakeQuads(1, 10, 20, 0xFF00FF00);
    core().DrawQuads(one.get(), 1, sizeof(Vertex));
    EXPECT_EQ(core().GetQuadCapacity(), first) << "never rebuilt for a smaller batch";
    auto three = MakeQuads(larger, 10, 30, 0xFF0000FF);
    core().DrawQuads(three.get(), larger, sizeof(Vertex));
    EXPECT_EQ(core().GetQuadCapacity(), larger);
    // Only the three DrawQuads calls since ResetFrameStats are counted; BeginFrame and Clear add
    // none.
    EXPECT_EQ(core().GetDrawCalls(), 3u);
    EXPECT_EQ(core().GetQuads(), first + 1 + larger);
    // Every quad covers its own 2x2 pixels.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(BackPixel(10 + 4 * k + 1, 11), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(12, 10), 0xFF000000u);
    EXPECT_EQ(BackPixel(11, 21), 0xFF00FF00u);
    // Pixel 10 + 4k is the left column of quad k; larger is at least 3, so three quads exist.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(BackPixel(10 + 4 * k, 30), 0xFF0000FFu);
    core().EndFrame();
    // Both counters go back to zero, which the two checks after it confirm.
    core().ResetFrameStats();
    EXPECT_EQ(core().GetDrawCalls(), 0u);
    EXPECT_EQ(core().GetQuads(), 0u);
}

TEST_F(EngineCoreTest, LostDeviceIsResetInBeginFrameAndTheIndexBufferBoundAgain) {
    // Drawing 4 quads makes the shared buffer hold at least 4, so the 1-quad batch after the reset
    // needs no growth.
    auto big = MakeQuads(4, 0, 0, 0xFFFFFFFF);
    Frame();
    core().BeginFrame();
    core().DrawQuads(big.get(), 4, sizeof(Vertex));
    core().EndFrame();
    const unsigned capacity = core().GetQuadCapacity();

    g_order.clear();
    core().SetCallback(0, Before);
    core().SetCallback(1, After);
    // BeginFrame finds the device lost and resets it. Slot 0 must run before the reset and slot 1
    // after it, giving "01".
    core().GetGraphicsDevice()->GetDevice()->LoseDevice();
    // Asserted because the rest of the test draws inside this frame.
    ASSERT_TRUE(core().BeginFrame());
    EXPECT_EQ(g_order, "01");
    std::string log = ReadLog();
    EXPECT_NE(log.find("*********   Device lost... *************"), std::string::npos);
    EXPECT_NE(log.find("********* Device restored *************"), std::string::npos);
    // The reset unbound the indices; a smaller batch binds them again without a rebuild.
    core().Clear(0xFF000000);
    core().GetGraphicsDevice()->GetDevice()->SetTexture(0, nullptr);
    auto small = MakeQuads(1, 100, 100, 0xFF00FF00);
    core().DrawQuads(small.get(), 1, sizeof(Vertex));
    EXPECT_EQ(core().GetQuadCapacity(), capacity);
    EXPECT_EQ(BackPixel(100, 100), 0xFF00FF00u);
    core().EndFrame();
    // Emptied so later resets in this process do not call these functions.
    core().SetCallback(0, nullptr);
    core().SetCallback(1, nullptr);
}

TEST_F(EngineCoreTest, SetCallbackReturnsThePreviousFunction) {
    // Slot 5 is used only here; the first set returns null because nothing was stored there.
    EXPECT_EQ(core().SetCallback(5, Before), nullptr);
    EXPECT_EQ(core().SetCallback(5, After), &Before);
    EXPECT_EQ(core().SetCallback(5, nullptr), &After);
}

TEST_F(EngineCoreTest, PrintScreenSavesTheFinishedFrameOncePerPress) {
    window()->InjectKey(VK_SNAPSHOT, true);
    Drain();
    // The key stays down for three frames; the press is taken once, at its start.
    Frame(0xFF336699);
    Frame(0xFF336699);
    Frame(0xFF336699);
    EXPECT_EQ(CountScreenshots(), 1) << "a held key takes one screenshot";
    // Releasing the key and running a frame lets the next press count as new.
    window()->InjectKey(VK_SNAPSHOT, false);
    Frame();
    // A tap between two frames still counts.
    window()->InjectKey(VK_SNAPSHOT, true);
    // Down and up both come before the frame, yet the press still yields a file, so the press is
    // kept until a frame reads it.
    window()->InjectKey(VK_SNAPSHOT, false);
    Frame();
    Frame();
    EXPECT_EQ(CountScreenshots(), 2);
    // The first file holds the frame as drawn (no gamma), bottom row first.
    std::ifstream in(UserFolderPath("all") + "00000000.tga", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An 18-byte TGA header followed by 800 x 600 pixels of 4 bytes each.
    ASSERT_EQ(bytes.size(), 18u + 800u * 600u * 4u);
    // In the TGA header, byte 16 is bits per pixel and byte 17 the descriptor, whose low bits
    // count alpha bits.
    EXPECT_EQ(bytes[16], 32);
    EXPECT_EQ(bytes[17], 0) << "a 32-bit back buffer without alpha says 0 alpha bits";
    // Pixels are stored blue, green, red: 0xFF336699 gives 0x99, 0x66, 0x33. Every pixel has this
    // colour, and gamma was reset to 0 in SetUp.
    EXPECT_EQ(bytes[18], 0x99);
    EXPECT_EQ(bytes[19], 0x66);
    EXPECT_EQ(bytes[20], 0x33);
    EXPECT_TRUE(fs::exists(UserFolderPath("all") + "00000001.tga"));
}

TEST_F(EngineCoreTest, AltEnterTogglesOncePerPress) {
    g_order.clear();
    g_calls_toggled = 0;
    core().SetCallback(2, Toggled);
    const bool was_fullscreen = core().IsFullscreen();
    // Alt goes down before Enter, so the pair is complete for the first frame.
    window()->InjectKey(VK_LMENU, true);
    window()->InjectKey(VK_RETURN, true);
    Drain();
    Frame();
    EXPECT_NE(core().IsFullscreen(), was_fullscreen);
    Frame();
    Frame();
    EXPECT_NE(core().IsFullscreen(), was_fullscreen) << "a held pair toggles once";
    // Three frames with the pair held give one toggle and one call of slot 2.
    EXPECT_EQ(g_calls_toggled, 1);
    EXPECT_NE(ReadLog().find("Toggling to fullscreen mode..."), std::string::npos);
    // Enter pressed again while Alt stays held: another toggle; a tap of the pair
    // between frames: one more.
    window()->InjectKey(VK_RETURN, false);
    window()->InjectKey(VK_RETURN, true);
    Frame();
    EXPECT_EQ(core().IsFullscreen(), was_fullscreen);
    // A full tap of the pair between two frames. The second frame shows that the pair is not
    // counted again, giving 3 toggles in all.
    window()->InjectKey(VK_RETURN, false);
    window()->InjectKey(VK_LMENU, false);
    window()->InjectKey(VK_LMENU, true);
    window()->InjectKey(VK_RETURN, true);
    window()->InjectKey(VK_RETURN, false);
    window()->InjectKey(VK_LMENU, false);
    Drain();
    Frame();
    Frame();
    EXPECT_NE(core().IsFullscreen(), was_fullscreen);
    EXPECT_EQ(g_calls_toggled, 3);
    // Enter alone does nothing.
    window()->InjectKey(VK_RETURN, true);
    Frame();
    EXPECT_EQ(g_calls_toggled, 3);
    // Back to windowed for the other tests.
    EXPECT_TRUE(core().ToggleFullscreen());
    EXPECT_EQ(core().IsFullscreen(), was_fullscreen);
    EXPECT_EQ(g_calls_toggled, 4);
    core().SetCallback(2, nullptr);
    // Frames still draw after the toggles.
    EXPECT_TRUE(Frame(0xFF123456));
    EXPECT_EQ(BackPixel(5, 5), 0xFF123456u);
}

// A display that cannot take full screen: the toggle fails, the device and the
// window stay windowed, and the window-mode callback (which saves the
// "windowed" setting) is not called.
TEST_F(EngineCoreTest, AFailedSwitchKeepsTheWindowMode) {
    // Slot 2 is set so the test can see that a failed switch does not call it.
    g_calls_toggled = 0;
    core().SetCallback(2, Toggled);
    ASSERT_FALSE(core().IsFullscreen());
    window()->RefuseModeSwitches(true);
    // The refusal is lifted right after the call, so later frames and tests can switch again.
    EXPECT_FALSE(core().ToggleFullscreen());
    window()->RefuseModeSwitches(false);
    core().SetCallback(2, nullptr);
    EXPECT_FALSE(core().IsFullscreen());
    EXPECT_FALSE(window()->IsFullscreen());
    EXPECT_TRUE(core().GetGraphicsDevice()->GetDevice()->IsWindowed());
    EXPECT_EQ(g_calls_toggled, 0);
    // The failure is logged with the code the device returned.
    EXPECT_NE(ReadLog().find("Error: Failed to switch to fullscreen mode! Error code: 0x8876086A"), std::string::npos);
    EXPECT_TRUE(Frame(0xFF123456));
    EXPECT_EQ(BackPixel(5, 5), 0xFF123456u);
}

TEST_F(EngineCoreTest, ToggleInsideAFrameEndsAndReopensIt) {
    core().BeginFrame();
    ASSERT_TRUE(core().IsInFrame());
    // Frames are counted as they end, so this toggle inside an open frame adds one (it ends the
    // frame and opens another).
    const unsigned frames = core().GetFrameCount();
    core().ToggleFullscreen();
    EXPECT_TRUE(core().IsInFrame());
    EXPECT_EQ(core().GetFrameCount(), frames + 1);
    core().EndFrame();
    core().ToggleFullscreen();  // outside a frame: neither ends nor opens one
    EXPECT_FALSE(core().IsInFrame());
    // The +2 comes from the frame the first toggle ended and the EndFrame just above; the second
    // toggle added none.
    EXPECT_EQ(core().GetFrameCount(), frames + 2);
    // Two toggles bring the mode back to windowed.
    EXPECT_FALSE(core().IsFullscreen());
}

TEST_F(EngineCoreTest, GammaLiftsTheShownFrameAndFollowsActivation) {
    // Reads the first pixel of the presented frame, after gamma, rather than the back buffer.
    auto shown = [] {
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        core().GetGraphicsDevice()->GetDevice()->ReadPresentedFrame(&px, &w, &h);
        return px[0];
    };
    core().SetGamma(3);
    Frame(0xFF1020F0);
    // Level 3 adds 30 to each channel: 0x10 + 30 = 0x2E and 0x20 + 30 = 0x3E, while 0xF0 + 30 =
    // 270 stops at 0xFF.
    EXPECT_EQ(shown(), 0xFF2E3EFFu) << "each channel lifted by 30, saturating";
    core().OnActivate(false);
    Frame(0xFF1020F0);
    EXPECT_EQ(shown(), 0xFF1020F0u) << "inactive: the saved ramp";
    // Deactivation swaps only the ramp in use; the level stays, so activation can restore the
    // lift.
    EXPECT_EQ(core().GetGraphicsDevice()->GetGammaLevel(), 3);
    core().OnActivate(true);
    Frame(0xFF1020F0);
    EXPECT_EQ(shown(), 0xFF2E3EFFu);
    // Back to 0 so later tests see colours as drawn.
    core().SetGamma(0);
}

TEST_F(EngineCoreTest, WindowProcedurePostsActivationAndHidesTheSystemCursor) {
    CGraphicsDevice& gd = *core().GetGraphicsDevice();
    Window& w = *window();
    Drain();
    Message m;
    // Activated while minimized: no message at all.
    gd.MainWndProc(w, Message {WM_ACTIVATE, WA_ACTIVE | 0x10000u, 0});
    EXPECT_FALSE(w.PeekMessage(&m));
    gd.MainWndProc(w, Message {WM_ACTIVATE, WA_CLICKACTIVE, 0});
    ASSERT_TRUE(w.PeekMessage(&m));
    EXPECT_EQ(m.message, CGraphicsDevice::kActivateMessage);
    // The posted wParam is 1 for an activation and 0 for a deactivation (checked below).
    EXPECT_EQ(m.wParam, 1u);
    gd.MainWndProc(w, Message {WM_SETCURSOR, 0, HTCLIENT});
    EXPECT_TRUE(w.IsSystemCursorShown()) << "no drawing cursor keeper yet: the pointer stays visible";
    CHotSpotCursor drawing_keeper;
    core().SetCursorKeeper(&drawing_keeper);
    gd.MainWndProc(w, Message {WM_SETCURSOR, 0, HTCLIENT});
    EXPECT_FALSE(w.IsSystemCursorShown()) << "the game draws its own cursor over the client area";
    // Any hit-test value other than HTCLIENT shows the system cursor again.
    gd.MainWndProc(w, Message {WM_SETCURSOR, 0, 2});
    EXPECT_TRUE(w.IsSystemCursorShown());
    gd.MainWndProc(w, Message {WM_ACTIVATE, WA_INACTIVE, 0});
    ASSERT_TRUE(w.PeekMessage(&m));
    EXPECT_EQ(m.wParam, 0u);
    gd.MainWndProc(w, Message {WM_SETCURSOR, 0, HTCLIENT});
    EXPECT_TRUE(w.IsSystemCursorShown()) << "inactive: the system cursor shows";
    // The keeper is a local; it is unset here before it goes out of scope.
    core().SetCursorKeeper(nullptr);
    gd.MainWndProc(w, Message {WM_DESTROY, 0, 0});
    ASSERT_TRUE(w.PeekMessage(&m));
    // WM_DESTROY posts WM_QUIT.
    EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(EngineCoreTest, WorldTransformTranslatesThenRotatesUntilTheStatesAreSetUpAgain) {
    auto quad = MakeQuads(1, 10, 0, 0xFF00FF00);
    core().BeginFrame();
    core().Clear(0xFF000000);
    core().GetGraphicsDevice()->GetDevice()->SetTexture(0, nullptr);
    // (x, y) + (100, 50), turned by 90 degrees about the origin, which now lies at
    // the screen's centre: the quad at (10..11, 0..1) lands on (349..350, 410..411).
    core().SetWorldTransform(90, 100, 50);
    core().DrawQuads(quad.get(), 1, sizeof(Vertex));
    for (auto [x, y] : {std::pair {349, 410}, {350, 410}, {349, 411}, {350, 411}}) EXPECT_EQ(BackPixel(x, y), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(348, 410), 0xFF000000u);
    EXPECT_EQ(BackPixel(351, 411), 0xFF000000u);
    EXPECT_EQ(BackPixel(350, 412), 0xFF000000u);
    EXPECT_EQ(BackPixel(10, 0), 0xFF000000u);
    // Setting up the render states again drops the transform, so the same quad lands on its own
    // pixels.
    core().GetGraphicsDevice()->SetupRenderStates();
    core().DrawQuads(quad.get(), 1, sizeof(Vertex));
    EXPECT_EQ(BackPixel(11, 1), 0xFF00FF00u);
    core().EndFrame();
}

TEST_F(EngineCoreTest, ClearKeepsTheStoredClearColour) {
    core().GetGraphicsDevice()->SetClearColor(0xFF000010);
    core().BeginFrame();
    // The colour passed is used for this clear only; the stored colour stays as set.
    core().Clear(0xFF808080);
    EXPECT_EQ(BackPixel(0, 0), 0xFF808080u);
    EXPECT_EQ(core().GetGraphicsDevice()->GetClearColor(), 0xFF000010u);
    core().EndFrame();
    // Restored to opaque black so later tests start from it.
    core().GetGraphicsDevice()->SetClearColor(0xFF000000);
}

// The window's picture as the display holds it.
std::vector<uint32_t> WindowPicture(Window& w) {
    // Returns an empty vector when the window has no surface; the caller asserts the picture is
    // not empty.
    SDL_Surface* surface = SDL_GetWindowSurface(w.Native());
    std::vector<uint32_t> pixels;
    if (!surface) return pixels;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are pitch bytes apart, which can be more than w * 4, so each row is addressed from
        // its own start.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

// An application that only counts its updates.
class CountingApp : public ABaseApp {
public:
    int updates = 0;
    void Render() override {}
    // Update returns false after 1000 calls, which stops a run that never quits on its own.
    bool Update() override { return ++updates < 1000; }
    void OnKeyDown(uint16_t) override {}
    void Init() override {}
    void Exit() override {}
};

// Another window moved over the inactive game and away: the loop, waiting for
// messages, shows the last frame again without running a frame.
TEST_F(EngineCoreTest, AnUncoveredInactiveWindowShowsItsLastFrameAgain) {
    // The reference picture is what this frame left in the window surface.
    Frame(0xFF3366AA);
    const std::vector<uint32_t> shown = WindowPicture(*window());
    ASSERT_FALSE(shown.empty());
    CountingApp app;
    app.SetEngineCore(&core());
    // The inactive app waits for messages instead of running frames.
    app.OnActivate(false);
    const unsigned frames = core().GetFrameCount();

    SDL_Surface* surface = SDL_GetWindowSurface(window()->Native());
    // Painting the surface magenta stands in for another window's picture left over the game.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));  // the other window's picture
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window()->Native());
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The expose event comes before the quit, so Run handles it and then ends.
    SDL_PushEvent(&e);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app.Run();
    // Reactivated so later tests run with gamma and input active.
    core().OnActivate(true);

    // No update and no new frame: the picture came back without rendering.
    EXPECT_EQ(app.updates, 0);
    EXPECT_EQ(core().GetFrameCount(), frames);
    EXPECT_TRUE(WindowPicture(*window()) == shown) << "the frame is shown again";
}

}  // namespace
