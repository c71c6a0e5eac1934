// The window display (SDL2): the mode's picture scaled with square-edged pixels to 4:3, as on a monitor
// of the time, letterboxed in a resizable window; its key events become DOS keyboard characters.
#include "platform/device.h"
#include "platform/display_device.h"
#include "platform/display_x11.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace {

// The scan code of a key without a character, 0 if none. The numeric pad gives the cursor keys only with
// NumLock off; with NumLock on its digits arrive as text.
int ScanCodeOf(const SDL_Keysym& k) {
    switch (k.sym) {
    case SDLK_F1:
    case SDLK_F2:
    case SDLK_F3:
    case SDLK_F4:
    case SDLK_F5:
    case SDLK_F6:
    case SDLK_F7:
    case SDLK_F8:
    case SDLK_F9:
    case SDLK_F10:
        return KeyF1 + (k.sym - SDLK_F1);
    case SDLK_F11:
        return KeyF11;
    case SDLK_F12:
        return KeyF12;
    case SDLK_HOME:
        return KeyHome;
    case SDLK_UP:
        return KeyUp;
    case SDLK_PAGEUP:
        return KeyPgUp;
    case SDLK_LEFT:
        return KeyLeft;
    case SDLK_RIGHT:
        return KeyRight;
    case SDLK_END:
        return KeyEnd;
    case SDLK_DOWN:
        return KeyDown;
    case SDLK_PAGEDOWN:
        return KeyPgDn;
    case SDLK_INSERT:
        return KeyIns;
    case SDLK_DELETE:
        return KeyDel;
    default:
        break;
    }
    if (k.mod & KMOD_NUM) return 0;
    switch (k.sym) {
    case SDLK_KP_7:
        return KeyHome;
    case SDLK_KP_8:
        return KeyUp;
    case SDLK_KP_9:
        return KeyPgUp;
    case SDLK_KP_4:
        return KeyLeft;
    case SDLK_KP_6:
        return KeyRight;
    case SDLK_KP_1:
        return KeyEnd;
    case SDLK_KP_2:
        return KeyDown;
    case SDLK_KP_3:
        return KeyPgDn;
    case SDLK_KP_0:
        return KeyIns;
    case SDLK_KP_PERIOD:
        return KeyDel;
    default:
        return 0;
    }
}

// The character of a key that text input does not deliver, -1 if none.
int CharacterOf(const SDL_Keysym& k) {
    switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_TAB:
        return 9;
    default:
        break;
    }
    if ((k.mod & KMOD_CTRL) && k.sym >= SDLK_a && k.sym <= SDLK_z) return k.sym - SDLK_a + 1;
    return -1;
}

// The value of an environment variable, "" when it is not set.
const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Starts SDL's video on a display someone looks at. Unless SDL_VIDEODRIVER names a driver, SDL may
// take only X11 and Wayland: on its own it falls back to the offscreen driver when neither is there,
// and the editor would then wait for keys nobody can press. Wayland is offered only where libwayland
// can look for its socket (XDG_RUNTIME_DIR, or a WAYLAND_DISPLAY path); elsewhere it only complains
// on standard error before it fails.
//
// Video already started (by ConnectWindowDisplay) is kept as it is: a second connection right after
// the first one closed could meet an X server that resets when its last client leaves.
bool StartVideo(char* reason, int reasonSize) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // our own handlers report signals
    const char* named = Environment("SDL_VIDEODRIVER");
    const char* display = Environment("DISPLAY");
    const char* wayland = Environment("WAYLAND_DISPLAY");
    const bool waylandSocket = Environment("XDG_RUNTIME_DIR")[0] != '\0' || wayland[0] == '/';
    const char* drivers = named[0] != '\0' ? named : waylandSocket ? "x11,wayland" : "x11";
    // Over the environment: an empty SDL_VIDEODRIVER would otherwise let SDL choose alone.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (named[0] != '\0')
        std::snprintf(reason, size_t(reasonSize), "%s", SDL_GetError());
    else if (display[0] == '\0' && wayland[0] == '\0')
        std::snprintf(reason, size_t(reasonSize), "no display (DISPLAY is not set)");
    else
        std::snprintf(reason, size_t(reasonSize), "no display (%s%s%s%s%s cannot be opened)",
                      display[0] ? "DISPLAY=" : "", display, display[0] && wayland[0] ? ", " : "",
                      wayland[0] ? "WAYLAND_DISPLAY=" : "", wayland);
    return false;
}

class Window final : public DisplayDevice {
  public:
    bool Open(int width, int height, char* reason, int reasonSize) override {
        if (!StartVideo(reason, reasonSize)) return false;
        InstallX11Handlers();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // The largest integer scale of the 4:3 picture that fits the desktop, title bar included.
        const int baseW = width, baseH = width * 3 / 4;
        int scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            while ((scale + 1) * baseW <= usable.w && (scale + 1) * baseH + 40 <= usable.h)
                ++scale;
        window =
            SDL_CreateWindow(WindowTitle(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * baseW,
                             scale * baseH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return Fail(reason, reasonSize);
        WatchX11Connection(window);
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer || !MakeTexture(width, height)) return Fail(reason, reasonSize);
        // No smaller than the picture itself: below it the 8-pixel text could not be read. Set after
        // the renderer, which may make the window anew (OpenGL) and lose the size hints on X11.
        SDL_SetWindowMinimumSize(window, baseW, baseH);
        SDL_StartTextInput();
        return true;
    }

    void Close() override {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        texture = nullptr, renderer = nullptr, window = nullptr;
        shown = nullptr;
        ForgetX11Connection();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Resize(int width, int height) override {
        MakeTexture(width, height);
        if (window) SDL_SetWindowMinimumSize(window, width, width * 3 / 4);
        shown = nullptr;
    }

    void Lost() override {
        // The connection is gone: SDL's objects are left as they are, the program is ending.
        texture = nullptr, renderer = nullptr, window = nullptr;
        shown = nullptr;
        ForgetX11Connection();
    }

    void Hide() override {
        if (window) SDL_HideWindow(window);
    }

    void Present(const uint8_t* pixels, int width, int height) override {
        if (!texture || width != texW || height != texH) return;
        shown = pixels;
        for (int i = 0; i < width * height; ++i) {
            const uint8_t* c = Palette[pixels[i] & 15];
            rgb[i] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
        }
        SDL_UpdateTexture(texture, nullptr, rgb, width * 4);
        Draw();
    }

    void Pump() override { Drain(); }

    void Wait(int ms) override {
        // On X11 the wait is on the window's connection itself: SDL's own wait writes each event it
        // delivers to a second connection of its own, whose loss no exit handler of ours could catch.
        const int fd = X11ConnectionDescriptor();
        if (fd < 0) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, ms)) Handle(e);
            Drain();
            return;
        }
        if (Drain()) return;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, ms);
        Drain();
    }

    bool HasKeyboard() override { return true; }

  private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    const uint8_t* shown = nullptr;
    uint32_t rgb[MaxScreenWidth * MaxScreenHeight];

    // Handles the pending events; false when there were none.
    bool Drain() {
        bool any = false;
        for (SDL_Event e; SDL_PollEvent(&e);) {
            Handle(e);
            any = true;
        }
        return any;
    }

    bool Fail(char* reason, int reasonSize) {
        std::snprintf(reason, size_t(reasonSize), "%s", SDL_GetError());
        if (SDL_WasInit(SDL_INIT_VIDEO)) Close();
        return false;
    }

    bool MakeTexture(int width, int height) {
        if (texture) SDL_DestroyTexture(texture);
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        texW = width, texH = height;
        return texture != nullptr;
    }

    // The picture at 4:3, as large as the window allows, centred with black bars.
    void Draw() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        SDL_Rect dst{0, 0, ow, oh};
        if (ow * 3 > oh * 4)
            dst.w = oh * 4 / 3;
        else
            dst.h = ow * 3 / 4;
        dst.x = (ow - dst.w) / 2, dst.y = (oh - dst.h) / 2;
        // Larger than the picture: square-edged pixels. Smaller (a window manager that ignores the
        // minimum size, a small screen): a smooth scale, so that the text stays readable.
        SDL_SetTextureScaleMode(texture, dst.w < texW ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_RenderPresent(renderer);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            RequestQuit("window closed");
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                RequestQuit("window closed");
            else if (shown && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                               e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                Draw();
            break;
        case SDL_KEYDOWN:
            if (int scan = ScanCodeOf(e.key.keysym))
                PushExtendedKey(scan);
            else if (int c = CharacterOf(e.key.keysym); c >= 0)
                PushKeyByte(c);
            break;
        case SDL_TEXTINPUT:
            for (const char* p = e.text.text; *p; ++p)
                if ((unsigned char)*p >= 32 && (unsigned char)*p < 127) PushKeyByte(*p);
            break;
        default:
            break;
        }
    }
};

} // namespace

bool ConnectWindowDisplay(char* reason, int reasonSize) {
    static Window display;
    UseWindowDisplay(&display);
    reason[0] = '\0';
    return StartVideo(reason, reasonSize);
}
