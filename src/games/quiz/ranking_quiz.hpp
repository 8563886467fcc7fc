#pragma once
// RankingQuiz: the top five quiz prizes with their players' names, best first, kept in memory and
// mirrored in the store under "NomeRank" + i and "ScoreRank" + i. One holder lives in each scene
// that uses it (the menu and the quiz) and loads the table when it starts.
//
// Two copies of the game that play quiz rounds on one saves file keep every entry either entered:
// the store merges the ten keys as one table (mergeRanking), and a live holder takes the merged
// table in when the store says the keys changed. A file read late is merged the same way.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/prefs.hpp"

namespace games::quiz {

// The longest player name, in characters: what the menu's name field takes.
constexpr std::size_t kNameLength = 20;

struct rank {
    std::string nome;
    float score = 0;   // 0 marks an empty entry
};

// True for the ten keys of the table ("NomeRank" + i and "ScoreRank" + i, i from 0 to 4).
bool isRankingKey(const std::string& key);
// The table's ten keys as a copy writes them over what the file holds now: this copy's table, with
// the entries another copy entered since this copy last read the file added and those it dropped
// taken out; the best five, best first, as Organize leaves them. A copy that reset the table keeps
// no entry it had seen.
eng::PrefValues mergeRanking(const eng::MergeCase& c);
// The entries of a table as the store holds it (an entry whose "ScoreRank" + i exists), in order.
std::vector<rank> rankingEntries(const eng::PrefValues& keys);

class RankingQuiz : public eng::BehaviourOf<RankingQuiz> {
public:
    std::array<rank, 5> Ranking{};

    // Loads the entries whose "ScoreRank" + i exists (a prize that is not a number of 0 or more
    // counts as an empty entry; a name longer than kNameLength is cut, control characters in it are
    // taken out), then organizes.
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
    eng::PrefsListener changed_;
};

}  // namespace games::quiz
