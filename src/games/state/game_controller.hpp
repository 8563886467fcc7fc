#pragma once
// GameController: the one object that lives for the whole run. It carries what passes from the
// menu into a game and back (the coin balance, the quiz player's name, the level being played),
// owns the four audio sources and plays the fourteen sound cues. At start it restores the coins
// and the mute setting from the preference store, and registers how the saved keys merge when two
// copies of the game share the file. When the file changes under it (another copy earned or spent
// coins, or pressed the sound; a file read late), the balance and the sound follow.
#include <cstdint>
#include <string>

#include "engine/audio.hpp"
#include "engine/node.hpp"
#include "engine/prefs.hpp"

namespace games {

// Said once in the info toast when a save cannot be written (the game plays on from memory).
inline constexpr const char* kUnsavedMessage = "Não foi possível salvar; seu progresso está guardado até fechar o jogo";

class GameController : public eng::BehaviourOf<GameController> {
public:
    // Builds the controller's node (with its sources and clips) under `parent`.
    static GameController& create(eng::Node& parent);

    std::string nome;        // quiz player name, upper case
    std::string nomeDigitado;  // that name as the player typed it: the menu fills it in again
    int32_t moedas = 0;      // coin balance, never below 0 after this object's frame step
    int32_t idNivel = 0;     // zero-based level of the game in play
    // The game (by its menu number) whose level list the menu opens on when it next loads, -1: the
    // game choice. Set by a game's level-passed panel, taken by the menu.
    int listaDeNiveis = -1;

    eng::AudioSource* Music = nullptr;
    eng::AudioSource* Effect1 = nullptr;
    eng::AudioSource* Effect2 = nullptr;
    eng::AudioSource* Effect3 = nullptr;
    eng::AudioClip tap{"Tap"}, erase{"Erase"}, correct{"Correct"}, error{"Error"}, pass{"Pass"},
        coins{"Coins"}, failHelp{"Help"}, lose{"Lose"}, gameOver{"GameOver"}, timeOut{"Time"}, win{"Win"},
        stopped{"Stop"}, remove{"Remove"}, click{"Click"}, music{"Music"};

    GameController() = default;
    GameController(const GameController& o);
    ~GameController() override;

    void start() override;
    void update(float dt) override;

    // The sound cues: each sets its clip on its source and plays it from the start.
    void Tap() { play(Effect1, tap); }
    void Error() { play(Effect1, error); }
    void Remove() { play(Effect1, remove); }
    void Time() { play(Effect1, timeOut); }
    void Click() { play(Effect1, click); }
    void Correct() { play(Effect2, correct); }
    void Pass() { play(Effect2, pass); }
    void Help() { play(Effect2, failHelp); }
    void Erase() { play(Effect2, erase); }
    void Win() { play(Effect2, win); }
    void Lose() { play(Effect2, lose); }
    void GameOver() { play(Effect2, gameOver); }
    void Stop() { play(Effect2, stopped); }
    void Coins() { play(Effect3, coins); }

    // Changes the balance by `amount` at once, kept within 0 and the 32-bit maximum, and saves it
    // under "Moedas" in this frame's commit (a stand-in controller, never started, saves nothing).
    void addCoins(int64_t amount);

    // Applies the mute state to Music, Effect1, Effect2 and Effect3, in that order.
    void setMuteAll(bool mute);
    bool muted() const { return Music && Music->mute(); }

    std::string describe() const override;

private:
    void play(eng::AudioSource* s, const eng::AudioClip& c);
    void makeSources();
    void changed(eng::Prefs& prefs, const std::map<std::string, eng::PrefChange>& before);
    bool saves_ = false;
    bool saidUnsaved_ = false;      // started: the run's own controller, whose balance is saved
    eng::PrefsListener changed_;
    eng::AudioSource sources_[4]{{nullptr, 0, true}, {nullptr, 1}, {nullptr, 2}, {nullptr, 3}};
};

}  // namespace games
