/*
 * Does the chores that the games' scenes share, all of them through one game-state controller
 * found on first use. gc() calls lookUp() itself, so a method may need the controller before
 * start() has run. update() takes the back key first, then refreshes the caption and, in a coin
 * game, the saved balance and the label. countCoins() and shownCoins() work together through
 * labelLag_, and the confetti methods through confetsRequest_.
 */
#include "game_scene.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"
#include "games/common/ui.hpp"
#include "games/common/progress_hooks.hpp"

namespace games {

namespace {
constexpr double kCoinStep = 0.05;

}  // namespace

GameScene::GameScene(const GameScene& o)
    : eng::Behaviour(o), info(o.info), MoedasTxt(o.MoedasTxt), NivelTxt(o.NivelTxt), Confets(o.Confets),
      coinGame(o.coinGame), backKeyLeaves(o.backKeyLeaves) {}

GameScene::~GameScene() = default;

void GameScene::lookUp() const {
    if (gc_) return;
    gc_ = engine().find<GameController>();
    if (gc_) return;
    engine().log().once("game-scene-no-state",
                        "scene " + engine().sceneName() + ": no game-state controller; playing without sound or saves");
    standIn_ = std::make_unique<GameController>();
    gc_ = standIn_.get();
}

GameController& GameScene::gc() const {
    lookUp();
    return *gc_;
}

void GameScene::start() { lookUp(); }

void GameScene::update(float) {
    if (engine().input().backDown()) back();
    if (NivelTxt) {
        std::string caption = levelCaption(gc().idNivel);
        if (NivelTxt->text() != caption) NivelTxt->setText(caption);
    }
    if (!coinGame) return;
    if (!standIn_) engine().prefs().set("Moedas", gc().moedas);
    if (MoedasTxt) MoedasTxt->setText(eng::text::grouped(shownCoins()));
}

// --- toast, panels, effects, confetti ---------------------------------------------------------

void GameScene::toast(const std::string& message, void (GameController::*cue)()) {
    if (cue) (gc().*cue)();
    if (info) ui::showToast(*info, message);
}

void GameScene::setPanel(eng::Node* panel, const char* param, bool open) {
    if (panel && panel->animator) panel->animator->setBool(param, open);
}

void GameScene::fire(eng::Node* effect, const char* trigger) {
    if (effect && effect->animator) effect->animator->setTrigger(trigger);
}

void GameScene::showConfets() {
    ++confetsRequest_;
    if (Confets) Confets->shown = true;
}

void GameScene::ClearConfets() {
    if (Confets) Confets->shown = false;
}

// The timer remembers its request number: a clear numbered 1 does nothing if showConfets() has
// since made the count 2.
void GameScene::clearConfetsIn(double seconds) {
    const int request = ++confetsRequest_;
    invoke([this, request] {
        if (request == confetsRequest_) ClearConfets();
    }, seconds);
}

// --- leaving ----------------------------------------------------------------------------------

void GameScene::Voltar() {
    gc().Tap();
    leave();
}

void GameScene::back() {
    // The first open panel from the end takes the key even when its action is empty, so the scene
    // is not left behind it.
    for (auto it = backWays_.rbegin(); it != backWays_.rend(); ++it)
        if (it->panel && it->panel->animator && it->panel->animator->getBool(it->param)) {
            if (it->action) it->action();
            return;
        }
    if (backKeyLeaves) leave();
}

void GameScene::backWay(eng::Node* panel, const char* param, std::function<void()> action) {
    if (!action && panel)
        action = [panel] {
            // The control is looked up at each press, so it may be added after registration; a
            // disabled one does nothing.
            eng::Node* control = panel->find("Voltar");
            if (control && control->button && control->button->enabled && control->button->onClick)
                control->button->onClick(*control);
        };
    backWays_.push_back({panel, param, std::move(action)});
}

void GameScene::leave() { engine().load("Menu"); }

// --- coins ---------------------------------------------------------------------------------

void GameScene::setCoinColour(const eng::Color& c) {
    if (eng::Label* l = MoedasTxt ? MoedasTxt->findLabel() : nullptr) l->color = c;
}

int64_t GameScene::spendable() const { return gc().moedas; }

int64_t GameScene::shownCoins() const { return std::max<int64_t>(0, int64_t(gc().moedas) - labelLag_); }

eng::Routine GameScene::countCoins(int32_t amount, eng::Color colour, CoinToast when) {
    const std::string message = (amount < 0 ? "-" : "+") + std::to_string(std::abs(int64_t(amount))) + " Moedas";
    // The whole amount is the player's at once, saved in this frame's commit; what follows is
    // only the label catching up with it.
    const int64_t before = gc().moedas;
    gc().addCoins(amount);
    // The label follows what really moved, which the limits can make smaller than `amount`; the
    // toast still names `amount`. Paying 30 from 100 leaves 70 with a lag of -30, so the label
    // still shows 100 and steps down to 70.
    const int64_t moved = int64_t(gc().moedas) - before;
    progress::coinsEarned(engine(), int32_t(moved));
    // Added rather than assigned, so that overlapping counts each work off only their own share.
    labelLag_ += moved;
    const int64_t step = moved < 0 ? -1 : 1;
    if (when == CoinToast::AtStart) toast(message);
    for (int64_t left = moved; left != 0; left -= step) {
        setCoinColour(colour);
        co_await eng::wait(kCoinStep);
        labelLag_ -= step;
        if (MoedasTxt) MoedasTxt->setText(eng::text::grouped(shownCoins()));
    }
    if (when == CoinToast::AtEnd) {
        toast(message);
        co_await eng::wait(kCoinStep);
    }
    setCoinColour(eng::Color::white());
}

}  // namespace games
