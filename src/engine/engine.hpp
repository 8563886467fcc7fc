#pragma once
// The engine: one frame loop that owns the scene tree, the scheduler, input, audio, the preference
// store, the random source and the log. The same engine runs under the SDL2 window, in a headless
// script run and in the tests; only the clock and the backends differ.
//
// One frame, in order: input events are delivered; new behaviours start; every started behaviour
// on a shown node runs update(dt); routines and delayed calls that are due resume; animators and
// scroll views step; behaviours run lateUpdate(dt); a scene load asked for during the frame takes effect; removed nodes are
// destroyed; the preference store commits the frame's changes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "access.hpp"
#include "audio.hpp"
#include "device.hpp"
#include "input.hpp"
#include "log.hpp"
#include "node.hpp"
#include "prefs.hpp"
#include "random.hpp"
#include "scheduler.hpp"

namespace eng {

// What the player asked for: larger text (the labels that can grow do) and less motion (what
// slides, zooms or shakes only fades; no confetti falls; the caret does not blink).
struct Comfort {
    bool largeText = false;
    bool lessMotion = false;       // the player's setting
    bool systemLessMotion = false; // the system asks for it (the page's prefers-reduced-motion)
    bool still() const { return lessMotion || systemLessMotion; }
};
// How much the larger-text setting grows a label, and the largest label it grows: bigger type
// (titles, board letters) is large already and fills its box.
inline constexpr float kLargeText = 1.25f;
inline constexpr float kLargeTextUpTo = 36;

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&, Node& root)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Random& random() { return random_; }
    Audio& audio() { return audio_; }
    Input& input() { return input_; }
    // Where every front end (and a script) sends the pointer, the fingers and the keys.
    PointerDevice& device() { return device_; }
    // The accessibility mirror of the scene and the keyboard's focus (access.hpp).
    AccessMirror& access() { return access_; }
    const AccessMirror& access() const { return access_; }
    Comfort& comfort() { return comfort_; }
    const Comfort& comfort() const { return comfort_; }
    // Turns the larger text on or off for the whole tree (and for every scene loaded later).
    void setLargeText(bool on);
    Scheduler& scheduler() { return scheduler_; }
    Prefs& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<Prefs> p) {
        prefs_ = std::move(p);
        prefs_->setLog(&log_);
    }

    // Game time in seconds and the length of the frame being run. A headless engine runs a
    // virtual clock: frame n is at n / 60 seconds exactly.
    double time() const { return time_; }
    float dt() const { return dt_; }
    long long frameCount() const { return frame_; }
    bool headless() const { return headless_; }
    void setHeadless(bool h) { headless_ = h; }

    // --- scenes ---
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Loads the scene at the end of the current frame (the rest of the frame still runs).
    // An unknown name is logged and ignored.
    void load(const std::string& name);
    // Loads the scene now (start-up, tests).
    void loadNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    Node& sceneRoot() { return *sceneRoot_; }
    Node& persistentRoot() { return *persistentRoot_; }
    // Moves the node (with its subtree) out of the scene so that it survives every later load.
    void makePersistent(Node& n);
    // The live behaviour of a class, searched in the scene and among persistent objects.
    template <class T>
    T* find() const {
        for (Behaviour* b : behaviours_)
            if (b->alive() && !b->node().removed())
                if (auto* p = dynamic_cast<T*>(b)) return p;
        return nullptr;
    }

    // --- frames ---
    // Runs one frame of `dt` seconds (a headless engine ignores dt and runs 1/60 s).
    void frame(double dt = 1.0 / 60);
    // Lets game time pass without a frame, for a stretch in which nothing needs frames and
    // nothing falls due (see FramePacer). A headless engine's clock counts frames: no effect.
    void idle(double seconds);
    // Something needs frames now (an animation, a snap, a drag, a running timer).
    bool busy() const;
    // When what needs frames is only behaviours that show nothing new until a known game time
    // (see Behaviour::quietUntil): the earliest such time. Negative otherwise.
    double quietUntil() const;
    // Game time at which the scheduler next has something due (negative: nothing).
    double nextDue() const { return scheduler_.nextDue(); }
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // The mirror changed in the last frame (its items, its focus, or it has something to say).
    bool accessChanged() const { return accessChanged_; }
    // Called after every scene load, with the new scene's name.
    std::function<void(const std::string&)> onSceneLoaded;
    // Called at the very end of every frame, after the store's commit.
    std::function<void(long long frame)> onFrameEnd;

    // The topmost shown raycast target at a screen point, or null.
    Node* hitTest(Vec2 p);
    // Whether a node takes presses itself: a button, or a node with pointer handlers.
    static bool takesPress(const Node& n);
    // The nearest node, from n up, that takes the pointer: one that takes presses, or an enabled
    // scroll view (which takes drags). Null when none does.
    static Node* controlOf(Node* n);
    // The button drawn pressed: the enabled button that the held press went to, until the
    // release. Both renderers and the script runner ask this; nobody decides it again.
    const Node* pressedButton() const;
    // Starts behaviours that were created since the last call.
    void runStarts();

private:
    friend class Node;
    friend class Behaviour;
    void registerBehaviour(Behaviour* b) { behaviours_.push_back(b); }
    void forgetNode(Node* n);
    void graveyard(std::unique_ptr<Node> n) { graveyard_.push_back(std::move(n)); }
    void deliverInput();
    void deliverPointer(const InputEvent& e);
    void stepTree(Node& n, float dt, bool& busy);
    void doLoad(const std::string& name);
    void collect();
    void syncClock();

    Log log_;
    Random random_;
    Audio audio_;
    Input input_;
    PointerDevice device_{input_};
    AccessMirror access_;
    Comfort comfort_;
    Scheduler scheduler_;
    std::unique_ptr<Prefs> prefs_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_, pendingLoad_;
    std::unique_ptr<Node> sceneRoot_, persistentRoot_;
    std::vector<Behaviour*> behaviours_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    double time_ = 0;
    float dt_ = 1.f / 60;
    long long frame_ = 0;
    bool headless_ = true;
    bool quit_ = false;
    bool accessChanged_ = false;
    bool lastBusy_ = false;
    bool lastTreeBusy_ = false;   // looks, scroll views or particles needed the last frame
};

// Looks up a node by a path of names joined by '/', from `root` (see the script contract).
// Null when it names nothing.
Node* findPath(Node& root, const std::string& path);

}  // namespace eng
