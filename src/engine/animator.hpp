#pragma once
// Animation controllers: named parameters (trigger, bool, int) plus a "look" that turns their
// changes into what shows (a panel sliding in, a toast, a flash). Headless, the parameters and
// the look's state can be read. A trigger reads as the number of times it has been fired.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class Node;

class Animator;

class Look {
public:
    virtual ~Look() = default;
    // Called when a parameter changes (name given) and every frame (name empty).
    virtual void changed(Animator& a, Node& n, const std::string& param) = 0;
    virtual void step(Animator& a, Node& n, float dt) = 0;
    virtual bool busy() const { return false; }
    virtual std::unique_ptr<Look> clone() const = 0;
    // How the node's subtree takes the pointer now: as usual; Block, it catches presses where it
    // shows but none of its controls acts (a panel still opening); Ignore, presses pass through
    // it to what lies below (a panel closing).
    enum class Pointer { Normal, Block, Ignore };
    virtual Pointer pointer() const { return Pointer::Normal; }
};

class Animator {
public:
    enum class Kind { Bool, Int, Trigger };
    struct Param { Kind kind = Kind::Bool; int value = 0; };

    explicit Animator(Node* owner) : node_(owner) {}
    void setBool(const std::string& name, bool v);
    void setInt(const std::string& name, int v);
    void setTrigger(const std::string& name);
    // The value of a parameter. One the animator does not have reads as false or 0 in a release
    // build and is an error (an exception) in a debug build. A trigger never fired counts 0.
    bool getBool(const std::string& name) const;
    int getInt(const std::string& name) const;
    int triggerCount(const std::string& name) const;
    bool has(const std::string& name) const { return params_.count(name) > 0; }
    // Declares a parameter with its starting value without telling the look.
    void define(const std::string& name, Kind kind, int value = 0);
    const std::map<std::string, Param>& params() const { return params_; }
    // "{Open=true,idScreen=1}" for the script's dump.
    std::string describe() const;

    void setLook(std::unique_ptr<Look> look);
    Look* look() const { return look_.get(); }
    void step(float dt);
    bool busy() const { return look_ && look_->busy(); }
    std::unique_ptr<Animator> clone(Node* owner) const;

private:
    void notify(const std::string& name);
    void unknown(const std::string& name) const;
    Node* node_;
    std::map<std::string, Param> params_;
    std::unique_ptr<Look> look_;
};

}  // namespace eng
