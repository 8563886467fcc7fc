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

int32_t saturated(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}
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
    if (MoedasTxt) MoedasTxt->setText(eng::text::grouped(gc().moedas));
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
            eng::Node* control = panel->find("Voltar");
            if (control && control->button && control->button->enabled && control->button->onClick)
                control->button->onClick(*control);
        };
    backWays_.push_back({panel, param, std::move(action)});
}

void GameScene::leave() {
    settleCoins();
    if (coinGame && !standIn_) engine().prefs().set("Moedas", gc().moedas);
    engine().load("Menu");
}

// --- coins ------------------------------------------------------------------------------------

void GameScene::settleCoins() {
    for (const auto& [id, owed] : owed_) gc().moedas = saturated(int64_t(gc().moedas) + owed);
    owed_.clear();  // the counts find themselves settled at their next step and end there
}

void GameScene::setCoinColour(const eng::Color& c) {
    if (eng::Label* l = MoedasTxt ? MoedasTxt->findLabel() : nullptr) l->color = c;
}

int64_t GameScene::spendable() const {
    int64_t left = gc().moedas;
    for (const auto& [id, owed] : owed_) left += std::min<int64_t>(owed, 0);
    return left;
}

eng::Routine GameScene::countCoins(int32_t amount, eng::Color colour, CoinToast when) {
    const std::string message = (amount < 0 ? "-" : "+") + std::to_string(std::abs(int64_t(amount))) + " Moedas";
    const int id = nextCount_++;
    owed_[id] = amount;
    progress::coinsEarned(engine(), amount);
    const int64_t step = amount < 0 ? -1 : 1;
    const int64_t start = gc().moedas;
    const int64_t target = start + amount;
    if (when == CoinToast::AtStart) toast(message);
    for (int64_t counter = start; counter != target; counter += step) {
        setCoinColour(colour);
        co_await eng::wait(kCoinStep);
        auto it = owed_.find(id);
        if (it == owed_.end()) co_return;  // settled when the player left
        gc().moedas = saturated(int64_t(gc().moedas) + step);
        it->second -= step;
    }
    owed_.erase(id);
    if (when == CoinToast::AtEnd) {
        toast(message);
        co_await eng::wait(kCoinStep);
    }
    setCoinColour(eng::Color::white());
}

}  // namespace games
