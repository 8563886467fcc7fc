#include "game_controller.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/engine.hpp"
#include "games/common/ui.hpp"
#include "games/state/saved_state.hpp"

namespace games {

namespace {

// The message that a save failed is longer than the toasts' one line: while it shows, the toast is
// taller and its text smaller, and once it has gone the toast is given back its own size. Lives on a
// node of the scene, so it goes with the scene (and with the toast).
class LongToast : public eng::BehaviourOf<LongToast> {
public:
    eng::Node* toast = nullptr;
    eng::Vec2 size;
    float textSize = 32;
    bool seen = false;
    void update(float) override {
        if (!toast) return;
        if (toast->shown) {
            seen = true;
            return;
        }
        if (!seen) return;
        toast->size = size;
        if (eng::Node* box = toast->child(0); box && box->label) box->label->size = textSize;
        toast = nullptr;
    }
};

void showLong(eng::Engine& engine, eng::Node& info, const std::string& message) {
    auto& keep = engine.sceneRoot().add("LongToast").addBehaviour<LongToast>();
    keep.toast = &info;
    keep.size = info.size;
    eng::Node* box = info.child(0);
    if (box && box->label) {
        keep.textSize = box->label->size;
        box->label->size = std::min(box->label->size, 26.f);
    }
    info.size.y = std::max(info.size.y, 124.f);
    ui::showToast(info, message);
}

}  // namespace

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
    registerSavedMerges(prefs);
    saves_ = true;
    moedas = prefs.getInt("Moedas");
    if (moedas < 0) {
        engine().log().write("saves: \"Moedas\" holds " + std::to_string(moedas) + "; the balance starts at 0");
        moedas = 0;
    }
    setMuteAll(prefs.getInt("Mudo") != 0);
    prefs.onChange(changed_, [this](eng::Prefs& p, const std::map<std::string, eng::PrefChange>& before) {
        changed(p, before);
    });
    // The music plays as set up here; the game only mutes and unmutes it.
    Music->clip = &music;
    Music->loop = true;
    Music->playBackground();
}

void GameController::changed(eng::Prefs& prefs, const std::map<std::string, eng::PrefChange>& before) {
    if (auto c = before.find("Moedas"); c != before.end()) {
        // What the other copy earned or spent (or, for a file read late, what it held).
        const int32_t* was = c->second ? std::get_if<int32_t>(&*c->second) : nullptr;
        const int64_t delta = int64_t(prefs.getInt("Moedas")) - (was ? *was : 0);
        moedas = int32_t(std::clamp<int64_t>(int64_t(moedas) + delta, 0, INT32_MAX));
    }
    if (before.count("Mudo")) setMuteAll(prefs.getInt("Mudo") != 0);
}

void GameController::addCoins(int64_t amount) {
    moedas = int32_t(std::clamp<int64_t>(int64_t(moedas) + amount, 0, INT32_MAX));
    if (saves_) engine().prefs().set("Moedas", moedas);
}

void GameController::update(float) {
    if (moedas <= 0) moedas = 0;
    // A save that did not get through is said once, in the info toast of the scene on show.
    if (!saidUnsaved_ && saves_ && engine().prefs().writeFailed()) {
        if (eng::Node* info = engine().sceneRoot().findDeep("info")) {
            showLong(engine(), *info, kUnsavedMessage);
            saidUnsaved_ = true;
            engine().log().write("saves: told the player that the progress is kept only until the game closes");
        }
    }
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
