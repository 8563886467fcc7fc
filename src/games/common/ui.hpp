#pragma once
// Building blocks for the scene layouts, so every screen shares one look: a deep purple
// background, white rounded cards with soft shadows, gold for coins, green for right, red for
// wrong, large type. Positions are anchored positions (y up) inside the parent.
#include <functional>
#include <string>
#include <vector>

#include "engine/looks.hpp"
#include "engine/node.hpp"
#include "games/common/game_id.hpp"

namespace games {
class GameScene;
}

namespace games::ui {

namespace color {
inline const eng::Color bg = eng::Color::hex(0x24184F);
inline const eng::Color bg2 = eng::Color::hex(0x3A2A7A);
inline const eng::Color card = eng::Color::hex(0xFFFFFF);
inline const eng::Color ink = eng::Color::hex(0x2B2250);        // dark text on cards
inline const eng::Color muted = eng::Color::hex(0x6B6390);      // grey text on cards
inline const eng::Color gold = eng::Color::hex(0xFFC93C);
inline const eng::Color goldDark = eng::Color::hex(0xA87400);
inline const eng::Color goldInk = eng::Color::hex(0x7A5200);    // text on gold or cream
inline const eng::Color green = eng::Color::hex(0x1E9E58);
inline const eng::Color greenDark = eng::Color::hex(0x157343);
inline const eng::Color red = eng::Color::hex(0xF0445A);
inline const eng::Color redDark = eng::Color::hex(0xA82236);
inline const eng::Color blue = eng::Color::hex(0x2F7BEF);
inline const eng::Color blueDark = eng::Color::hex(0x1D4FA8);
inline const eng::Color purple = eng::Color::hex(0x7B5CFF);
inline const eng::Color purpleDark = eng::Color::hex(0x4B33B5);
inline const eng::Color highlight = eng::Color::hex(0xFD1E54);
inline const eng::Color pill = eng::Color::hex(0x140D33, 0.75f);     // dark pill behind a caption
inline const eng::Color plum = eng::Color::hex(0x5B4C9A);            // a panel's second control
inline const eng::Color cream = eng::Color::hex(0xFFF4D1);           // a bonus tag
inline const eng::Color lilac = eng::Color::hex(0xF1EEFA);           // a light field on a card
inline const eng::Color faint = eng::Color::hex(0xFFFFFF, 0.07f);    // an empty cell or rung on the background
inline const eng::Color frost = eng::Color::hex(0xFFFFFF, 0.85f);    // a bright edge or sparkle
inline const eng::Color shade = eng::Color::hex(0x140D33, 0.35f);    // a soft dark well or shadow
inline const eng::Color titleShadow = eng::Color::hex(0x0C0820, 0.55f);
inline const eng::Color keyOff = eng::Color::hex(0x3A2F6B);          // a key that cannot be pressed
inline const eng::Color shadow = eng::Color::hex(0x000000, 0.28f);
inline const eng::Color backdrop = eng::Color::hex(0x0C0820, 0.72f);
}  // namespace color

// How far apart two colours read (the relative-luminance ratio, 1 to 21): text needs 4.5 under 24
// units and 3 from there, bold.
double contrast(eng::Color a, eng::Color b);
// The colour of a large glyph on `fill`: white where white stands out (3 : 1), else the dark ink.
eng::Color glyphOn(eng::Color fill);

// The side of a top bar's round buttons: a comfortable target for a thumb.
inline constexpr float kTopButton = 96;

// Rich-text mark-up that shows a text in a colour: colorTag(c) + text + kColorEnd.
std::string colorTag(eng::Color c);
inline constexpr const char* kColorEnd = "</color>";

// Every helper below places its node alike: the node's `anchor` point, which is also its pivot,
// lies `pos` from the same point of the parent (y up).

// An empty node (a group of others).
eng::Node& area(eng::Node& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                eng::Vec2 anchor = {0.5f, 0.5f});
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
// The scene's controller: a behaviour T on an empty node `name` under the root.
template <class T>
T& controller(eng::Node& root, const std::string& name) {
    eng::Node& n = root.add(name);
    n.size = {0, 0};
    return n.addBehaviour<T>();
}
// Where a scene's notices show: one place per scene, where they cover no text the player needs.
struct NoticePlace {
    eng::Vec2 centre{0, 190};   // the notice's centre, from the middle of the screen's bottom edge
    float line = 72;            // the height of a one-line notice
    float fontSize = 30;
    float minWidth = 200;       // the narrowest pill (one as wide as a title it lies on hides it whole)
};
// The margin a notice keeps from the screen's sides, and the room round its text.
inline constexpr float kNoticeMargin = 16, kNoticePad = 24;
// The info toast "info" at `place`: hidden until its "Info" trigger fires; its first child
// "Message" holds the label. Made last, so that it shows above every panel and its dim layer.
eng::Node& toast(eng::Node& root, const NoticePlace& place = {});
// Shows a message in a toast made by toast(): the pill takes the width its text needs on one line,
// up to the screen's width less the margins, and only then grows a line for each line more.
void showToast(eng::Node& info, const std::string& message);
// The width of a text in the shipped bold face at `fontSize` units (letters of other faces and
// symbols reckoned wide), as the notices size themselves.
float boldTextWidth(const std::string& utf8, float fontSize);
// A modal panel: a full-screen backdrop that blocks what lies under it, with a centred card
// (child "card"). Opened and closed through the bool parameter `param` of its animator.
eng::Node& modal(eng::Node& root, const std::string& name, const std::string& param, eng::Vec2 cardSize,
                 eng::Color cardColor = color::card,
                 eng::PanelLook::Style style = eng::PanelLook::Style::Zoom);
// The card of a modal().
eng::Node& card(eng::Node& modalNode);
// A help's price on a gold tag over the top right corner of its button (child "Preco", its
// text "Valor").
eng::Node& priceTag(eng::Node& button, int price);
// A coin badge at the top of a screen: gold coin icon and the label `labelName` (e.g. "MoedasTxt").
eng::Node& coinBadge(eng::Node& parent, const std::string& labelName, eng::Vec2 pos,
                     eng::Vec2 anchor = {0.f, 1.f});
// A confetti layer (hidden) named `name`. Its pieces pass behind the cards of the panels already
// made under `root`, so that a panel opened with confetti stays readable.
eng::Node& confetti(eng::Node& root, const std::string& name);
// A feedback badge (tick or cross in a circle `side` across) fired by trigger "On".
eng::Node& feedback(eng::Node& root, const std::string& name, bool right, eng::Vec2 pos = {0, 120},
                    float side = 200);

// The top bar every game shares: the back button "Voltar" at the top left, the level caption
// "NivelTxt" in a pill at the centre and, in a game that has coins, the coin badge with
// "MoedasTxt" at the top right.
struct TopBar {
    eng::Node* bar = nullptr;
    eng::Node* NivelTxt = nullptr;
    eng::Node* MoedasTxt = nullptr;   // null without coins
};
TopBar topBar(eng::Node& root, std::function<void()> onBack, bool coins);

// What a level-passed, all-done or restart panel says.
struct EndPanel {
    std::string glyph;                 // the sign on the medal: "★", "✔", "↻"
    eng::Color medal = color::gold, medalEdge = color::goldDark;
    std::string title, message;
    std::string bonus;                 // a gold tag under the message ("+30 Moedas"); empty: none
    float body = 0;                    // room under the message for the scene's own content
    eng::PanelLook::Style style = eng::PanelLook::Style::Zoom;
};
// A control of an end panel: a child of the panel with this name, told the panel when pressed.
struct PanelControl {
    std::string name, caption;
    std::function<void(eng::Node& panel)> onPress;
};
// A modal panel opened by its bool `param`, whose card shows the medal, the title, the message,
// the bonus tag and, when `body` is set, the card's child "Corpo" for the scene's own content;
// under them the controls: the first a large green button, the others plainer ones.
eng::Node& endPanel(eng::Node& root, const std::string& name, const std::string& param, const EndPanel& look,
                    const std::vector<PanelControl>& controls);
// The level-passed panel of `game`: its control `next` moves on; its second control "Voltar"
// ("Níveis") first does what `next` does (the open-level key, the bonus), then `leave`s for the
// menu, which opens on the level list of `list`, the level just won and the next one in view. The
// back key on the panel does what "Níveis" does.
eng::Node& levelPassedPanel(eng::Node& root, GameScene& game, GameId list, const std::string& name,
                            const std::string& param, const EndPanel& look, const PanelControl& next,
                            std::function<void()> leave);
// The all-done panel "painelAcabou" (bool "Open") of `game`: its one control "Voltar", and the back
// key on it, go back to the menu.
eng::Node& allDonePanel(eng::Node& root, GameScene& game, const EndPanel& look);

}  // namespace games::ui
