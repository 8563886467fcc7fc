#pragma once
// ProgressKeeper: the object that lives for the whole run beside the game-state controller and
// holds what the player's record needs at run time: the calendar (read once at start and again at
// each midnight), the day's challenge, the challenge being played from the menu's card, whether
// this run shows the first-run welcome and guides, and the sound settings applied to the
// controller's sources. The record itself is the plain model in progress.hpp over the store.
#include <memory>
#include <optional>
#include <string>

#include "engine/node.hpp"
#include "engine/prefs.hpp"
#include "games/common/game_id.hpp"
#include "games/state/progress.hpp"

namespace eng { class Engine; }

namespace games {

class GameController;

class ProgressKeeper : public eng::BehaviourOf<ProgressKeeper> {
public:
    // What the run's challenge is drawn from.
    struct Setup {
        PerGame<int> levelCounts{{1, 1, 1, 1, 1}};
        PerGame<bool> playable{{true, true, true, true, true}};
        std::shared_ptr<progress::Calendar> calendar;   // null: the device's local date
        bool firstRun = true;   // show the welcome and the how-to-play guides when they are due
    };
    // Made once per run, among the objects that survive scene changes.
    static ProgressKeeper& create(eng::Engine& engine, Setup setup);

    ProgressKeeper() = default;
    ProgressKeeper(const ProgressKeeper& o);

    void start() override;
    void update(float dt) override;
    std::string describe() const override;

    progress::Progress record() const;
    // The day as last read (at start or at midnight).
    progress::Day today() const { return today_; }
    // The challenge of today, for the player's open levels (drawn once a day).
    std::optional<progress::Challenge> challenge() const;
    // Draws it again (the levels were erased).
    void forgetChallenge();
    bool challengeDone() const { return record().challengeDone(today_); }
    int streakShown() const { return record().shownStreak(today_); }
    const Setup& setup() const { return setup_; }
    bool firstRun() const { return setup_.firstRun; }

    // The challenge the player started from the menu's card; it stays the day's even when
    // midnight passes while it is played.
    std::optional<progress::Challenge> playing;
    // The challenge that `game`'s finished `level` completes, if any: the one started from the
    // menu's card (the same level played from the level list pays no bonus).
    std::optional<progress::Challenge> completedBy(GameId game, int level) const;

    // A new calendar (a script's `date`): read at once, as at midnight.
    void setCalendar(std::shared_ptr<progress::Calendar> calendar);
    // Reads the date again and waits for the next midnight.
    void readDay();

    // The sound settings on the controller's sources: music and effects apart.
    static void applySound(GameController& gc, const progress::Progress& record);

    // The `state` fields of the script contract this object answers ("dia", "desafio",
    // "desafioFeito", "sequencia"), or nothing for another name.
    std::optional<std::string> stateField(const std::string& field) const;
    static const std::vector<std::string>& stateFields();

private:
    Setup setup_;
    progress::Day today_ = 0;
    int midnight_ = 0;          // bumped at each read, so only the latest midnight call counts
    bool soundDue_ = true;      // apply the sound settings on the next frame
    mutable std::optional<progress::Day> drawnFor_;
    mutable std::optional<progress::Challenge> drawn_;
    eng::PrefsListener reload_;
};

}  // namespace games
