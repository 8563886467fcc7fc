#pragma once
// RankingQuiz: the top five quiz prizes with their players' names, best first, kept in memory and
// mirrored in the store under "NomeRank" + i and "ScoreRank" + i. One holder lives in each scene
// that uses it (the menu and the quiz) and loads the table when it starts.
//
// When the store could not read its file at start and reads it later, the entries the file holds
// and those entered meanwhile are merged into one table (the best five of both): by the live
// holder at that moment, or by the next one to start.
#include <array>
#include <cstddef>
#include <string>

#include "engine/node.hpp"
#include "engine/prefs.hpp"

namespace games::quiz {

// The longest player name, in characters: what the menu's name field takes.
constexpr std::size_t kNameLength = 20;

struct rank {
    std::string nome;
    float score = 0;   // 0 marks an empty entry
};

class RankingQuiz : public eng::BehaviourOf<RankingQuiz> {
public:
    std::array<rank, 5> Ranking{};

    // Loads the entries whose "ScoreRank" + i exists (a prize that is not a number of 0 or more
    // counts as an empty entry; a name longer than kNameLength is cut), then organizes.
    void start() override;
    // Sorts ascending by score (stable), reverses, and writes all five entries to the store.
    void Organize();
    // Offers a round's prize: it enters when strictly above the fifth score. True when it entered.
    bool offer(const std::string& nome, float premio);
    // Deletes the ten keys and empties the table.
    void reset();
    bool empty() const;

private:
    void load();
    // Adds the entries played while the store's file was out of reach (taken out of `unsettled`).
    void mergePlayed();
    eng::PrefsListener reload_;
};

}  // namespace games::quiz
