#pragma once
// Panel: a panel's (or an effect's) node together with the one animator parameter it owns, so a
// game opens, closes and asks about its panels without spelling the parameter again. The names
// of the parameters the scenes' animators use are the constants in `param`.
#include "engine/animator.hpp"
#include "engine/node.hpp"

namespace games {

namespace param {
inline constexpr const char* Open = "Open";            // bool: a panel is open
inline constexpr const char* Win = "Win";              // bool: a level-passed panel is open
inline constexpr const char* On = "On";                // trigger: an effect plays once
inline constexpr const char* Info = "Info";            // trigger: the info toast shows
inline constexpr const char* idScreen = "idScreen";    // int: the screen a menu shows
inline constexpr const char* idQuestion = "idQuestion";// int: the quiz's question card
}  // namespace param

class Panel {
public:
    Panel() = default;
    Panel(eng::Node* node, const char* parameter) : node_(node), param_(parameter) {}

    // Sets the panel's bool (a panel without a node or animator does nothing).
    void set(bool open) const {
        if (eng::Animator* a = animator()) a->setBool(param_, open);
    }
    void open() const { set(true); }
    void close() const { set(false); }
    bool isOpen() const {
        const eng::Animator* a = animator();
        return a && a->getBool(param_);
    }
    // Fires the parameter as a trigger (an effect).
    void fire() const {
        if (eng::Animator* a = animator()) a->setTrigger(param_);
    }

    eng::Node* node() const { return node_; }
    const char* parameter() const { return param_; }
    explicit operator bool() const { return node_ != nullptr; }

private:
    eng::Animator* animator() const { return node_ ? node_->animator.get() : nullptr; }
    eng::Node* node_ = nullptr;
    const char* param_ = param::Open;
};

}  // namespace games
