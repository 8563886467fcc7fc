#include "web/web_front.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/script_runner.hpp"

// clang-format off
EM_JS(void, bg_js_started, (), { if (Module.bgStarted) Module.bgStarted(); });
EM_JS(void, bg_js_first_frame, (), { if (Module.bgFirstFrame) Module.bgFirstFrame(); });
// clang-format on

namespace web {

namespace {

WebFront* live = nullptr;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

WebFront::WebFront(eng::Engine& engine) : engine_(engine) { live = this; }

void WebFront::start() {
    engine_.audio().setBackend(&audio_);
    auto chained = engine_.onSceneLoaded;
    engine_.onSceneLoaded = [this, chained](const std::string& name) {
        loaded_ = true;
        if (chained) chained(name);
    };
    engine_.loadNow("Intro");
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#screen", &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    draw(nowSeconds());
    bg_js_started();
    emscripten_request_animation_frame_loop(
        [](double ms, void*) -> EM_BOOL { return live->tick(ms) ? EM_TRUE : EM_FALSE; }, nullptr);
}

eng::Vec2 WebFront::logical(float x, float y) const {
    Letterbox b = letterbox(width_, height_);
    return {(x - b.x0) / b.scale, (y - b.y0) / b.scale};
}

bool WebFront::pointer(int kind, int id, float x, float y, bool touch) {
    eng::Input& in = engine_.input();
    // One finger is the pointer; others are ignored until it lifts.
    if (touch) {
        if (kind == 0) {
            if (finger_ >= 0) return false;
            finger_ = id;
        } else if (id != finger_) {
            return false;
        }
    }
    eng::Vec2 p = logical(x, y);
    want_ = true;
    in.move(p);
    bool field = false;
    if (kind == 0) {
        in.down();
        eng::Node* n = engine_.hitTest(p);
        field = n && n->input;
        while (n && !n->button) n = n->parent();
        renderer_.pressed = n && n->button->enabled ? n : nullptr;
    } else if (kind >= 2) {
        in.up();
        if (touch) finger_ = -1;
        renderer_.pressed = nullptr;
    }
    return field;
}

void WebFront::key(const std::string& name) {
    engine_.input().key(name);
    want_ = true;
}

void WebFront::text(const std::string& utf8) {
    engine_.input().typeText(utf8);
    want_ = true;
}

void WebFront::resized(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    want_ = true;
}

void WebFront::visible(bool shown) {
    if (!shown) {
        engine_.prefs().commit();   // the page may be closed while hidden
        hidden_ = true;
        return;
    }
    hidden_ = false;
    last_ = -1;   // the time hidden is not played
    want_ = true;
}

void WebFront::fontsChanged() {
    renderer_.clearText();
    want_ = true;
}

void WebFront::frames(double elapsed) {
    // Game time follows the real clock. The engine takes at most 0.1 s a frame, so after a pause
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

bool WebFront::tick(double ms) {
    if (hidden_) return true;
    double now = ms / 1000.0;
    if (last_ < 0) last_ = now;
    double since = now - last_;
    double due = engine_.nextDue();
    bool dueNow = due >= 0 && due <= engine_.time() + since + 1e-4;
    bool blink = renderer_.caretShown() && nowSeconds() >= renderer_.nextBlink();
    double quiet = engine_.quietUntil();
    bool waitQuiet = quiet >= 0 && quiet > engine_.time() + since + 1e-4 && since < 0.5;
    if (!(want_ || loaded_ || (engine_.busy() && !waitQuiet) || dueNow || blink)) return true;
    last_ = now;
    loaded_ = false;
    want_ = false;
    frames(since);
    draw(nowSeconds());
    return true;
}

void WebFront::draw(double now) {
    renderer_.draw(engine_, width_, height_, now);
    if (drawn_++ == 0) {
        firstFrameMs_ = emscripten_get_now();
        bg_js_first_frame();
    } else if (drawn_ == 2 && !audio_.prepared()) {
        // The sounds are made once the first frames are up.
        audio_.prepare(engine_.log());
    }
}

}  // namespace web

// --- what the page calls (shell/app.js) ---
extern "C" {

EMSCRIPTEN_KEEPALIVE int bg_pointer(int kind, int id, float x, float y, int touch) {
    return web::live && web::live->pointer(kind, id, x, y, touch != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void bg_key(const char* name) {
    if (web::live) web::live->key(name);
}
EMSCRIPTEN_KEEPALIVE void bg_text(const char* utf8) {
    if (web::live) web::live->text(utf8);
}
EMSCRIPTEN_KEEPALIVE void bg_resize(int w, int h) {
    if (web::live) web::live->resized(w, h);
}
EMSCRIPTEN_KEEPALIVE void bg_visible(int shown) {
    if (web::live) web::live->visible(shown != 0);
}
EMSCRIPTEN_KEEPALIVE void bg_fonts_changed() {
    if (web::live) web::live->fontsChanged();
}

// A testing aid: runs one script command (`scene`, `state`, `dump PATH`, `text PATH`, `prefs`,
// `log` ...) against the game being played and returns what it prints. Commands that pass time
// run the game's frames at once, outside the page's clock.
EMSCRIPTEN_KEEPALIVE const char* bg_inspect(const char* line) {
    static std::string result;
    if (!web::live) return "";
    std::ostringstream out;
    app::ScriptRunner runner(web::live->engine(), out, {});
    runner.line(line, 1);
    result = out.str();
    return result.c_str();
}

// Where the logical screen lies in the canvas: scale, x0, y0 (canvas pixels).
EMSCRIPTEN_KEEPALIVE const char* bg_letterbox() {
    static std::string result;
    if (!web::live) return "";
    const web::Letterbox& b = web::live->renderer().box();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f %.3f %.3f", double(b.scale), double(b.x0), double(b.y0));
    result = buf;
    return result.c_str();
}

}  // extern "C"
