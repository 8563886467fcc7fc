#include "sdl_front.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "run/front_glue.hpp"
#include "run/measure.hpp"
#include "run/script_runner.hpp"
#include "sdl/sdl_assets.hpp"
#include "sdl/sdl_audio.hpp"
#include "sdl/sdl_png.hpp"
#include "sdl/sdl_render.hpp"
#include "sdl/sdl_text.hpp"
#include "engine/frame_pacer.hpp"

namespace app {

namespace {

double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

bool measuring() {
    const char* m = std::getenv("BIBLEGAMES_MEASURE");
    return m && *m && std::string(m) != "0";
}

// Events a script sends through the window carry this window number, so that in a scripted run
// they, and nothing the real mouse or keyboard does, are the player's input.
constexpr Uint32 kScriptWindow = 0x5C819;

Uint32 eventWindow(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return e.tfinger.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    default: return 0;
    }
}

// The window, its renderer and what draws into it; one per run.
class Front {
public:
    Front(eng::Engine& engine, bool scripted) : engine_(engine), scripted_(scripted), measure_(measuring()) {}
    ~Front() { close(); }

    bool open(const Options& opt, const std::function<void()>& videoUp = {});
    void close();
    // Hands an event to the game; true when it was input (or asks for a new frame).
    bool handle(const SDL_Event& e);
    // Draws the tree as it is now and presents it; unless `force`, not when it would show exactly
    // what the window shows already.
    void present(bool force = true);
    bool shot(const std::string& file, std::string& error);
    // Where a logical point lies in the window: in whole points (mouse events) and as a share
    // of the window's width and height (touch events).
    void windowPixel(eng::Vec2 p, Sint32& x, Sint32& y) const;
    void windowFraction(eng::Vec2 p, float& x, float& y) const;
    int loop();
    void startAudio();
    void report();

private:
    eng::Vec2 windowPoint(float x, float y) const;

    eng::Engine& engine_;
    bool scripted_;
    bool measure_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    DeviceAudio audio_;
    bool sdlUp_ = false, ttfUp_ = false;
    bool vsync_ = false;
    double interval_ = 1.0 / 60;
    bool background_ = false;
    bool loaded_ = false;   // a scene was loaded in the last frame
    long presented_ = 0;
    uint64_t shownKey_ = 0;    // what the window shows (SceneRenderer::frameKey), 0: unknown
    bool skipped_ = false;     // the last frame was not drawn: it showed nothing new
    // What the measurement collects: draw and present times of the menu's frames.
    std::vector<double> drawMs_, presentMs_;
};

bool Front::open(const Options& opt, const std::function<void()>& videoUp) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");   // a phone keeps the game upright
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine_.log().write(std::string("cannot start the video: ") + SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    measureAt("video");
    if (TTF_Init() == 0) ttfUp_ = true;

    // About 450 x 800, smaller on a small screen, always 9:16.
    int w = 450, h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < 880) {
        h = std::max(320, usable.h * 9 / 10);
        w = h * 9 / 16;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect screen;
    if (opt.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // The window takes the whole screen itself: with no window manager to make it full
        // screen, it keeps the size it was made with while the renderer draws for the screen's.
        // Shown once its renderer is made: the renderer may make the window anew, and a full-screen
        // window shows at once, so the player would see (and a tool find) a window that goes.
        flags |= SDL_WINDOW_HIDDEN;
        if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
            x = screen.x;
            y = screen.y;
            w = screen.w;
            h = screen.h;
        }
    }
    window_ = SDL_CreateWindow("Jogos Bíblicos", x, y, w, h, flags);
    if (!window_) {
        engine_.log().write(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    measureAt("window");
    if (videoUp) videoUp();
    if (std::string err; !setWindowIcon(window_, sdlAssets(), eng::dataDir(), err)) engine_.log().write(err);
    // A script runs as fast as it can; play waits for the display.
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (scripted_ ? 0 : SDL_RENDERER_PRESENTVSYNC);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        engine_.log().write(std::string("cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    if (opt.fullscreen) SDL_ShowWindow(window_);
    measureAt("renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 30) interval_ = 1.0 / mode.refresh_rate;
    if (measure_) std::fprintf(stderr, "measure renderer %s\n", info.name ? info.name : "?");

    fonts_ = std::make_unique<Fonts>();
    std::string err;
    if (!ttfUp_) engine_.log().write(std::string("cannot start the text library: ") + TTF_GetError());
    else if (!fonts_->load(sdlAssets(), eng::dataDir(), err)) engine_.log().write(err + "; the game shows no text");
    measureAt("fonts");
    scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
    // Desktops type letters into the games at any time; a phone shows its keyboard only for a field.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    else SDL_StartTextInput();
    return true;
}

void Front::startAudio() {
    if (!audio_.open(engine_.log())) return;
    engine_.audio().setBackend(&audio_);  // replays the mutes and the music set up before the device
}

void Front::close() {
    if (engine_.audio().backend() == &audio_) engine_.audio().setBackend(nullptr);
    audio_.close();
    scene_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (ttfUp_) TTF_Quit();
    if (sdlUp_) SDL_Quit();
    ttfUp_ = sdlUp_ = false;
}

eng::Vec2 Front::windowPoint(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowToLogical(x, y, w, h);
}

void Front::windowPixel(eng::Vec2 p, Sint32& x, Sint32& y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Letterbox lb = letterbox(w, h);
    x = Sint32(std::lround(lb.x0 + p.x * lb.scale));
    y = Sint32(std::lround(lb.y0 + p.y * lb.scale));
}

void Front::windowFraction(eng::Vec2 p, float& x, float& y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Letterbox lb = letterbox(w, h);
    x = (lb.x0 + p.x * lb.scale) / float(std::max(1, w));
    y = (lb.y0 + p.y * lb.scale) / float(std::max(1, h));
}

bool Front::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        engine_.quit();
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        engine_.prefs().commit();
        background_ = true;
        return false;
    case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        return true;
    case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
               e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN;
    default:
        break;
    }
    // Under a script, the script is the only player: only the events it sent (marked with its
    // window number) are input; a real mouse over the window does nothing.
    if (scripted_ && eventWindow(e) != kScriptWindow) return false;
    eng::PointerDevice& dev = engine_.device();
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        dev.move(windowPoint(float(e.motion.x), float(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        eng::Vec2 p = windowPoint(float(e.button.x), float(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            dev.press(p);
        } else {
            dev.release(p);
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        eng::Vec2 p = windowToLogical(e.tfinger.x * float(w), e.tfinger.y * float(h), w, h);
        auto id = int64_t(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            dev.fingerDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            dev.fingerMove(id, p);
        } else {
            dev.fingerUp(id, p);
        }
        return true;
    }
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (e.key.repeat) return false;
            dev.key("back");
            return true;
        case SDLK_BACKSPACE: dev.key("backspace"); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: dev.key("enter"); return true;
        case SDLK_TAB: dev.key(e.key.keysym.mod & KMOD_SHIFT ? "shift+tab" : "tab"); return true;
        case SDLK_UP: dev.key("up"); return true;
        case SDLK_DOWN: dev.key("down"); return true;
        case SDLK_LEFT: dev.key("left"); return true;
        case SDLK_RIGHT: dev.key("right"); return true;
        default: return false;
        }
    case SDL_TEXTINPUT:
        dev.text(e.text.text);
        return true;
    default:
        return false;
    }
}

void Front::present(bool force) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A frame that would show the same pixels is neither drawn nor presented (a quiz question
    // waiting redraws when its timer shows another second).
    uint64_t key = scene_->frameKey(engine_, letterbox(w, h), w, h);
    skipped_ = !force && key != 0 && key == shownKey_;
    if (skipped_) return;
    shownKey_ = key;
    double t0 = seconds();
    scene_->draw(engine_, letterbox(w, h), w, h, t0);
    if (measure_) SDL_RenderFlush(renderer_);
    double t1 = seconds();
    if (presented_ == 0) measureAt("drawn");
    SDL_RenderPresent(renderer_);
    double t2 = seconds();
    if (presented_++ == 0 && measure_) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(stderr, "measure first-frame %lld\n", static_cast<long long>(ns.count()));
    }
    if (measure_ && engine_.sceneName() == "Menu") {
        drawMs_.push_back((t1 - t0) * 1000);
        presentMs_.push_back((t2 - t1) * 1000);
    }
    // A phone opens its keyboard while a field has the focus.
    if (SDL_HasScreenKeyboardSupport()) {
        bool want = scene_->caretShown();
        if (want != bool(SDL_IsTextInputActive())) want ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

void Front::report() {
    if (!measure_ || drawMs_.empty()) return;
    auto stats = [](std::vector<double> v, double& mean, double& median) {
        mean = 0;
        for (double x : v) mean += x;
        mean /= double(v.size());
        std::sort(v.begin(), v.end());
        median = v[v.size() / 2];
    };
    double dm, dmed, pm, pmed;
    stats(drawMs_, dm, dmed);
    stats(presentMs_, pm, pmed);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::fprintf(stderr, "measure menu-frames %zu output %dx%d draw-ms mean %.3f median %.3f present-ms mean %.3f median %.3f\n",
                 drawMs_.size(), w, h, dm, dmed, pm, pmed);
}

bool Front::shot(const std::string& file, std::string& error) {
    const int W = int(eng::kScreenW), H = int(eng::kScreenH);
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    if (!target) {
        error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        scene_->draw(engine_, Letterbox{}, W, H, seconds());
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (ok) {
        // The screen is opaque: so is the picture.
        for (int y = 0; y < H; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < W; ++x) row[x] |= 0xFF000000u;
        }
        std::string why;
        ok = savePng(s, file, why);
        if (!ok) error = "cannot save \"" + file + "\": " + why;
    } else {
        error = "cannot save \"" + file + "\": " + SDL_GetError();
    }
    if (s) SDL_FreeSurface(s);
    SDL_DestroyTexture(target);
    return ok;
}

int Front::loop() {
    // A new scene's looks start on its first frames (a screen fading in): a load asks for frames.
    run::SceneLoadWatch watch(engine_, loaded_);
    eng::FramePacer pacer(engine_, seconds());
    std::vector<SDL_Event> pending;   // events that arrived, handed to the game in its next frame
    bool want = true;                 // a frame is wanted: input arrived or the window needs drawing
    while (!engine_.quitRequested()) {
        if (background_) {
            // In the background nothing runs or draws until the game comes back.
            SDL_Event e;
            if (SDL_WaitEvent(&e)) want = handle(e) || want;
            pacer.resume(seconds());
            continue;
        }
        double now = seconds();
        double nap = run::frontNap(pacer.plan(now), want || loaded_ || !pending.empty(), scene_->caretShown(),
                                   scene_->nextBlink(), now);
        // Without vsync (or when the last frame was not presented, so nothing waited for the
        // display) a frame comes at most once a display interval.
        double early = (!vsync_ || skipped_) ? interval_ * 0.95 - (now - pacer.lastFrame()) : 0;
        if (nap >= 0 && early > nap) nap = early;
        if (nap != 0) {
            SDL_Event e;
            bool got = nap < 0 ? SDL_WaitEvent(&e) != 0
                               : SDL_WaitEventTimeout(&e, std::max(1, int(std::ceil(nap * 1000)))) != 0;
            if (got) pending.push_back(e);
            if (got && seconds() < now + early) continue;   // gather events until the interval is up
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) pending.push_back(e);
        // What fell due while the loop slept runs first; the events come in the frame at `now`.
        pacer.advance(seconds(), [&] {
            for (const SDL_Event& p : pending) want = handle(p) || want;
            pending.clear();
        });
        if (engine_.quitRequested() || background_) continue;
        bool force = want;   // input or the window asked for this frame
        want = loaded_ = false;
        present(force);
    }
    engine_.prefs().commit();
    return 0;
}

// A script's hands in a window: the window system's own mouse, finger and key events, queued for
// the front end to take as it takes a player's.
class WindowHands : public Hands {
public:
    explicit WindowHands(Front& f) : front_(f) {}
    void move(eng::Vec2 p, bool finger) override {
        if (finger) {
            if (fingerDown_) touch(SDL_FINGERMOTION, p);
            return;
        }
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = kScriptWindow;
        e.motion.state = buttonDown_ ? SDL_BUTTON_LMASK : 0;
        front_.windowPixel(p, e.motion.x, e.motion.y);
        SDL_PushEvent(&e);
    }
    void press(eng::Vec2 p, bool finger) override {
        if (finger) {
            fingerDown_ = true;
            touch(SDL_FINGERDOWN, p);
        } else {
            buttonDown_ = true;
            button(SDL_MOUSEBUTTONDOWN, p);
        }
    }
    void release(eng::Vec2 p, bool finger) override {
        if (finger) {
            touch(SDL_FINGERUP, p);
            fingerDown_ = false;
        } else {
            button(SDL_MOUSEBUTTONUP, p);
            buttonDown_ = false;
        }
    }
    void key(const std::string& name) override {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = kScriptWindow;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = name == "back" ? SDLK_ESCAPE : name == "backspace" ? SDLK_BACKSPACE
                         : name == "enter" ? SDLK_RETURN : name == "up" ? SDLK_UP : name == "down" ? SDLK_DOWN
                         : name == "left" ? SDLK_LEFT : name == "right" ? SDLK_RIGHT : SDLK_TAB;
        if (name == "shift+tab") e.key.keysym.mod = KMOD_LSHIFT;
        SDL_PushEvent(&e);
    }
    void text(const std::string& utf8) override {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = kScriptWindow;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8.c_str());
        SDL_PushEvent(&e);
    }

private:
    void button(Uint32 type, eng::Vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = kScriptWindow;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        front_.windowPixel(p, e.button.x, e.button.y);
        SDL_PushEvent(&e);
    }
    void touch(Uint32 type, eng::Vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = kScriptWindow;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
        front_.windowFraction(p, e.tfinger.x, e.tfinger.y);
        SDL_PushEvent(&e);
    }
    Front& front_;
    bool buttonDown_ = false, fingerDown_ = false;
};

}  // namespace

int runWindow(eng::Engine& engine, const Options& options, std::istream* script, bool interactive,
              const std::function<void()>& ready, const std::function<void()>& videoUp) {
    Front front(engine, script != nullptr);
    if (!front.open(options, videoUp)) return 3;
    if (ready) ready();
    int code = 0;
    if (!script) {
        engine.setHeadless(false);
        front.present();   // the start-up screen, before anything slower
        front.startAudio();
        code = front.loop();
    } else {
        // The script drives the window on the virtual clock; each of its frames is drawn.
        front.present();
        front.startAudio();
        ScriptRunner::Hooks hooks;
        hooks.frame = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) front.handle(e);
            engine.frame();
            front.present();
        };
        WindowHands hands(front);
        hooks.hands = &hands;
        hooks.shot = [&](const std::string& file, std::string& error) { return front.shot(file, error); };
        ScriptRunner runner(engine, std::cout, hooks);
        code = runner.run(*script, interactive);
        engine.prefs().commit();
    }
    front.report();
    front.close();
    return code;
}

std::string defaultPrefsPath() {
    char* p = SDL_GetPrefPath("BibleGamesStudio", "JogosBiblicos");
    if (!p) return {};
    std::string s = std::string(p) + "saves.sqlite";
    SDL_free(p);
    return s;
}

}  // namespace app
