#pragma once
// The browser front end: the page's canvas showing the 720 x 1280 logical screen letterboxed in
// device pixels, pointer, touch and keys from the page, sound with Web Audio, and a frame loop on
// the page's animation frames that runs the game by real elapsed time and draws only when
// something may have changed (input, something due, something moving).
//
// The page calls the exported bg_* functions (shell/app.js); one WebFront lives per page.
#include "engine/engine.hpp"
#include "web/canvas_render.hpp"
#include "web/web_audio.hpp"

namespace web {

class WebFront {
public:
    explicit WebFront(eng::Engine& engine);
    // Loads the start-up scene, draws the first frame and starts the loop.
    void start();

    // --- from the page (canvas pixels, y down) ---
    // Returns true when a press lands on a text field, so the page can open the keyboard.
    bool pointer(int kind, int id, float x, float y, bool touch);
    void key(const std::string& name);
    void text(const std::string& utf8);
    void resized(int w, int h);
    void visible(bool shown);
    void fontsChanged();
    // One animation frame at `ms` (the page's clock). False never: the loop runs while the page lives.
    bool tick(double ms);

    eng::Engine& engine() { return engine_; }
    const CanvasRenderer& renderer() const { return renderer_; }
    long framesDrawn() const { return drawn_; }
    double firstFrameMs() const { return firstFrameMs_; }

private:
    eng::Vec2 logical(float x, float y) const;
    void frames(double elapsed);
    void draw(double now);

    eng::Engine& engine_;
    CanvasRenderer renderer_;
    WebAudio audio_;
    int width_ = 720, height_ = 1280;   // the canvas, in pixels
    double last_ = -1;                 // the page's clock at the last frame run, ms
    bool want_ = true;                 // input or the page asks for a frame
    bool loaded_ = false;              // a scene was loaded in the last frame
    bool hidden_ = false;
    int finger_ = -1;                  // the touch that is the pointer, -1: none
    long drawn_ = 0;
    double firstFrameMs_ = -1;
};

}  // namespace web
