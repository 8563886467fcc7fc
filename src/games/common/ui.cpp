#include "ui.hpp"

namespace games::ui {

using eng::Node;
using eng::Vec2;

Node& background(Node& root, eng::Color c) {
    Node& n = root.add("Background");
    n.stretch = true;
    n.image = eng::Image{c, 0, true, false};
    // Two soft bands for depth.
    Node& glow = n.add("Glow");
    glow.anchor = {0.5f, 1.f};
    glow.pos = {0, -180};
    glow.size = {1100, 700};
    glow.image = eng::Image{color::bg2.withAlpha(0.55f), 350, true, false};
    Node& glow2 = n.add("Glow2");
    glow2.anchor = {0.5f, 0.f};
    glow2.pos = {0, 60};
    glow2.size = {1000, 500};
    glow2.image = eng::Image{eng::Color::hex(0x1A1140, 0.8f), 250, true, false};
    return n;
}

Node& rect(Node& parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color c, float radius, Vec2 anchor) {
    Node& n = parent.add(name);
    n.anchor = anchor;
    n.pos = pos;
    n.size = size;
    n.image = eng::Image{c, radius, true, true};
    return n;
}

Node& label(Node& parent, const std::string& name, const std::string& text, float fontSize, eng::Color c, Vec2 pos,
            Vec2 size, eng::Align align, Vec2 anchor) {
    Node& n = parent.add(name);
    n.anchor = anchor;
    n.pos = pos;
    n.size = size;
    eng::Label l;
    l.text = text;
    l.size = fontSize;
    l.color = c;
    l.align = align;
    n.label = l;
    return n;
}

Node& button(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, eng::Color bg,
             eng::Color fg, std::function<void(Node&)> onClick, float fontSize, Vec2 anchor) {
    Node& n = rect(parent, name, pos, size, bg, std::min(size.y / 2, 36.f), anchor);
    n.shadow = eng::Effect{color::shadow, {0, -7}, 0, true};
    n.button = eng::Button{true, std::move(onClick)};
    Node& t = n.add("Text");
    t.stretch = true;
    eng::Label l;
    l.text = text;
    l.size = fontSize;
    l.color = fg;
    l.bold = true;
    t.label = l;
    return n;
}

Node& toast(Node& root) {
    Node& info = root.add("info");
    info.anchor = {0.5f, 0.f};
    info.pos = {0, 190};
    info.size = {640, 96};
    info.shown = false;
    Node& box = info.add("Message");
    box.stretch = true;
    box.image = eng::Image{eng::Color::hex(0x140D33, 0.92f), 48, true, false};
    box.outline = eng::Effect{color::gold.withAlpha(0.9f), {0, 0}, 3, true};
    eng::Label l;
    l.size = 32;
    l.bold = true;
    box.label = l;
    info.addAnimator().setLook(std::make_unique<eng::ToastLook>(2.0f));
    return info;
}

void showToast(Node& info, const std::string& message) {
    if (info.animator) info.animator->setTrigger("Info");
    if (Node* c = info.child(0)) c->setText(message);
}

Node& modal(Node& root, const std::string& name, const std::string& param, Vec2 cardSize, eng::Color cardColor,
            eng::PanelLook::Style style) {
    Node& m = root.add(name);
    m.stretch = true;
    m.shown = false;
    m.image = eng::Image{color::backdrop, 0, true, true};  // blocks everything under it
    Node& c = m.add("card");
    c.size = cardSize;
    c.image = eng::Image{cardColor, 40, true, true};
    c.shadow = eng::Effect{eng::Color::hex(0, 0.35f), {0, -12}, 0, true};
    m.addAnimator().define(param, eng::Animator::Kind::Bool, 0);
    m.animator->setLook(std::make_unique<eng::PanelLook>(param, style));
    return m;
}

Node& card(Node& modalNode) { return *modalNode.find("card"); }

Node& coinBadge(Node& parent, const std::string& labelName, Vec2 pos, Vec2 anchor) {
    Node& b = rect(parent, "Coins", pos, {230, 72}, eng::Color::hex(0x140D33, 0.75f), 36, anchor);
    b.pivot = anchor;
    b.image->raycast = false;
    Node& coin = rect(b, "Coin", {36, 0}, {52, 52}, color::gold, 26, {0.f, 0.5f});
    coin.image->raycast = false;
    coin.outline = eng::Effect{color::goldDark, {0, 0}, 4, true};
    label(coin, "Sign", "$", 30, color::goldDark, {0, 0}, {52, 52});
    Node& l = label(b, labelName, "0", 36, eng::Color::white(), {70, 0}, {150, 60}, eng::Align::Left, {0.f, 0.5f});
    l.pivot = {0.f, 0.5f};
    l.label->bold = true;
    return l;
}

Node& confetti(Node& root, const std::string& name) {
    Node& n = root.add(name);
    n.stretch = true;
    n.shown = false;
    n.addBehaviour<eng::Confetti>();
    return n;
}

Node& feedback(Node& root, const std::string& name, bool right, Vec2 pos) {
    Node& n = root.add(name);
    n.pos = pos;
    n.size = {200, 200};
    n.shown = false;
    n.image = eng::Image{right ? color::green : color::red, 100, true, false};
    n.outline = eng::Effect{eng::Color::white(), {0, 0}, 8, true};
    n.shadow = eng::Effect{color::shadow, {0, -10}, 0, true};
    eng::Label l;
    l.text = right ? "✔" : "✖";
    l.size = 110;
    l.bold = true;
    n.label = l;
    n.addAnimator().setLook(std::make_unique<eng::FlashLook>(1.0f, !right, "On"));
    return n;
}

}  // namespace games::ui
