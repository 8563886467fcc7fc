/*
 * Builds the games' shared interface out of nodes, from plain rectangles and labels up to top
 * bars, toasts and end panels. The larger builders stack the small ones: area() places, rect()
 * adds a face, button() adds a press and a caption, and endPanel() fills a card made by modal().
 * Panels and toasts start hidden and are driven by their animator's parameter. Some helpers find
 * nodes by name or child position, so the name "card" and a toast's first child matter.
 */
#include "ui.hpp"
#include "games/common/panel.hpp"

#include "games/common/game_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text.hpp"
#include "engine/text_layout.hpp"
#include "engine/unicode.hpp"

namespace games::ui {

using eng::Node;
using eng::Vec2;

// Only the first seven characters of the hex form are kept, room for a # and six digits.
std::string colorTag(eng::Color c) { return "<color=" + c.toHex().substr(0, 7) + ">"; }

namespace {
// Undoes the sRGB transfer curve, since luminance has to be summed from linear channels. Very dark
// values use the curve's straight segment.
double linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((double(c) + 0.055) / 1.055, 2.4); }
double luminance(eng::Color c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
}  // namespace

// The lighter colour always goes on top, so argument order does not matter. White and black give
// 1.05 / 0.05 = 21, and two equal colours give 1.
double contrast(eng::Color a, eng::Color b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

eng::Color glyphOn(eng::Color fill) {
    // White passes while the fill's luminance is at most 0.30, since 1.05 / 0.35 = 3; lighter
    // fills get ink.
    return contrast(eng::Color::white(), fill) >= 3 ? eng::Color::white() : color::ink;
}

Node& background(Node& root, eng::Color c) {
    Node& n = root.add("Background");
    n.stretch = true;
    // The last flag is raycast, off here and on the glows, so the backdrop takes no presses.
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

// The anchor serves as pivot too, so pos runs between matching points of parent and node. With
// anchor {1, 1} and pos {-24, -26}, the node's top right corner sits 24 left of and 26 below the
// parent's.
Node& area(Node& parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
    Node& n = parent.add(name);
    n.anchor = anchor;
    n.pivot = anchor;
    n.pos = pos;
    n.size = size;
    return n;
}

// The face takes presses by default; decoration laid over a control has to switch raycast off
// afterwards.
Node& rect(Node& parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color c, float radius, Vec2 anchor) {
    Node& n = area(parent, name, pos, size, anchor);
    n.image = eng::Image{c, radius, true, true};
    return n;
}

namespace {
eng::Label textOf(const std::string& text, float fontSize, eng::Color c) {
    eng::Label l;
    l.text = text;
    l.size = fontSize;
    l.color = c;
    return l;
}
}  // namespace

Node& label(Node& parent, const std::string& name, const std::string& text, float fontSize, eng::Color c, Vec2 pos,
            Vec2 size, eng::Align align, Vec2 anchor) {
    Node& n = area(parent, name, pos, size, anchor);
    n.label = textOf(text, fontSize, c);
    n.label->align = align;
    return n;
}

Node& button(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, eng::Color bg,
             eng::Color fg, std::function<void(Node&)> onClick, float fontSize, Vec2 anchor) {
    // Corners are half the height up to a cap of 36: a height of 60 gives 30, a height of 100
    // gives 36.
    Node& n = rect(parent, name, pos, size, bg, std::min(size.y / 2, 36.f), anchor);
    n.shadow = eng::Effect{color::shadow, {0, -7}, 0, true};
    n.button = eng::Button{true, std::move(onClick)};
    Node& t = n.add("Text");
    t.stretch = true;
    t.label = textOf(text, fontSize, fg);
    t.label->bold = true;
    return n;
}

namespace {

// Advances of the shipped bold face (DejaVu Sans Bold), in ems, for the printable ASCII letters
// from the space on.
constexpr float kBoldAdvance[95] = {
    0.35f, 0.46f, 0.52f, 0.84f, 0.70f, 1.00f, 0.87f, 0.31f, 0.46f, 0.46f, 0.52f, 0.84f, 0.38f, 0.42f, 0.38f, 0.37f,
    0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.40f, 0.40f, 0.84f, 0.84f, 0.84f, 0.58f,
    1.00f, 0.77f, 0.76f, 0.73f, 0.83f, 0.68f, 0.68f, 0.82f, 0.84f, 0.37f, 0.43f, 0.81f, 0.64f, 1.00f, 0.84f, 0.85f,
    0.73f, 0.85f, 0.77f, 0.72f, 0.68f, 0.81f, 0.77f, 1.10f, 0.77f, 0.75f, 0.73f, 0.46f, 0.37f, 0.46f, 0.84f, 0.50f,
    0.50f, 0.67f, 0.72f, 0.59f, 0.72f, 0.68f, 0.45f, 0.72f, 0.71f, 0.34f, 0.38f, 0.69f, 0.34f, 1.04f, 0.71f, 0.69f,
    0.72f, 0.72f, 0.50f, 0.60f, 0.48f, 0.71f, 0.65f, 0.92f, 0.65f, 0.65f, 0.58f, 0.71f, 0.37f, 0.71f, 0.84f};

// Gives a width in ems, to be multiplied by the font size. The table starts at the space, hence
// the index c - 32.
float advance(char32_t c) {
    if (c >= 32 && c < 127) return kBoldAdvance[c - 32];
    // An accented letter is as wide as its base letter; anything else is reckoned wide.
    const std::string base = eng::unicode::fold(eng::text::toUtf8(c));
    // Folding loses the case, so it is restored from the original letter: ã takes the 0.67 of a,
    // while Ã takes the 0.77 of A.
    if (base.size() == 1 && base[0] >= 'a' && base[0] <= 'z')
        return kBoldAdvance[(eng::text::upper(c) == c ? base[0] - 'a' + 'A' : base[0]) - 32];
    return 1.0f;
}

// Where a toast may grow, kept on its node.
class NoticeFit : public eng::BehaviourOf<NoticeFit> {
public:
    // The height of a one-line toast and the least width it may shrink to. toast() sets both and
    // showToast() reads them for each message.
    float line = 72, minWidth = 200;
};

// Line spacing of a wrapped notice, in ems (the face's own line skip).
constexpr float kLineSkip = 1.17f;

}  // namespace

// A plain sum of advances, without kerning or line breaks: "AB" at size 40 is (0.77 + 0.76) * 40 =
// 61.2. showToast() uses it both to choose between one line and several and to wrap.
float boldTextWidth(const std::string& utf8, float fontSize) {
    float ems = 0;
    for (char32_t c : eng::text::toU32(utf8)) ems += advance(c);
    return ems * fontSize;
}

Node& toast(Node& root, const NoticePlace& place) {
    Node& info = root.add("info");
    info.anchor = {0.5f, 0.f};
    info.pos = place.centre;
    info.size = {eng::kScreenW - 2 * kNoticeMargin, place.line};
    info.shown = false;
    // Opaque: nothing under it shows through.
    info.image = eng::Image{eng::Color::hex(0x140D33), place.line / 2, true, false};
    info.outline = eng::Effect{color::gold.withAlpha(0.9f), {0, 0}, 3, true};
    // Must stay the first child, because showToast() reaches the text through child(0).
    Node& message = info.add("Message");
    message.stretch = true;
    // The side insets match the 2 * kNoticePad that showToast() allows for when it sizes the box.
    message.inset[0] = message.inset[2] = kNoticePad;
    eng::Label l;
    l.size = place.fontSize;
    l.bold = true;
    message.label = l;
    NoticeFit& fit = info.addBehaviour<NoticeFit>();
    fit.line = place.line;
    fit.minWidth = place.minWidth;
    info.addAnimator().setLook(std::make_unique<eng::ToastLook>(2.0f));
    info.access = eng::Accessible{.role = eng::AccessRole::Status};
    return info;
}

// Shows a message in a toast made by toast(), resizing the box to suit. A node without a NoticeFit
// or a label still gets its text and trigger but keeps its size.
void showToast(Node& info, const std::string& message) {
    if (info.animator) info.animator->setTrigger(param::Info);
    Node* box = info.child(0);
    if (!box) return;
    box->setText(message);
    const NoticeFit* fit = info.get<NoticeFit>();
    if (!fit || !box->label) return;
    eng::Label& l = *box->label;
    // widest is the box's limit, with a margin at each side of the screen; room is what the
    // padding leaves for text.
    const float widest = eng::kScreenW - 2 * kNoticeMargin, room = widest - 2 * kNoticePad;
    const float width = boldTextWidth(message, l.size);
    if (width <= room) {
        // One line, as wide as its text; a face a little wider than reckoned shrinks it a little.
        info.size = {std::min(widest, std::max(fit->minWidth, width + 2 * kNoticePad)), fit->line};
        l.fit = true;
        l.wrap = false;
    } else {
        const float size = l.size;
        const auto lines = eng::text::wrap(message, room, [size](const std::string& s) {
            return double(boldTextWidth(s, size));
        });
        // The first line is covered by the base height and each further line adds one line skip.
        // Three lines at size 30 on a base of 72 make 72 + 2 * 1.17 * 30 = 142.2. An empty wrap
        // result still counts as one line.
        info.size = {widest, fit->line + float(std::max<std::size_t>(lines.size(), 1) - 1) * kLineSkip * size};
        l.fit = false;
        l.wrap = true;
    }
    // Capped by the one-line height, so a tall notice keeps the corners of a short one: at 142.2
    // high on a base of 72 the radius is still 36.
    if (info.image) info.image->radius = std::min(fit->line, info.size.y) / 2;
}

// The animator parameter is defined as a bool starting at 0, so the panel begins closed, and the
// look is tied to that same name. Whoever opens the panel must set exactly this parameter.
Node& modal(Node& root, const std::string& name, const std::string& param, Vec2 cardSize, eng::Color cardColor,
            eng::PanelLook::Style style) {
    Node& m = root.add(name);
    m.stretch = true;
    m.shown = false;
    m.image = eng::Image{color::backdrop, 0, true, true};  // blocks everything under it
    // card() and confetti() look this node up by its name, so the two must change together.
    Node& c = m.add("card");
    c.size = cardSize;
    c.image = eng::Image{cardColor, 40, true, true};
    c.shadow = eng::Effect{eng::Color::hex(0, 0.35f), {0, -12}, 0, true};
    m.addAnimator().define(param, eng::Animator::Kind::Bool, 0);
    m.animator->setLook(std::make_unique<eng::PanelLook>(param, style));
    return m;
}

// The result of find() is dereferenced unchecked: pass only a node that has a "card" below it,
// such as one from modal().
Node& card(Node& modalNode) { return *modalNode.find("card"); }

Node& priceTag(Node& b, int price) {
    // Anchored at the top right with a positive offset, the tag overhangs the button's corner by
    // 12 to the right and 16 upward.
    Node& tag = rect(b, "Preco", {12, 16}, {84, 48}, color::gold, 24, {1.f, 1.f});
    // Lets a press on the tag fall through to the button beneath.
    tag.image->raycast = false;
    tag.outline = eng::Effect{color::goldDark, {0, 0}, 3, true};
    tag.shadow = eng::Effect{color::shadow, {0, -4}, 0, true};
    Node& value = label(tag, "Valor", std::to_string(price), 30, color::ink, {0, 0}, {84, 48});
    value.label->bold = true;
    // The description is a function, so it reads the label's text when asked and follows later
    // changes.
    value.access = eng::Accessible{.describe = [](const Node& n) { return n.label->text + " moedas"; }};
    return tag;
}

// Returns the amount's label, not the badge, so the caller can keep it and update the number.
Node& coinBadge(Node& parent, const std::string& labelName, Vec2 pos, Vec2 anchor) {
    Node& b = rect(parent, "Coins", pos, {230, 72}, color::pill, 36, anchor);
    b.image->raycast = false;
    Node& coin = rect(b, "Coin", {10, 0}, {52, 52}, color::gold, 26, {0.f, 0.5f});
    coin.image->raycast = false;
    coin.outline = eng::Effect{color::goldDark, {0, 0}, 4, true};
    label(coin, "Sign", "$", 30, color::goldInk, {0, 0}, {52, 52}).label->bold = true;
    Node& l = label(b, labelName, "0", 36, eng::Color::white(), {70, 0}, {150, 60}, eng::Align::Left, {0.f, 0.5f});
    l.label->bold = true;
    l.access = eng::Accessible{.describe = [](const Node& n) { return n.label->text + " moedas"; }};
    return l;
}

Node& confetti(Node& root, const std::string& name) {
    Node& n = root.add(name);
    n.stretch = true;
    n.shown = false;
    n.access = eng::Accessible{.role = eng::AccessRole::Ignore};
    eng::Confetti& c = n.addBehaviour<eng::Confetti>();
    // Collects the cards of the animated panels already under the root. Panels added later are not
    // in the list, so build the confetti after them.
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (Node* panel = root.child(i); panel != &n && panel->animator)
            if (Node* cardNode = panel->find("card")) c.behind.push_back(cardNode);
    return n;
}

// Outline, shadow and glyph scale with the side: at 200 they are 8, 10 and 110. The mark stays
// hidden until its look is triggered through the On parameter.
Node& feedback(Node& root, const std::string& name, bool right, Vec2 pos, float side) {
    Node& n = root.add(name);
    n.pos = pos;
    n.size = {side, side};
    n.shown = false;
    n.image = eng::Image{right ? color::green : color::red, side / 2, true, false};
    n.outline = eng::Effect{eng::Color::white(), {0, 0}, side / 25, true};
    n.shadow = eng::Effect{color::shadow, {0, -side / 20}, 0, true};
    eng::Label l;
    l.text = right ? "✔" : "✖";
    l.size = side * 0.55f;
    l.bold = true;
    n.label = l;
    n.addAnimator().setLook(std::make_unique<eng::FlashLook>(1.0f, !right, param::On));
    n.access = eng::Accessible{.role = eng::AccessRole::Alert, .name = right ? "Acertou!" : "Errou!"};
    return n;
}

// Hands back pointers to the nodes that change during play. MoedasTxt is assigned only when coins
// is true, so a bar without a badge leaves it at its default.
TopBar topBar(Node& root, std::function<void()> onBack, bool coins) {
    TopBar t;
    Node& bar = area(root, "TopBar", {0, 0}, {720, 124}, {0.5f, 1.f});
    t.bar = &bar;
    button(bar, "Voltar", "←", {24, -16}, {kTopButton, kTopButton}, color::card, color::purpleDark,
                        [fn = std::move(onBack)](Node&) { fn(); }, 46, {0.f, 1.f})
        .access = eng::Accessible{.name = "Voltar"};
    Node& level = rect(bar, "Nivel", {0, -26}, {184, 72}, color::pill, 36, {0.5f, 1.f});
    level.image->raycast = false;
    Node& caption = label(level, "NivelTxt", "Nível 1", 32, eng::Color::white(), {0, 0}, {184, 72});
    caption.label->bold = true;
    t.NivelTxt = &caption;
    if (coins) t.MoedasTxt = &coinBadge(bar, "MoedasTxt", {-24, -26}, {1.f, 1.f});
    return t;
}

// Works in two passes: the first adds up the card's height, the second places the parts from the
// top down with the same constants. A part added or resized in one pass must change in the other,
// or the controls no longer end kPad above the card's bottom edge.
Node& endPanel(Node& root, const std::string& name, const std::string& param, const EndPanel& look,
               const std::vector<PanelControl>& controls) {
    constexpr float kPad = 40, kMedal = 150, kTitle = 70, kMessage = 100, kBonus = 60, kGap = 18;
    constexpr float kFirst = 100, kOther = 84;
    // The card's height, top to bottom.
    float h = kPad + kMedal + kGap + kTitle;
    if (!look.message.empty()) h += kMessage;
    if (!look.bonus.empty()) h += kGap + kBonus;
    if (look.body > 0) h += kGap + look.body;
    // A title, a message and two controls give 378 + (36 + 100) + (18 + 84) + 40 = 656. The first
    // control has a double gap above it and is taller.
    for (std::size_t i = 0; i < controls.size(); ++i) h += (i == 0 ? 2 * kGap : kGap) + (i == 0 ? kFirst : kOther);
    h += kPad;

    Node& panel = modal(root, name, param, {600, h}, color::card, look.style);
    // Said as it opens: its title, its message and its bonus.
    std::string said = look.title;
    // Empty parts are left out, so the spoken name has no stray full stops.
    for (const std::string* part : {&look.message, &look.bonus})
        if (!part->empty()) said += ". " + *part;
    panel.access = eng::Accessible{.role = eng::AccessRole::Dialog, .name = eng::spokenText(said)};
    Node& c = card(panel);
    float top = kPad;  // distance from the card's top edge
    // Hangs a node by its top edge at the current depth, replacing the anchor and pivot its
    // builder set, then moves the depth on by the height given. That height may include a gap, as
    // it does for the medal.
    auto place = [&](Node& n, float height) {
        n.anchor = {0.5f, 1.f};
        n.pivot = {0.5f, 1.f};
        n.pos = {0, -top};
        top += height;
    };
    Node& medal = rect(c, "Medalha", {}, {kMedal, kMedal}, look.medal, kMedal / 2);
    place(medal, kMedal + kGap);
    medal.image->raycast = false;
    medal.outline = eng::Effect{look.medalEdge, {0, 0}, 8, true};
    medal.shadow = eng::Effect{color::shadow, {0, -8}, 0, true};
    label(medal, "Glifo", look.glyph, 86, glyphOn(look.medal), {0, 4}, {kMedal, kMedal}).label->bold = true;
    Node& title = label(c, "Titulo", look.title, 48, color::ink, {}, {560, kTitle});
    title.label->bold = true;
    place(title, kTitle);
    if (!look.message.empty()) {
        Node& text = label(c, "Texto", look.message, 30, color::muted, {}, {540, kMessage});
        text.label->wrap = true;
        place(text, kMessage);
    }
    if (!look.bonus.empty()) {
        top += kGap;
        Node& tag = rect(c, "Bonus", {}, {280, kBonus}, color::cream, kBonus / 2);
        place(tag, kBonus);
        tag.image->raycast = false;
        tag.outline = eng::Effect{color::gold, {0, 0}, 3, true};
        label(tag, "Texto", look.bonus, 32, color::goldInk, {0, 0}, {280, kBonus}).label->bold = true;
    }
    if (look.body > 0) {
        top += kGap;
        Node& body = c.add("Corpo");
        body.size = {560, look.body};
        place(body, look.body);
    }
    // The controls hang from the panel itself (painelAcabou/Voltar), placed on the card.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const PanelControl& pc = controls[i];
        const bool first = i == 0;
        const float bh = first ? kFirst : kOther;
        top += first ? 2 * kGap : kGap;
        // The panel's offsets run from its centre, so the depth is turned into a centre offset. On
        // the 656 card the first control starts at 414 and sits at 328 - 414 - 50 = -136.
        button(panel, pc.name, pc.caption, {0, h / 2 - top - bh / 2}, {420, bh}, first ? color::green : color::plum,
               eng::Color::white(), [fn = pc.onPress, &panel](Node&) { fn(panel); }, first ? 38 : 32);
        top += bh;
    }
    return panel;
}

// Builds an end panel with two ways out: the given next control and a menu control made here. The
// panel is also registered with backWay() under the parameter that opens it.
Node& levelPassedPanel(Node& root, GameScene& game, GameId list, const std::string& name, const std::string& param,
                       const EndPanel& look, const PanelControl& next, std::function<void()> leave) {
    PanelControl menu{"Voltar", "Níveis",
                      [&game, list, moveOn = next.onPress, leave = std::move(leave)](Node& panel) {
                          // The next control's own action runs first, then the level list to show
                          // is chosen, and only then does the scene leave. leave() therefore finds
                          // listaDeNiveis already set.
                          moveOn(panel);
                          game.gc().listaDeNiveis = gameNumber(list);
                          leave();
                      }};
    Node& panel = endPanel(root, name, param, look, {next, menu});
    game.backWay(&panel, param.c_str());
    return panel;
}

// The variant with a single control, which goes back through the game's Voltar(). It is opened by
// the Open parameter, and game is captured by reference, so it must outlive the panel.
Node& allDonePanel(Node& root, GameScene& game, const EndPanel& look) {
    Node& panel = endPanel(root, "painelAcabou", param::Open, look,
                           {{"Voltar", "Voltar ao menu", [&game](Node&) { game.Voltar(); }}});
    game.backWay(&panel, param::Open);
    return panel;
}

}  // namespace games::ui
