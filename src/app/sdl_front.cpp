#include "sdl_front.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "app/script_runner.hpp"
#include "app/sdl_assets.hpp"
#include "app/sdl_audio.hpp"
#include "app/sdl_render.hpp"
#include "app/sdl_text.hpp"
#include "games/state/game_controller.hpp"

namespace app {

namespace {

double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

bool measuring() {
    const char* m = std::getenv("BIBLEGAMES_MEASURE");
    return m && *m && std::string(m) != "0";
}

// The window, its renderer and what draws into it; one per run.
class Front {
public:
    Front(eng::Engine& engine, bool scripted) : engine_(engine), scripted_(scripted), measure_(measuring()) {}
    ~Front() { close(); }

    bool open(const Options& opt);
    void close();
    // Hands an event to the game; true when it was input (or asks for a new frame).
    bool handle(const SDL_Event& e);
    // Draws the tree as it is now and presents it; unless `force`, not when it would show exactly
    // what the window shows already.
    void present(bool force = true);
    bool shot(const std::string& file, std::string& error);
    int loop();
    void startAudio();
    void report();

private:
    void frames(double elapsed);
    eng::Vec2 windowPoint(float x, float y) const;
    void pressAt(eng::Vec2 p);

    eng::Engine& engine_;
    bool scripted_;
    bool measure_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    MixerAudio audio_;
    bool sdlUp_ = false, ttfUp_ = false, imgUp_ = false;
    bool vsync_ = false;
    double interval_ = 1.0 / 60;
    double lastFrame_ = 0;
    bool background_ = false;
    bool loaded_ = false;   // a scene was loaded in the last frame
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    long presented_ = 0;
    uint64_t shownKey_ = 0;    // what the window shows (SceneRenderer::frameKey), 0: unknown
    bool skipped_ = false;     // the last frame was not drawn: it showed nothing new
    // What the measurement collects: draw and present times of the menu's frames.
    std::vector<double> drawMs_, presentMs_;
};

bool Front::open(const Options& opt) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");   // a phone keeps the game upright
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine_.log().write(std::string("cannot start the video: ") + SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    if (TTF_Init() == 0) ttfUp_ = true;
    if (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) imgUp_ = true;

    // About 450 x 800, smaller on a small screen, always 9:16.
    int w = 450, h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < 880) {
        h = std::max(320, usable.h * 9 / 10);
        w = h * 9 / 16;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Jogos Bíblicos", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        engine_.log().write(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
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
    scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
    // Desktops type letters into the games at any time; a phone shows its keyboard only for a field.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    else SDL_StartTextInput();
    return true;
}

void Front::startAudio() {
    if (!audio_.open(engine_.log())) return;
    engine_.audio().setBackend(&audio_);
    // The game controller set its sources up before there was a device: replay their state.
    if (auto* gc = engine_.find<games::GameController>()) {
        for (eng::AudioSource* s : {gc->Music, gc->Effect1, gc->Effect2, gc->Effect3})
            if (s) audio_.setMute(s->channel(), s->mute());
        if (gc->Music && gc->Music->clip) audio_.play(gc->Music->channel(), gc->Music->clip->name, true);
    }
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
    if (imgUp_) IMG_Quit();
    if (ttfUp_) TTF_Quit();
    if (sdlUp_) SDL_Quit();
    imgUp_ = ttfUp_ = sdlUp_ = false;
}

eng::Vec2 Front::windowPoint(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowToLogical(x, y, w, h);
}

void Front::pressAt(eng::Vec2 p) {
    // The button under the press shows pressed until the release.
    eng::Node* n = engine_.hitTest(p);
    while (n && !n->button) n = n->parent();
    scene_->pressed = n && n->button->enabled ? n : nullptr;
}

bool Front::handle(const SDL_Event& e) {
    eng::Input& in = engine_.input();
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
        lastFrame_ = seconds();
        return true;
    case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
               e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN;
    default:
        break;
    }
    if (scripted_) return false;   // the script is the only player
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        in.move(windowPoint(float(e.motion.x), float(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        eng::Vec2 p = windowPoint(float(e.button.x), float(e.button.y));
        in.move(p);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            in.down();
            pressAt(p);
        } else {
            in.up();
            scene_->pressed = nullptr;
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // One finger is the pointer; others are ignored until it lifts.
        if (e.type == SDL_FINGERDOWN && !fingerDown_) {
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
        } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
            return false;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        eng::Vec2 p = windowToLogical(e.tfinger.x * float(w), e.tfinger.y * float(h), w, h);
        in.move(p);
        if (e.type == SDL_FINGERDOWN) {
            in.down();
            pressAt(p);
        } else if (e.type == SDL_FINGERUP) {
            in.up();
            fingerDown_ = false;
            scene_->pressed = nullptr;
        }
        return true;
    }
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (e.key.repeat) return false;
            in.key("back");
            return true;
        case SDLK_BACKSPACE: in.key("backspace"); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: in.key("enter"); return true;
        case SDLK_TAB: in.key("tab"); return true;
        default: return false;
        }
    case SDL_TEXTINPUT:
        in.typeText(e.text.text);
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
        ok = IMG_SavePNG(s, file.c_str()) == 0;
    }
    if (!ok) error = "cannot save \"" + file + "\": " + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    SDL_DestroyTexture(target);
    return ok;
}

void Front::frames(double elapsed) {
    // Game time follows the real clock. The engine takes at most 0.1 s a frame, so after a sleep
    // the time is run in steps until what fell due has run; a stall of over a second is dropped.
    double left = std::min(elapsed, 1.0);
    for (int n = 0; n < 12; ++n) {
        double step = std::min(left, 0.1);
        engine_.frame(step);
        left -= step;
        if (left <= 1e-6 || engine_.quitRequested()) break;
        double due = engine_.nextDue();
        bool dueInRest = due >= 0 && due <= engine_.time() + left + 1e-6;
        if (!dueInRest && !engine_.busy()) break;
    }
}

int Front::loop() {
    // A new scene's looks start on its first frames (a screen fading in): a load asks for frames.
    auto chained = engine_.onSceneLoaded;
    engine_.onSceneLoaded = [this, chained](const std::string& name) {
        loaded_ = true;
        if (chained) chained(name);
    };
    lastFrame_ = seconds();
    SDL_Event e;
    bool want = true;   // a frame is wanted: input arrived or the window needs drawing
    while (!engine_.quitRequested()) {
        while (SDL_PollEvent(&e)) want = handle(e) || want;
        if (engine_.quitRequested()) break;
        double now = seconds();
        double since = now - lastFrame_;
        if (background_) {
            // In the background nothing runs or draws until the game comes back.
            if (SDL_WaitEvent(&e)) want = handle(e) || want;
            lastFrame_ = seconds();
            continue;
        }
        double due = engine_.nextDue();
        bool dueNow = due >= 0 && due <= engine_.time() + since + 1e-4;
        bool blink = scene_->caretShown() && now >= scene_->nextBlink();
        // What needs frames may show nothing new for a while (a quiz timer between two seconds):
        // the window sleeps then, half a second at most, so that the time slept is run in full.
        double quiet = engine_.quietUntil();
        bool waitQuiet = quiet >= 0 && quiet > engine_.time() + since + 1e-4 && since < 0.5;
        if (want || loaded_ || (engine_.busy() && !waitQuiet) || dueNow || blink) {
            // Without vsync (or when the last frame was not presented), keep to the display's rate
            // rather than spinning.
            if ((!vsync_ || skipped_) && since < interval_ * 0.95) {
                int ms = std::max(1, int((interval_ - since) * 1000));
                if (SDL_WaitEventTimeout(&e, ms)) want = handle(e) || want;
                continue;
            }
            lastFrame_ = now;
            loaded_ = false;
            frames(since);
            bool force = want;   // input or the window asked for this frame
            want = false;
            if (engine_.quitRequested()) break;
            present(force);
            continue;
        }
        // Nothing to do: sleep until the next due time, the caret's blink, the end of the quiet
        // time or an event.
        double wait = -1;
        if (due >= 0) wait = due - (engine_.time() + since);
        if (waitQuiet) {
            double q = std::min(0.5 - since, quiet - (engine_.time() + since));
            wait = wait < 0 ? q : std::min(wait, q);
        }
        if (scene_->caretShown()) {
            double b = scene_->nextBlink() - now;
            wait = wait < 0 ? b : std::min(wait, b);
        }
        bool got = wait < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, std::max(1, int(std::ceil(wait * 1000)))) != 0;
        if (got && waitQuiet) {
            // The game's time ran on while it slept: run it up to one frame before the event, so
            // the event comes in a frame of its own, as it would at the display's rate.
            double behind = seconds() - lastFrame_ - interval_;
            if (behind > 0) {
                frames(behind);
                lastFrame_ += behind;
            }
        }
        if (got) want = handle(e) || want;
    }
    engine_.prefs().commit();
    engine_.onSceneLoaded = chained;
    return 0;
}

}  // namespace

int runWindow(eng::Engine& engine, const Options& options, std::istream* script, bool interactive) {
    Front front(engine, script != nullptr);
    if (!front.open(options)) return 3;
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
            engine.frame();
            SDL_Event e;
            while (SDL_PollEvent(&e)) front.handle(e);
            front.present();
        };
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
