/*
 * Loads a content folder and reports on it: the problems and their count, or, when there are none,
 * a tally for each game and the quiz figures.
 */
#include <ostream>

#include "cli.hpp"
#include "games/registry.hpp"

namespace app {

int checkContent(const std::string& dir, std::ostream& out, const eng::AssetReader& assets) {
    games::Content c = games::loadContent(dir, assets);
    auto errors = c.errors();
    for (const auto& e : errors) out << e.message() << "\n";
    // The messages are already out, so a failed check ends with the count and shows no tallies.
    if (!errors.empty()) {
        out << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in " << dir << "\n";
        return 1;
    }
    out << "content OK in " << dir << ": " << c.quiz.bank.question.size() << " quiz questions, "
        << c.crossword.niveis.size() << " crossword levels, " << c.wordsearch.niveis.size() << " word-search levels, "
        << c.verse.Niveis.size() << " verse levels, " << c.columns.niveis.size() << " letter-columns levels\n";
    out << games::quiz::quizFiguresText(games::quiz::quizFigures(c.quiz.bank)) << "\n";
    return 0;
}

}  // namespace app
