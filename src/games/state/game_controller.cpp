/*
 * Keeps the coin balance and drives four audio sources from one persistent node. create makes the
 * sources at once, so cues can play before start has run; start then reads coins and mute state,
 * subscribes to reloads and begins the music.
 */
#include "game_controller.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/engine.hpp"

namespace games {

GameController& GameController::create(eng::Node& parent) {
    eng::Node& n = parent.add("GameController");
    n.size = {0, 0};
    auto& gc = n.addBehaviour<GameController>();
    gc.makeSources();
    return gc;
}

// Only the plain state is copied. Copied source pointers would aim into the other object's
// sources_, so they stay null and start makes new ones.
GameController::GameController(const GameController& o)
    : eng::BehaviourOf<GameController>(o), nome(o.nome), nomeDigitado(o.nomeDigitado), moedas(o.moedas), idNivel(o.idNivel) {}

GameController::~GameController() = default;

void GameController::makeSources() {
    eng::Audio* audio = &engine().audio();
    sources_[0] = eng::AudioSource(audio, 0, true);
    for (int i = 1; i < 4; ++i) sources_[i] = eng::AudioSource(audio, i);
    Music = &sources_[0];
    Effect1 = &sources_[1];
    Effect2 = &sources_[2];
    Effect3 = &sources_[3];
}

void GameController::start() {
    engine().makePersistent(node());
    if (!Music) makeSources();
    eng::Prefs& prefs = engine().prefs();
    moedas = coinsRead_ = prefs.getInt("Moedas");
    setMuteAll(prefs.getInt("Mudo") != 0);
    prefs.onReload(reload_, [this](eng::Prefs& p, const std::map<std::string, eng::PrefValue>& stored) {
        reloaded(p, stored);
    });
    // The music plays as set up here; the game only mutes and unmutes it.
    Music->clip = &music;
    Music->loop = true;
    Music->playBackground();
}

void GameController::reloaded(eng::Prefs& prefs, const std::map<std::string, eng::PrefValue>& stored) {
    auto& pending = prefs.unsettled();
    auto it = stored.find("Moedas");
    const int32_t* held = it == stored.end() ? nullptr : std::get_if<int32_t>(&it->second);
    // A missing balance, or one of another type, counts as 0.
    const int64_t inFile = held ? *held : 0;
    // Adds the change since the last read: with 100 in the file, 0 read at start and 30 now held,
    // the result is 130. The 64-bit sum cannot overflow before it is clamped.
    const int64_t sum = inFile + (int64_t(moedas) - coinsRead_);
    moedas = coinsRead_ = int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX));
    // The pending balance is dropped because its change is already part of the sum.
    pending.erase("Moedas");
    prefs.set("Moedas", moedas);   // writes nothing when the file holds this balance
    // The menu writes the mute setting only when the player presses it.
    if (auto m = pending.find("Mudo"); m != pending.end()) {
        prefs.apply("Mudo", m->second);
        pending.erase(m);
    }
    setMuteAll(prefs.getInt("Mudo") != 0);
}

void GameController::update(float) {
    if (moedas <= 0) moedas = 0;
}

void GameController::setMuteAll(bool mute) {
    for (eng::AudioSource* s : {Music, Effect1, Effect2, Effect3})
        if (s) s->setMute(mute);
}

void GameController::play(eng::AudioSource* s, const eng::AudioClip& c) {
    if (!s) return;
    // The source is given the clip's address, so the clip has to outlive its use; the cues pass
    // members of this object.
    s->clip = &c;
    s->play();
}

std::string GameController::describe() const {
    return "moedas=" + std::to_string(moedas) + " idNivel=" + std::to_string(idNivel);
}

}  // namespace games
