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

ProgressKeeper::ProgressKeeper(const ProgressKeeper& o)
    : eng::BehaviourOf<ProgressKeeper>(o), playing(o.playing), setup_(o.setup_), today_(o.today_) {}

void ProgressKeeper::start() {
    if (!setup_.calendar) setup_.calendar = std::make_shared<LocalCalendar>();
    readDay();
    // A store read late: what this run recorded meanwhile joins what the file holds, by each
    // key's rule (this run read nothing before, so all it holds is what it added).
    engine().prefs().onReload(reload_, [this](eng::Prefs& prefs, const std::map<std::string, eng::PrefValue>& stored) {
        auto& pending = prefs.unsettled();
        auto stored32 = [&](const std::string& k) -> std::optional<int32_t> {
            auto it = stored.find(k);
            if (it == stored.end()) return std::nullopt;
            const int32_t* v = std::get_if<int32_t>(&it->second);
            return v ? std::optional<int32_t>(*v) : std::nullopt;
        };
        auto mine32 = [&](const std::string& k) -> std::optional<int32_t> {
            auto it = pending.find(k);
            if (it == pending.end() || !it->second) return std::nullopt;
            const int32_t* v = std::get_if<int32_t>(&*it->second);
            return v ? std::optional<int32_t>(*v) : std::nullopt;
        };
        // The streak is a pair: the later day wins as a whole.
        if (pending.count(key::streak) || pending.count(key::streakDay)) {
            Streak mine{mine32(key::streakDay), mine32(key::streak).value_or(0)};
            Streak theirs{stored32(key::streakDay), stored32(key::streak).value_or(0)};
            Streak s = mergeStreak(mine, theirs);
            if (s.day) {
                prefs.set(key::streakDay, *s.day);
                prefs.set(key::streak, s.count);
                if (s.count > prefs.getInt(key::bestStreak)) pending[key::bestStreak] = eng::PrefValue(s.count);
            }
            pending.erase(key::streak);
            pending.erase(key::streakDay);
        }
        for (auto it = pending.begin(); it != pending.end();) {
            std::optional<Merge> rule = mergeRule(it->first);
            if (!rule || !it->second) {
                ++it;
                continue;
            }
            prefs.set(it->first, mergeValue(*rule, std::nullopt, mine32(it->first), stored32(it->first)));
            it = pending.erase(it);
        }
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

void ProgressKeeper::forgetChallenge() { drawnFor_.reset(); }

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
        std::optional<Challenge> c = challenge();
        return c ? std::string(sceneOf(c->game)) + " " + std::to_string(c->level) : std::string("-");
    }
    if (field == "desafioFeito") return challengeDone() ? "true" : "false";
    if (field == "sequencia") return std::to_string(streakShown());
    return std::nullopt;
}

}  // namespace games
