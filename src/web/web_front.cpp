#include "web/web_front.hpp"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/frame_keys.hpp"
#include "run/front_glue.hpp"
#include "run/script_runner.hpp"

// clang-format off
EM_JS(void, bg_js_started, (), { if (Module.bgStarted) Module.bgStarted(); });
EM_JS(void, bg_js_first_frame, (), { if (Module.bgFirstFrame) Module.bgFirstFrame(); });
EM_JS(void, bg_js_quit, (), { if (Module.bgQuit) Module.bgQuit(); });
EM_JS(void, bg_js_menu_frame, (), { if (Module.bgMenuFrame) Module.bgMenuFrame(); });
EM_JS(void, bg_js_keyboard_done, (), { if (Module.bgKeyboardDone) Module.bgKeyboardDone(); });
// Makes the canvas finish what it was given (reads one pixel back), for timing a whole frame.
EM_JS(void, bg_js_finish, (), { Module.bgDraw.finish(); });
// The accessibility mirror and what is to be said, for the page's hidden elements (access.js).
EM_JS(void, bg_js_access, (const char* json), { if (window.BibleAccess) window.BibleAccess.update(UTF8ToString(json)); });
EM_JS(void, bg_js_say, (const char* json), { if (window.BibleAccess) window.BibleAccess.say(UTF8ToString(json)); });
// clang-format on

namespace web {

namespace {

WebFront* live = nullptr;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

WebFront::WebFront(eng::Engine& engine) : engine_(engine) { live = this; }

void WebFront::start() {
    engine_.audio().setBackend(&audio_);
    loadWatch_ = std::make_unique<run::SceneLoadWatch>(engine_, loaded_);
    engine_.loadNow("Intro");
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#screen", &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    pacer_ = std::make_unique<eng::FramePacer>(engine_, nowSeconds());
    draw();
    bg_js_started();
    wake();
}

void WebFront::wake() {
    if (timer_) {
        emscripten_clear_timeout(timer_);
        timer_ = 0;
    }
    if (looping_ || quit_) return;
    looping_ = true;
    emscripten_request_animation_frame_loop([](double, void*) -> EM_BOOL { return live->tick() ? EM_TRUE : EM_FALSE; },
                                            nullptr);
}

eng::Vec2 WebFront::logical(float x, float y) const {
    Letterbox b = letterbox(width_, height_);
    return {(x - b.x0) / b.scale, (y - b.y0) / b.scale};
}

bool WebFront::pointer(int kind, int id, float x, float y, bool touch) {
    eng::Vec2 p = logical(x, y);
    Event::Kind k = kind == 0 ? Event::Kind::Press : kind == 1 ? Event::Kind::Move : Event::Kind::Release;
    pending_.push_back({k, touch, id, p, {}});
    wake();
    if (k == Event::Kind::Move) return false;
    // The page opens the keyboard for a text field now, within the touch (phones allow it only
    // then). A press on a field: the game takes it in its next frame. A release is played at
    // once, so that what it does (a card that opens the name screen with its field focused) is
    // known before the touch ends.
    if (k == Event::Kind::Press) {
        eng::Node* n = engine_.hitTest(p);
        return n && n->input;
    }
    if (!hidden_ && pacer_ && !quit_) frameNow(nowSeconds());
    return fieldFocused_;
}

bool WebFront::fieldFocused() {
    std::vector<eng::Node*> stack{&engine_.sceneRoot(), &engine_.persistentRoot()};
    while (!stack.empty()) {
        eng::Node* n = stack.back();
        stack.pop_back();
        if (n->input && n->input->focused && n->shownInHierarchy()) return true;
        for (auto& c : n->children()) stack.push_back(c.get());
    }
    return false;
}

void WebFront::key(const std::string& name) {
    pending_.push_back({Event::Kind::Key, false, 0, {}, name});
    wake();
}

void WebFront::text(const std::string& utf8) {
    pending_.push_back({Event::Kind::Text, false, 0, {}, utf8});
    wake();
}

void WebFront::resized(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    want_ = redraw_ = true;   // a canvas given a new size has been cleared
    wake();
}

void WebFront::visible(bool shown) {
    if (!shown) {
        engine_.prefs().flush();   // the page may be closed while hidden
        hidden_ = true;
        return;
    }
    hidden_ = false;
    if (pacer_) pacer_->resume(nowSeconds());   // the time hidden is not played
    want_ = true;
    wake();
}

void WebFront::refresh() {
    want_ = true;
    wake();
}

void WebFront::fontsChanged() {
    renderer_.clearText();
    want_ = redraw_ = true;
    wake();
}

void WebFront::deliver() {
    eng::PointerDevice& dev = engine_.device();
    for (const Event& e : pending_) {
        switch (e.kind) {
        case Event::Kind::Press:
            if (e.touch) dev.fingerDown(e.id, e.p);
            else dev.press(e.p);
            break;
        case Event::Kind::Move:
            if (e.touch) dev.fingerMove(e.id, e.p);
            else dev.move(e.p);
            break;
        case Event::Kind::Release:
            if (e.touch) dev.fingerUp(e.id, e.p);
            else dev.release(e.p);
            break;
        case Event::Kind::Key: dev.key(e.text); break;
        case Event::Kind::Text: dev.text(e.text); break;
        }
    }
    pending_.clear();
}

bool WebFront::tick() {
    // The loop stops while the page is hidden (showing it again wakes it) and once the game quit.
    if (quit_ || hidden_ || !pacer_) return looping_ = false;
    // The sounds are made once the first frame is up, a piece at a time.
    bool chores = drawn_ > 0 && !audio_.prepared();
    if (chores) audio_.prepareNext(engine_.log(), !engine_.busy());
    double now = nowSeconds();
    double nap = run::frontNap(pacer_->plan(now), want_ || loaded_ || !pending_.empty(), renderer_.caretShown(),
                               renderer_.nextBlink(), now);
    // The page calls at the display's rate: a frame is run when one is due before the next call
    // would come (half an interval of a 60 Hz display).
    if (nap >= 0 && nap <= 0.008) return frameNow(now);
    if (chores) return true;
    // Nothing due soon: the loop stops, until input or the page wakes it, or a timer a little
    // before the next thing falls due (the animation frame after it runs it).
    if (nap >= 0 && nap < 0.05) return true;
    // What was painted in parts is painted whole once things stand still: the canvas's rounding
    // where a shape's soft edge meets the cut of a partial frame (a level or two of some edge
    // pixels) does not stay.
    if (renderer_.painted() < 1) {
        renderer_.draw(engine_, width_, height_, nowSeconds(), true);
        ++drawn_;
    }
    if (nap < 0) return looping_ = false;
    looping_ = false;
    timer_ = emscripten_set_timeout([](void*) { live->timer_ = 0; live->wake(); }, (nap - 0.02) * 1000, nullptr);
    return false;
}

bool WebFront::frameNow(double now) {
    want_ = loaded_ = false;
    // What fell due since the last frame runs first; the page's events come in the frame at `now`.
    pacer_->advance(now, [this] { deliver(); });
    if (engine_.quitRequested()) {
        engine_.prefs().flush();
        quit_ = true;
        bg_js_quit();
        return false;
    }
    // A field left (Enter on the name, the scene gone): the phone's keyboard closes.
    bool focused = fieldFocused();
    if (fieldFocused_ && !focused) bg_js_keyboard_done();
    fieldFocused_ = focused;
    draw();
    if (engine_.accessChanged()) mirror();
    return true;
}

void WebFront::mirror() {
    eng::AccessMirror& m = engine_.access();
    if (m.version() != sentVersion_ || m.focusedIndex() != sentFocus_) {
        sentVersion_ = m.version();
        sentFocus_ = m.focusedIndex();
        bg_js_access(m.json().c_str());
    }
    std::vector<eng::Announcement> said = m.takeAnnouncements();
    if (said.empty()) return;
    std::string json = "[";
    for (const eng::Announcement& a : said)
        json += (json.size() > 1 ? "," : "") + std::string("{\"t\":\"") + app::jsonEscape(a.text) + "\",\"u\":" +
                (a.urgent ? "1" : "0") + "}";
    bg_js_say((json + "]").c_str());
}

// Each wakes the frame loop, which sleeps while nothing is due: a press made through the mirror
// must reach the game even on a still screen.
void WebFront::pressMirrored(int i) {
    if (engine_.access().press(engine_, i)) want_ = true;
    wake();
}

void WebFront::focusMirrored(int i) {
    if (engine_.access().focus(engine_, i)) want_ = true;
    sentFocus_ = engine_.access().focusedIndex();
    wake();
}

void WebFront::reducedMotion(bool on) {
    engine_.comfort().systemLessMotion = on;
    want_ = true;
    wake();
}

double WebFront::timeDraws(int n, bool finish) {
    double t0 = emscripten_get_now();
    for (int i = 0; i < n; ++i) {
        renderer_.draw(engine_, width_, height_, nowSeconds(), true);
        if (finish) bg_js_finish();
    }
    return n > 0 ? (emscripten_get_now() - t0) / n : 0;
}

void WebFront::draw() {
    // A frame that would show the same pixels as the canvas does is not drawn (a quiz question
    // waiting draws again when its timer shows another second).
    uint64_t key = eng::draw::frameKey(engine_, letterbox(width_, height_), width_, height_,
                                       eng::draw::NodeKeys{engine_.pressedButton()});
    ++framesRun_;
    if (!redraw_ && key != 0 && key == shownKey_) return;
    bool whole = redraw_;
    redraw_ = false;
    shownKey_ = key;
    renderer_.draw(engine_, width_, height_, nowSeconds(), whole);
    paintedShare_ += renderer_.painted();
    if (drawn_++ == 0) {
        firstFrameMs_ = emscripten_get_now();
        bg_js_first_frame();
    }
    if (!menuDrawn_ && engine_.sceneName() == "Menu") {
        menuDrawn_ = true;
        bg_js_menu_frame();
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
// The page's mirror: element i was pressed (a click, a screen reader's double tap), or took the
// page's focus; the system's wish for less motion.
EMSCRIPTEN_KEEPALIVE void bg_access_press(int i) {
    if (web::live) web::live->pressMirrored(i);
}
EMSCRIPTEN_KEEPALIVE void bg_access_focus(int i) {
    if (web::live) web::live->focusMirrored(i);
}
EMSCRIPTEN_KEEPALIVE void bg_reduced_motion(int on) {
    if (web::live) web::live->reducedMotion(on != 0);
}
// Another tab wrote the saves: a frame soon takes its values in.
EMSCRIPTEN_KEEPALIVE void bg_storage_changed() {
    if (web::live) web::live->refresh();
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
    web::live->refresh();   // what the command changed is drawn in the next animation frame
    result = out.str();
    return result.c_str();
}

// A benchmark aid: draws the screen as it is n times and returns the milliseconds a frame took;
// with `finish`, each frame is also rasterised before the next (one pixel read back).
EMSCRIPTEN_KEEPALIVE double bg_time_draws(int n, int finish) { return web::live ? web::live->timeDraws(n, finish != 0) : 0; }

// How many frames the page ran and drew since it started, and how many whole screens those drawings
// came to: "RUN DRAWN SCREENS" (a testing aid).
EMSCRIPTEN_KEEPALIVE const char* bg_frame_counts() {
    static std::string result;
    result = web::live ? std::to_string(web::live->framesRun()) + " " + std::to_string(web::live->framesDrawn()) + " " +
                             std::to_string(web::live->paintedShare())
                       : "0 0 0";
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
