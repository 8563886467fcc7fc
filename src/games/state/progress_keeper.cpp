/*
 * Keeps the current day, the day's challenge and the sound sources in step with the clock and the
 * store. readDay() sets the day and books its own next call for midnight; challenge() draws once
 * for that day and keeps the answer. Changes in the store only raise a flag, which the next
 * update() turns into mute settings. The record is not cached: record() wraps the engine's store
 * anew at each call.
 */
#include "progress_keeper.hpp"

#include "engine/engine.hpp"
#include "games/state/game_controller.hpp"

namespace games {

using namespace progress;

ProgressKeeper& ProgressKeeper::create(eng::Engine& engine, Setup setup) {
    eng::Node& n = engine.persistentRoot().add("ProgressKeeper");
    n.size = {0, 0};
    auto& keeper = n.addBehaviour<ProgressKeeper>();
    if (!setup.calendar) setup.calendar = std::make_shared<LocalCalendar>();
    keeper.setup_ = std::move(setup);
    return keeper;
}

// The timer count, the drawn challenge and the listener are left out, so a copy draws for itself
// and registers its own listener in start().
ProgressKeeper::ProgressKeeper(const ProgressKeeper& o)
    : eng::BehaviourOf<ProgressKeeper>(o), playing(o.playing), setup_(o.setup_), today_(o.today_) {}

void ProgressKeeper::start() {
    // readDay() uses the calendar without a null check, so a keeper not made through create() gets
    // one here.
    if (!setup_.calendar) setup_.calendar = std::make_shared<LocalCalendar>();
    readDay();
    // Another copy wrote, or the file was read late: the sound settings may have changed.
    engine().prefs().onChange(reload_, [this](eng::Prefs&, const std::map<std::string, eng::PrefChange>&) {
        soundDue_ = true;
    });
}

void ProgressKeeper::update(float) {
    // After every start of the frame (the controller applies the old single switch at its own).
    if (!soundDue_) return;
    soundDue_ = false;
    if (GameController* gc = engine().find<GameController>()) applySound(*gc, record());
}

void ProgressKeeper::applySound(GameController& gc, const Progress& record) {
    if (gc.Music) gc.Music->setMute(record.musicOff());
    const bool effects = record.effectsOff();
    for (eng::AudioSource* s : {gc.Effect1, gc.Effect2, gc.Effect3})
        if (s) s->setMute(effects);
}

Progress ProgressKeeper::record() const { return Progress(engine().prefs()); }

// An empty drawnFor_ means not drawn yet. A draw that found no game is remembered too.
std::optional<Challenge> ProgressKeeper::challenge() const {
    // Drawn once a day: levels opened later that day (the challenge itself opens the next one)
    // leave it where it was.
    if (drawnFor_ == today_) return drawn_;
    Progress r = record();
    drawn_ = challengeOf(today_, setup_.levelCounts, setup_.playable,
                         [&r](GameId g, int level) { return r.levelOpen(g, level); });
    drawnFor_ = today_;
    return drawn_;
}

// The old draw may stay in drawn_, since challenge() checks drawnFor_ before using it.
void ProgressKeeper::forgetChallenge() { drawnFor_.reset(); }

// Returns the challenge with the day it was started on: begun on day 100 and finished on day 101,
// it still carries day 100.
std::optional<Challenge> ProgressKeeper::completedBy(GameId game, int level) const {
    if (playing && playing->game == game && playing->level == level) return playing;
    return std::nullopt;
}

void ProgressKeeper::setCalendar(std::shared_ptr<Calendar> calendar) {
    if (!calendar) return;
    setup_.calendar = std::move(calendar);
    readDay();
}

void ProgressKeeper::readDay() {
    today_ = setup_.calendar->today();
    // Each read outdates the calls booked before it. If setCalendar() makes read 2 while read 1 is
    // waiting, the first call finds 1 against 2 and does nothing, so a single chain of midnight
    // calls goes on.
    const int call = ++midnight_;
    invoke([this, call] {
        if (call == midnight_) readDay();
    }, setup_.calendar->secondsToMidnight());
}

std::string ProgressKeeper::describe() const {
    return "dia=" + dayText(today_) + " sequencia=" + std::to_string(streakShown());
}

const std::vector<std::string>& ProgressKeeper::stateFields() {
    static const std::vector<std::string> fields = {"dia", "desafio", "desafioFeito", "sequencia"};
    return fields;
}

std::optional<std::string> ProgressKeeper::stateField(const std::string& field) const {
    if (field == "dia") return dayText(today_);
    if (field == "desafio") {
        // Asking for this field draws the challenge if the day has none yet, which fixes it for
        // the day.
        std::optional<Challenge> c = challenge();
        return c ? std::string(sceneOf(c->game)) + " " + std::to_string(c->level) : std::string("-");
    }
    if (field == "desafioFeito") return challengeDone() ? "true" : "false";
    if (field == "sequencia") return std::to_string(streakShown());
    return std::nullopt;
}

}  // namespace games
