#pragma once
// The browser front end: the page's canvas showing the 720 x 1280 logical screen letterboxed in
// device pixels, pointer, touch and keys from the page fed to the engine's pointer device (the
// same device, with the same touch slop, as the window's), sound with Web Audio, and a frame loop
// on the page's animation frames that runs the game on the frame pacer (game time follows the
// real clock, in steps of at most 0.1 s) and draws only when something may have changed.
//
// The page calls the exported bg_* functions (shell/app.js); one WebFront lives per page.
#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "run/front_glue.hpp"
#include "engine/frame_pacer.hpp"
#include "web/canvas_render.hpp"
#include "web/web_audio.hpp"

namespace web {

class WebFront {
public:
    explicit WebFront(eng::Engine& engine);
    // Loads the start-up scene, draws the first frame and starts the loop.
    void start();

    // --- from the page (canvas pixels, y down) ---
    // Returns true when a press lands on a text field, or a release (played at once) leaves one
    // focused, so the page can open the keyboard within the touch.
    bool pointer(int kind, int id, float x, float y, bool touch);
    void key(const std::string& name);
    void text(const std::string& utf8);
    void resized(int w, int h);
    void visible(bool shown);
    void fontsChanged();
    // The page's mirror (access.js): element i pressed or focused; the system's less motion.
    void pressMirrored(int i);
    void focusMirrored(int i);
    void reducedMotion(bool on);
    // The game changed outside the page's frames (a testing aid's command): a frame soon.
    void refresh();
    // One animation frame. False when the loop stops: the game quit, the page is hidden, or
    // nothing is due soon (wake() starts it again).
    bool tick();
    // Starts the animation-frame loop if it stopped (input, a timer, the page shown).
    void wake();

    eng::Engine& engine() { return engine_; }
    const CanvasRenderer& renderer() const { return renderer_; }
    long framesDrawn() const { return drawn_; }
    long framesRun() const { return framesRun_; }
    double paintedShare() const { return paintedShare_; }
    // Draws the screen as it is n times; the milliseconds a frame took (see bg_time_draws).
    double timeDraws(int n, bool finish);
    double firstFrameMs() const { return firstFrameMs_; }

private:
    // What came from the page since the last frame, handed to the device in the next one.
    struct Event {
        enum class Kind { Press, Move, Release, Key, Text } kind;
        bool touch = false;
        int id = 0;
        eng::Vec2 p{};
        std::string text;
    };
    eng::Vec2 logical(float x, float y) const;
    void deliver();
    // Runs the game up to `now` and draws; false once the game has quit.
    bool frameNow(double now);
    bool fieldFocused();
    void draw();
    void mirror();   // sends the page what changed in the mirror and what is to be said

    eng::Engine& engine_;
    CanvasRenderer renderer_;
    WebAudio audio_;
    std::unique_ptr<eng::FramePacer> pacer_;
    std::vector<Event> pending_;
    int width_ = 720, height_ = 1280;   // the canvas, in pixels
    bool want_ = true;                 // input or the page asks for a frame
    bool loaded_ = false;              // a scene was loaded in the last frame
    std::unique_ptr<run::SceneLoadWatch> loadWatch_;   // sets loaded_
    bool hidden_ = false;
    bool quit_ = false;
    bool looping_ = false;             // the animation-frame loop runs
    long timer_ = 0;                   // the timer that wakes the loop; 0: none
    bool redraw_ = true;               // the canvas must be drawn whatever the frame's key
    uint64_t shownKey_ = 0;            // the key of the frame the canvas shows (engine/frame_keys.hpp)
    long framesRun_ = 0;
    double paintedShare_ = 0;          // the screens' worth the drawn frames painted
    bool fieldFocused_ = false;        // a text field of the game had the focus after the last frame
    long drawn_ = 0;
    bool menuDrawn_ = false;
    double firstFrameMs_ = -1;
    long sentVersion_ = -1;
    int sentFocus_ = -2;
};

}  // namespace web
