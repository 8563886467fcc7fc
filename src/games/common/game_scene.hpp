#pragma once
// GameScene: what the controller of every game's scene shares, done once. It looks the game-state
// controller up when the scene starts and keeps it (a missing one is logged once and a stand-in
// with no sound and nothing saved takes its place, so no game needs to check for it); it holds the
// parts every game scene has under the names the games use (`info`, `MoedasTxt`, `NivelTxt`,
// `Confets`) and does the chores around them: the info toast, panels and effects, the way back to
// the menu, clearing the confetti a while after it was shown, and the frame's level caption, coin
// label and coin save.
//
// Coins move through one count, whatever the game: `countCoins` changes the balance by the whole
// amount at once (kept within 0 and the 32-bit maximum) and saves it in that frame's commit; the
// coin label then counts towards it one coin every 0.05 s, as a picture only. So leaving, or a kill,
// during a count never loses or half-pays anything, and a price is checked against the balance.
//
// A game's controller derives from eng::BehaviourOf<Game, GameScene> and calls GameScene::start()
// and GameScene::update() from its own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/state/game_controller.hpp"

namespace games {

class GameScene : public eng::Behaviour {
public:
    // --- parts of the scene, set by its layout (any may be absent) ---
    eng::Node* info = nullptr;        // the info toast: trigger "Info", its first child holds the message
    eng::Node* MoedasTxt = nullptr;   // the coin balance, grouped
    eng::Node* NivelTxt = nullptr;    // "Nível " and the level number
    eng::Node* Confets = nullptr;     // the confetti

    GameScene() = default;
    // A copy (of a template) shares nothing with the original: it looks the game state up itself.
    GameScene(const GameScene& other);
    GameScene& operator=(const GameScene&) = delete;
    ~GameScene() override;

    // Looks up the game-state controller.
    void start() override;
    // The frame's chores: the back key (in a game that listens to it), the level caption, and in
    // a coin game the coin label and the balance saved under "Moedas".
    void update(float dt) override;

    // The game-state controller, or the stand-in when the run has none.
    GameController& gc() const;

    // The info toast shows `message` (after the cue, when one is given).
    void toast(const std::string& message, void (GameController::*cue)() = nullptr);
    // Sets a panel's bool parameter ("Open", "Win").
    static void setPanel(eng::Node* panel, const char* param, bool open);
    // Fires an effect's trigger.
    static void fire(eng::Node* effect, const char* trigger = "On");

    // Shows the confetti. A clear asked for before this is dropped.
    void showConfets();
    // Hides the confetti.
    void ClearConfets();
    // Hides the confetti `seconds` from now, unless it is shown again or another clear is asked
    // for in the meantime: the latest request wins.
    void clearConfetsIn(double seconds);

    // Back to the menu: the Tap cue, then leave().
    void Voltar();
    // The device's back key (Escape on a desktop), run when it is pressed: the topmost open panel
    // given a way back takes it; with none, a game that leaves on the back key leaves.
    void back();
    // Gives a panel its way back: while its bool `param` is set, the back key runs `action` (the
    // panel's close), or without one presses the panel's own control "Voltar" (its way to the
    // menu). Panels given later lie above those given before.
    void backWay(eng::Node* panel, const char* param, std::function<void()> action = {});
    // Loads "Menu" (the coins of any count are the player's already).
    void leave();

    // --- coins ---
    enum class CoinToast { AtStart, AtEnd };
    // Moves the balance by `amount` (negative: a payment) at once, within its limits (0 and the
    // 32-bit maximum), saved in this frame's commit. The coin label then counts one coin every
    // 0.05 s towards the new balance, taking `colour` while it counts and white at the end. The
    // toast "+N Moedas" or "-N Moedas" shows at the start, or at the end, followed by 0.05 s more of
    // the colour.
    eng::Routine countCoins(int32_t amount, eng::Color colour, CoinToast when = CoinToast::AtStart);
    // The coins a price may take: the balance.
    int64_t spendable() const;
    // What the coin label shows: the balance, less what running counts have still to show.
    int64_t shownCoins() const;

protected:
    // Set by a game that pays and charges coins: its frame shows the label and saves "Moedas".
    bool coinGame = false;
    // Set by a game that leaves for the menu on the device's back key.
    bool backKeyLeaves = false;

private:
    void setCoinColour(const eng::Color& c);
    void lookUp() const;

    mutable GameController* gc_ = nullptr;
    mutable std::unique_ptr<GameController> standIn_;
    struct BackWay {
        eng::Node* panel;
        std::string param;
        std::function<void()> action;
    };
    std::vector<BackWay> backWays_;
    int64_t labelLag_ = 0;          // coins paid that the label's counts have still to show (signed)
    int confetsRequest_ = 0;        // bumped by every show and every clear request
};

}  // namespace games
