// The SDL backend. The window shows the machine's screen at 4:3, scaled
// "sharp" (scaler.h: nearest neighbour by the largest whole multiple, area
// sampling for the rest) into the largest 4:3 rectangle the window holds,
// with black bars around it: graphics mode is 640x480, text mode 720x400
// (9-pixel cells) stretched to the same shape, as a VGA monitor shows it.
//
// Drawing goes straight into the window surface. The picture of the screen
// (colour numbers) is kept as it was last shown; each present compares the
// new picture with it and redraws only the rectangle that differs, so that a
// blinking cursor costs one cell and a screen that did not change costs
// nothing.
//
// Waiting blocks until an event arrives or the next clock tick (or cursor
// blink) is due, so that the program sees every tick and the process sleeps
// in between: on X11 in poll on the window's X connection (see WaitForInput),
// elsewhere in SDL_WaitEventTimeout.
#include "hosts/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "hosts/sdl/scaler.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/x11_link.h"
#include "machine/codepage.h"
#include "machine/keyboard.h"
#include "machine/shown_screen.h"

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

constexpr const char* kTitle = "The Kelvane Zenthora";
constexpr int kAudioRate = 44100;
constexpr int kAmplitude = 6000;
// How long the first window waits for the window manager to say how large
// its frame will be.
constexpr int kFrameWaitMs = 300;

// The drivers SDL falls back on that show nothing to anyone: without a
// display they would open an invisible window and the program would wait at
// its title for ever. They serve only when SDL_VIDEODRIVER names them.
constexpr const char* kDriversWithoutPicture[] = {"offscreen", "dummy", "evdev"};

// Runs open with the error output sent nowhere: on a machine without a
// sound card ALSA's library writes its complaints there itself while SDL
// probes for one, and a run without sound is no fault to report.
template <typename Open>
void WithoutErrorOutput(Open open) {
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (kept < 0 || nowhere < 0) {
        open();
    } else {
        dup2(nowhere, STDERR_FILENO);
        open();
        std::fflush(stderr);
        dup2(kept, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    if (kept >= 0) {
        close(kept);
    }
}

// SDL's drivers that show a picture (x11, wayland, KMSDRM ...), in SDL's
// order of preference, as an SDL_VIDEODRIVER list.
std::string DisplayDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        bool shows = name != nullptr;
        for (const char* none : kDriversWithoutPicture) {
            shows = shows && std::strcmp(name, none) != 0;
        }
        if (shows) {
            list += (list.empty() ? "" : ",") + std::string(name);
        }
    }
    return list;
}

// Seconds since local midnight, with the fraction.
double SecondsSinceMidnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

class Sdl : public Backend {
   public:
    bool OpenDisplay(std::string* error) override;
    void PollEvents() override;
    void WaitForEvent() override;
    uint32_t Ticks() override;
    TimeOfDay Now() override;
    void SetTone(int hz) override;
    void Delay(int ms) override;
    void RecordEvent(const std::string&) override {}
    void Shutdown() override;
    int64_t InputClockMs() override {
        return SDL_GetTicks();  // the clock of SDL's event timestamps
    }
    void SetIcon(const uint32_t* argb, int size) {
        icon_ = argb;
        iconSize_ = size;
        ApplyIcon();
    }

   private:
    void HandleEvent(const SDL_Event& e);
    void WaitForInput(int timeoutMs);
    void PushPointerAt(MouseEvent event, int windowX, int windowY, PressFacts facts = {});
    void PlaceFirstWindow();
    void Present();
    void DrawRegion(SDL_Surface* surface, int x0, int y0, int x1, int y1);
    void ApplyIcon();
    void ToggleFullScreen();
    static bool CursorPhase() {
        return (SDL_GetTicks() / kCursorBlinkMs) % 2 == 0;
    }  // true: shown
    void OpenAudio();
    static void AudioCallback(void* self, Uint8* stream, int len);

    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    int xConnection_ = -1;  // the window's X connection; -1 off X11
    bool fullRedraw_ = true;
    bool inputQueued_ = false;
    bool suppressText_ = false;  // the key press just translated also sends text
    int surfaceWidth_ = 0;       // the window's pixels as last drawn
    int surfaceHeight_ = 0;

    // What the window shows: the picture of the screen, its size and colours,
    // and the 4:3 rectangle it fills.
    ShownScreen shown_;
    Uint32 mapped_[16] = {};
    SDL_Rect target_{0, 0, 0, 0};
    PictureScaler scaler_;
    bool direct_ = false;            // the surface has four 8-bit channels
    std::vector<uint32_t> scratch_;  // otherwise the copy goes through here
    const uint32_t* icon_ = nullptr;
    int iconSize_ = 0;

    SDL_AudioDeviceID audio_ = 0;
    bool audioTried_ = false;
    std::atomic<int> toneHz_{0};
    double phase_ = 0;  // audio thread only
};

bool Sdl::OpenDisplay(std::string* error) {
    if (!videoUp_) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window surface as plain shared memory: an OpenGL surface would
        // start a renderer (and, without a GPU, its threads) for a picture
        // this small.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            // Unless the user chose one, only a driver that shows the window
            // will do; with none SDL says "x11,wayland,... not available".
            const std::string drivers = DisplayDrivers();
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
        }
        KeepXErrorsFromEndingTheProgram();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = SDL_GetError();
            return false;
        }
        videoUp_ = true;
    }
    if (window_) {
        return true;
    }
    // The window opens hidden, so that it can be sized and placed for the
    // frame the window manager will give it before anyone sees it.
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                               kScreenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        *error = SDL_GetError();
        return false;
    }
    PlaceFirstWindow();
    SDL_ShowWindow(window_);
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 2, kScreenHeight / 2);
    xConnection_ = XConnectionOf(window_);
    ApplyIcon();
    SDL_StartTextInput();
    fullRedraw_ = true;
    return true;
}

// The first size and place: inside the desktop's usable area (less its
// panels), title bar and borders included, and centred in it. The frame is
// the window manager's own where it tells it, else a usual one.
void Sdl::PlaceFirstWindow() {
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return;  // the size it was made with, where SDL centred it
    }
    FrameExtents frame;
    if (!WindowFrame(window_, kFrameWaitMs, &frame)) {
        // Thin borders, and the title bar over the inside.
        frame = FrameExtents{kUsualFrameWidth / 2, kUsualFrameWidth / 2,
                             kUsualFrameHeight - kUsualFrameWidth / 2, kUsualFrameWidth / 2};
    }
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    int width = kScreenWidth;
    int height = kScreenHeight;
    FirstWindowSize(usable.w, usable.h, &width, &height, frameWidth, frameHeight);
    int x = 0;
    int y = 0;
    FirstWindowPlace(usable.x, usable.y, usable.w, usable.h, width, height, frameWidth, frameHeight,
                     &x, &y);
    SDL_SetWindowSize(window_, width, height);
    // Not yet shown, the window's place is its frame's: the manager puts the
    // frame there and the inside within it.
    SDL_SetWindowPosition(window_, x, y);
}

void Sdl::PollEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
    }
}

void Sdl::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Exit(CloseExitCode());  // the window's close button ends the program
        case SDL_KEYDOWN: {
            const SDL_Keycode sym = e.key.keysym.sym;
            const uint16_t mod = e.key.keysym.mod;
            if (IsFullScreenToggle(sym, mod)) {
                suppressText_ = true;
                if (!e.key.repeat) {
                    ToggleFullScreen();
                }
                break;
            }
            uint16_t key = 0;
            suppressText_ = TranslateKey(sym, mod, &key);
            if (suppressText_) {
                PushKey(key);
                inputQueued_ = true;
            }
            break;
        }
        case SDL_TEXTINPUT: {
            if (suppressText_) {
                break;
            }
            for (char c : Utf8ToCp437Lenient(e.text.text)) {
                const uint8_t ch = static_cast<uint8_t>(c);
                if (ch >= 32) {
                    PushKey(CharKey(ch));
                    inputQueued_ = true;
                }
            }
            break;
        }
        // A touch reaches here as SDL's mouse events made from it.
        case SDL_MOUSEMOTION:
            PushPointerAt(MouseEvent::PointerMoved, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL counts the clicks of a double-click and stamps the time it
            // was made, so that a click is taken on the screen it was aimed at.
            if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
                PushPointerAt(e.button.button == SDL_BUTTON_LEFT ? MouseEvent::LeftPress
                                                                 : MouseEvent::RightPress,
                              e.button.x, e.button.y,
                              PressFacts{std::max<int>(1, e.button.clicks), e.button.timestamp});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                PushPointerAt(MouseEvent::LeftRelease, e.button.x, e.button.y);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                fullRedraw_ = true;
            }
            break;
        default:
            break;
    }
}

// The pointer over the window, as the pixel of the picture it shows there.
void Sdl::PushPointerAt(MouseEvent event, int windowX, int windowY, PressFacts facts) {
    if (!window_ || surfaceWidth_ <= 0 || shown_.Width() <= 0) {
        return;  // nothing shown yet, so nothing to point at
    }
    // The window's size in its own units may differ from its pixels (a
    // high-density display).
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const int x = width > 0 ? windowX * surfaceWidth_ / width : windowX;
    const int y = height > 0 ? windowY * surfaceHeight_ / height : windowY;
    int px = -1;
    int py = -1;
    if (!PicturePixel(x, y, target_.x, target_.y, target_.w, target_.h, shown_.Width(),
                      shown_.Height(), &px, &py)) {
        px = -1;
        py = -1;
    }
    PushPointer(event, px, py, shown_.Width(), shown_.Height(), facts);
    inputQueued_ = true;
}

void Sdl::WaitForEvent() {
    const uint32_t startTick = Ticks();
    inputQueued_ = false;
    for (;;) {
        Present();
        if (inputQueued_ || Ticks() != startTick) {
            return;
        }
        const int timeout = MsToNextTickOrBlink(SecondsSinceMidnight(), SDL_GetTicks());
        if (!videoUp_) {
            // No window yet, so no events: sleep to the tick.
            const timespec pause{0, static_cast<long>(timeout) * 1000000L};
            nanosleep(&pause, nullptr);
            continue;
        }
        WaitForInput(timeout);
    }
}

// Waits up to timeoutMs for events and handles those that came. On X11 the
// wait is poll on the window's connection once SDL has read what was there:
// SDL_WaitEventTimeout would, for every event it handles, send a wake-up
// event to the window over a second connection of SDL's, and when the
// program ended right after a key the window could be destroyed before the
// server had taken that event; the server's BadWindow then came back as SDL
// closed the connection, and ended the program with exit code 1.
void Sdl::WaitForInput(int timeoutMs) {
    SDL_Event e;
    if (xConnection_ < 0) {
        if (SDL_WaitEventTimeout(&e, timeoutMs)) {
            HandleEvent(e);
            PollEvents();
        }
        return;
    }
    if (SDL_PollEvent(&e)) {
        HandleEvent(e);
        PollEvents();
        return;
    }
    pollfd x{xConnection_, POLLIN, 0};
    if (poll(&x, 1, timeoutMs) > 0) {
        PollEvents();
    }
}

uint32_t Sdl::Ticks() {
    return static_cast<uint32_t>(SecondsSinceMidnight() * kTicksPerSecond);
}

TimeOfDay Sdl::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(now.tv_nsec / 10000000)};
}

void Sdl::Delay(int ms) {
    // The program stops for the time; the window still shows what it drew and
    // keys pressed meanwhile go to the keyboard buffer.
    Present();
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        if (videoUp_) {
            WaitForInput(static_cast<int>(end - now));
        } else {
            SDL_Delay(static_cast<Uint32>(end - now));
        }
    }
}

// --- the picture ------------------------------------------------------------

// Draws the window pixels x0..x1-1, y0..y1-1 (window coordinates inside
// target_) from the picture shown.
void Sdl::DrawRegion(SDL_Surface* surface, int x0, int y0, int x1, int y1) {
    scaler_.SetSizes(shown_.Width(), shown_.Height(), target_.w, target_.h);
    const int rx0 = x0 - target_.x, ry0 = y0 - target_.y;
    const int rx1 = x1 - target_.x, ry1 = y1 - target_.y;
    if (direct_) {
        const int pitch = surface->pitch / 4;
        uint32_t* origin = static_cast<uint32_t*>(surface->pixels) +
                           static_cast<size_t>(target_.y) * pitch + target_.x;
        scaler_.Draw(shown_.Pixels(), mapped_, origin, pitch, rx0, ry0, rx1, ry1);
        return;
    }
    // Another pixel format: the region as XRGB8888 first, then converted.
    const int w = x1 - x0;
    const int h = y1 - y0;
    scratch_.resize(static_cast<size_t>(w) * h);
    scaler_.Draw(shown_.Pixels(), mapped_, scratch_.data() - (static_cast<size_t>(ry0) * w + rx0),
                 w, rx0, ry0, rx1, ry1);
    Uint8* to = static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y0) * surface->pitch +
                static_cast<size_t>(x0) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XRGB8888, scratch_.data(), w * 4,
                      surface->format->format, to, surface->pitch);
}

void Sdl::ApplyIcon() {
    if (!window_ || !icon_ || iconSize_ <= 0) {
        return;
    }
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon_), iconSize_, iconSize_, 32,
                                           iconSize_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (picture) {
        SDL_SetWindowIcon(window_, picture);
        SDL_FreeSurface(picture);
    }
}

void Sdl::Present() {
    if (!window_) {
        return;
    }
    // The rectangle of source pixels that differ from what is shown.
    PictureRect rect{};
    bool full = false;
    if (!shown_.Update(CursorPhase(), fullRedraw_, &rect, &full)) {
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        fullRedraw_ = true;  // drawn once there is a surface again
        return;
    }
    const int width = shown_.Width();
    const int height = shown_.Height();
    const SDL_PixelFormat* f = surface->format;
    const auto byteMask = [](Uint32 m) {
        return m == 0xFFu || m == 0xFF00u || m == 0xFF0000u || m == 0xFF000000u;
    };
    direct_ =
        f->BytesPerPixel == 4 && byteMask(f->Rmask) && byteMask(f->Gmask) && byteMask(f->Bmask);
    for (int i = 0; i < 16; ++i) {
        const Rgb c = shown_.Colours()[i];
        mapped_[i] =
            direct_ ? SDL_MapRGB(f, c.r, c.g, c.b) : (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    }
    // The largest 4:3 rectangle in the window, centred.
    int w = surface->w;
    int h = surface->w * 3 / 4;
    if (h > surface->h) {
        h = surface->h;
        w = surface->h * 4 / 3;
    }
    const SDL_Rect target{(surface->w - w) / 2, (surface->h - h) / 2, w, h};
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    if (target.x != target_.x || target.y != target_.y || target.w != target_.w ||
        target.h != target_.h) {
        full = true;
    }
    target_ = target;
    if (target_.w <= 0 || target_.h <= 0) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    SDL_Rect update;
    if (full) {
        fullRedraw_ = false;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        update = SDL_Rect{0, 0, surface->w, surface->h};
        DrawRegion(surface, target_.x, target_.y, target_.x + target_.w, target_.y + target_.h);
    } else {
        // The window pixels that show a source pixel of the changed rectangle.
        scaler_.SetSizes(width, height, target_.w, target_.h);
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        scaler_.TargetColumns(rect.x0, rect.x1, &x0, &x1);
        scaler_.TargetRows(rect.y0, rect.y1, &y0, &y1);
        x0 += target_.x;
        x1 += target_.x;
        y0 += target_.y;
        y1 += target_.y;
        DrawRegion(surface, x0, y0, x1, y1);
        update = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    if (update.w > 0 && update.h > 0) {
        SDL_UpdateWindowSurfaceRects(window_, &update, 1);
    }
}

void Sdl::ToggleFullScreen() {
    if (!window_) {
        return;
    }
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    fullRedraw_ = true;
}

// --- the speaker ------------------------------------------------------------

void Sdl::OpenAudio() {
    audioTried_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Sdl::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    WithoutErrorOutput([&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (audio_ == 0) {
            // No sound device: SDL's dummy driver takes the tones, and the
            // program runs silent exactly as it would with a speaker.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            }
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
    });
}

void Sdl::AudioCallback(void* self, Uint8* stream, int len) {
    Sdl* s = static_cast<Sdl*>(self);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const int samples = len / 2;
    const int hz = s->toneHz_.load();
    for (int i = 0; i < samples; ++i) {
        if (hz <= 0) {
            out[i] = 0;
            continue;
        }
        // A square wave: high for the first half of each period.
        out[i] = static_cast<int16_t>(s->phase_ < 0.5 ? kAmplitude : -kAmplitude);
        s->phase_ += static_cast<double>(hz) / kAudioRate;
        s->phase_ -= std::floor(s->phase_);
    }
}

void Sdl::SetTone(int hz) {
    if (hz > 0 && !audioTried_) {
        OpenAudio();
    }
    toneHz_.store(hz);
    if (audio_) {
        // A paused device costs nothing while the speaker is silent.
        SDL_PauseAudioDevice(audio_, hz > 0 ? 0 : 1);
    }
}

void Sdl::Shutdown() {
    if (audio_) {
        SDL_CloseAudioDevice(audio_);
        audio_ = 0;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        xConnection_ = -1;
    }
    SDL_Quit();
    videoUp_ = false;
    audioTried_ = false;
}

Sdl& TheBackend() {
    static Sdl backend;
    return backend;
}

}  // namespace

Backend* SdlBackend() {
    return &TheBackend();
}

void SetWindowIcon(const uint32_t* argb, int size) {
    TheBackend().SetIcon(argb, size);
}

void FirstWindowSize(int usableWidth, int usableHeight, int* width, int* height, int frameWidth,
                     int frameHeight) {
    const int across = usableWidth - frameWidth;
    const int down = usableHeight - frameHeight;
    // A whole multiple makes each picture pixel a square of window pixels,
    // so nothing is blended.
    const int times = std::min(across / kScreenWidth, down / kScreenHeight);
    if (times >= 2) {
        *width = times * kScreenWidth;
        *height = times * kScreenHeight;
        return;
    }
    // Once the picture is blended anyway, it is as large as fits.
    int w = std::min(across, down * 4 / 3) / 4 * 4;
    w = std::max(w, kScreenWidth / 2);
    *width = w;
    *height = w * 3 / 4;
}

void FirstWindowPlace(int usableX, int usableY, int usableWidth, int usableHeight, int width,
                      int height, int frameWidth, int frameHeight, int* x, int* y) {
    *x = usableX + std::max(0, (usableWidth - width - frameWidth) / 2);
    *y = usableY + std::max(0, (usableHeight - height - frameHeight) / 2);
}

bool PicturePixel(int x, int y, int rectX, int rectY, int rectW, int rectH, int pictureWidth,
                  int pictureHeight, int* px, int* py) {
    if (rectW <= 0 || rectH <= 0 || x < rectX || y < rectY || x >= rectX + rectW ||
        y >= rectY + rectH) {
        return false;
    }
    // The picture pixel under the middle of the window pixel.
    *px = static_cast<int>((2LL * (x - rectX) + 1) * pictureWidth / (2LL * rectW));
    *py = static_cast<int>((2LL * (y - rectY) + 1) * pictureHeight / (2LL * rectH));
    return true;
}

}  // namespace hosts
