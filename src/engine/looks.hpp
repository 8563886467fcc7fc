#pragma once
// The standard looks that scenes give their animators, and the confetti effect. Every look runs on
// game time, so a headless run sees the same states at the same frames as a window run.
#include <memory>
#include <string>
#include <vector>

#include "animator.hpp"
#include "node.hpp"

namespace eng {

float easeOutCubic(float t);

// A panel opened and closed by a bool parameter ("Open", "Win"). Opening shows the node at once
// and eases it in (fade and a small zoom, or a slide up); closing eases it out and hides it at the
// end. Its controls take presses only once it is fully open; while it opens it catches presses
// without acting on them, and from the moment it begins to close presses pass through it.
class PanelLook : public Look {
public:
    enum class Style { Zoom, SlideUp, Fade };
    explicit PanelLook(std::string param = "Open", Style style = Style::Zoom, float seconds = 0.25f)
        : param_(std::move(param)), style_(style), seconds_(seconds) {}
    void changed(Animator& a, Node& n, const std::string& p) override;
    void step(Animator& a, Node& n, float dt) override;
    bool busy() const override { return t_ != target_; }
    std::unique_ptr<Look> clone() const override { return std::make_unique<PanelLook>(*this); }
    Pointer pointer() const override {
        if (target_ == 0 && t_ > 0) return Pointer::Ignore;
        if (target_ > 0 && t_ < target_) return Pointer::Block;
        return Pointer::Normal;
    }
    float openness() const { return t_; }

private:
    void apply(Node& n) const;
    std::string param_;
    Style style_;
    float seconds_;
    float t_ = 0, target_ = 0;
};

// The info toast: each "Info" trigger shows the node for `hold` seconds, then fades it out.
class ToastLook : public Look {
public:
    explicit ToastLook(float hold = 2.0f, std::string param = "Info") : hold_(hold), param_(std::move(param)) {}
    void changed(Animator& a, Node& n, const std::string& p) override;
    void step(Animator& a, Node& n, float dt) override;
    bool busy() const override { return left_ > 0; }
    std::unique_ptr<Look> clone() const override { return std::make_unique<ToastLook>(*this); }

private:
    float hold_;
    std::string param_;
    float left_ = 0, age_ = 0;
};

// Screens switched by an int parameter ("idScreen"): child i of the node is shown exactly when the
// parameter is i; the incoming screen slides and fades in.
class ScreensLook : public Look {
public:
    explicit ScreensLook(std::string param = "idScreen") : param_(std::move(param)) {}
    void changed(Animator& a, Node& n, const std::string& p) override;
    void step(Animator& a, Node& n, float dt) override;
    bool busy() const override { return t_ < 1; }
    std::unique_ptr<Look> clone() const override { return std::make_unique<ScreensLook>(*this); }

private:
    std::string param_;
    float t_ = 1;
    int current_ = -1;
};

// A feedback effect fired by a trigger ("On"): the node shows for `seconds`, popping in (and
// shaking, for a wrong answer), then hides.
class FlashLook : public Look {
public:
    explicit FlashLook(float seconds = 1.0f, bool shake = false, std::string param = "On")
        : seconds_(seconds), shake_(shake), param_(std::move(param)) {}
    void changed(Animator& a, Node& n, const std::string& p) override;
    void step(Animator& a, Node& n, float dt) override;
    bool busy() const override { return left_ > 0; }
    std::unique_ptr<Look> clone() const override { return std::make_unique<FlashLook>(*this); }

private:
    float seconds_;
    bool shake_;
    std::string param_;
    float left_ = 0;
};

// Confetti: while its node is shown, coloured pieces fall across the screen. They pass behind the
// nodes in `behind` (a panel's card): a piece that would lie on one of them while it shows is
// not drawn.
class Confetti : public BehaviourOf<Confetti> {
public:
    int count = 90;
    std::vector<const Node*> behind;
    void start() override;
    void update(float dt) override;
    bool busy() const override;

private:
    void spawn(Node::Particle& p, bool anywhere);
    long long lastFrame_ = -10;
};

}  // namespace eng
