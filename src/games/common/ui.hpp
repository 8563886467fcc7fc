#pragma once
// Building blocks for the scene layouts, so every screen shares one look: a deep purple
// background, white rounded cards with soft shadows, gold for coins, green for right, red for
// wrong, large type. Positions are anchored positions (y up) inside the parent.
#include <functional>
#include <string>

#include "engine/looks.hpp"
#include "engine/node.hpp"

namespace games::ui {

namespace color {
inline const eng::Color bg = eng::Color::hex(0x24184F);
inline const eng::Color bg2 = eng::Color::hex(0x3A2A7A);
inline const eng::Color card = eng::Color::hex(0xFFFFFF);
inline const eng::Color ink = eng::Color::hex(0x2B2250);        // dark text on cards
inline const eng::Color muted = eng::Color::hex(0x8C84B0);
inline const eng::Color gold = eng::Color::hex(0xFFC93C);
inline const eng::Color goldDark = eng::Color::hex(0xC98F00);
inline const eng::Color green = eng::Color::hex(0x2FBF71);
inline const eng::Color greenDark = eng::Color::hex(0x1E8A50);
inline const eng::Color red = eng::Color::hex(0xF0445A);
inline const eng::Color redDark = eng::Color::hex(0xA82236);
inline const eng::Color blue = eng::Color::hex(0x3F8CFF);
inline const eng::Color blueDark = eng::Color::hex(0x2257B8);
inline const eng::Color purple = eng::Color::hex(0x7B5CFF);
inline const eng::Color purpleDark = eng::Color::hex(0x4B33B5);
inline const eng::Color highlight = eng::Color::hex(0xFD1E54);
inline const eng::Color shadow = eng::Color::hex(0x000000, 0.28f);
inline const eng::Color backdrop = eng::Color::hex(0x0C0820, 0.72f);
}  // namespace color

// A full-screen background image (no raycast target).
eng::Node& background(eng::Node& root, eng::Color c = color::bg);
// A rounded rectangle.
eng::Node& rect(eng::Node& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size, eng::Color c,
                float radius = 24, eng::Vec2 anchor = {0.5f, 0.5f});
// A text label (no background).
eng::Node& label(eng::Node& parent, const std::string& name, const std::string& text, float fontSize,
                 eng::Color c, eng::Vec2 pos, eng::Vec2 size, eng::Align align = eng::Align::Center,
                 eng::Vec2 anchor = {0.5f, 0.5f});
// A button: rounded image with a shadow and a first child label "Text".
eng::Node& button(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                  eng::Vec2 size, eng::Color bg, eng::Color fg, std::function<void(eng::Node&)> onClick,
                  float fontSize = 34, eng::Vec2 anchor = {0.5f, 0.5f});
// The info toast "info": hidden until its "Info" trigger fires; its first child holds the label.
eng::Node& toast(eng::Node& root);
// Shows a message in a toast made by toast().
void showToast(eng::Node& info, const std::string& message);
// A modal panel: a full-screen backdrop that blocks what lies under it, with a centred card
// (child "card"). Opened and closed through the bool parameter `param` of its animator.
eng::Node& modal(eng::Node& root, const std::string& name, const std::string& param, eng::Vec2 cardSize,
                 eng::Color cardColor = color::card,
                 eng::PanelLook::Style style = eng::PanelLook::Style::Zoom);
// The card of a modal().
eng::Node& card(eng::Node& modalNode);
// A coin badge at the top of a screen: gold coin icon and the label `labelName` (e.g. "MoedasTxt").
eng::Node& coinBadge(eng::Node& parent, const std::string& labelName, eng::Vec2 pos,
                     eng::Vec2 anchor = {0.f, 1.f});
// A confetti layer (hidden) named `name`.
eng::Node& confetti(eng::Node& root, const std::string& name);
// A feedback badge (big tick or cross in a circle) fired by trigger "On".
eng::Node& feedback(eng::Node& root, const std::string& name, bool right, eng::Vec2 pos = {0, 120});

}  // namespace games::ui
