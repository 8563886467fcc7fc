/*
 * Reads the quiz's question bank, checks it and sums it up in figures. loadQuizContent reads a
 * record's fields first and then hands them to checkQuestion, which skips a field that failed to
 * read, so one fault is not reported twice. Problems gather in a list while the bank is still
 * filled, and ok is set at the end, only if that list is empty. The figures come from a separate
 * pass over a bank: quizFigures counts tiers and cited books, and quizFiguresText words the
 * counts.
 */
#include "quiz_content.hpp"

#include <algorithm>
#include <set>

#include "engine/text.hpp"

namespace games::quiz {

namespace {

// Compared as a player reads them: blanks around the text and letter case do not make two
// alternatives different.
std::string comparable(const std::string& s) { return eng::text::upper(eng::text::trim(s)); }

// The slots of present are positional: alternative i is found at i + 1, so a new field must be
// added here and in the reading order of loadQuizContent together.
void checkQuestion(ContentErrors& errors, const listQuestions& q, const std::string& rec,
                   const std::vector<bool>& present) {
    // present: pergunta, respA, respB, respC, respD, correta (read without error)
    if (present[0] && eng::text::trim(q.pergunta).empty()) errors.add(rec, "pergunta", "must not be empty");
    const std::string* resp[4] = {&q.respA, &q.respB, &q.respC, &q.respD};
    const char* nomes[4] = {"respA", "respB", "respC", "respD"};
    for (int i = 0; i < 4; ++i) {
        if (!present[std::size_t(i) + 1]) continue;
        if (eng::text::trim(*resp[i]).empty()) {
            errors.add(rec, nomes[i], "must not be empty");
            continue;
        }
        // Looks only at earlier alternatives and stops at the first match, so a pair is reported
        // once, on the later field: with A, B and C all equal, respB and respC each name respA.
        for (int j = 0; j < i; ++j) {
            if (!present[std::size_t(j) + 1] || eng::text::trim(*resp[j]).empty()) continue;
            if (comparable(*resp[i]) == comparable(*resp[j])) {
                errors.add(rec, nomes[i], std::string("is the same alternative as ") + nomes[j]);
                break;
            }
        }
    }
    if (present[5] && q.correta != "A" && q.correta != "B" && q.correta != "C" && q.correta != "D")
        errors.add(rec, "correta", "must be \"A\", \"B\", \"C\" or \"D\"; found \"" + q.correta + "\"");
}

}  // namespace

QuizContent loadQuizContent(const std::string& dir, const eng::AssetReader& assets) {
    QuizContent c;
    std::size_t withTier = 0;
    std::vector<std::string> withoutTier;
    c.errors = readContentFile(dir, "quiz.json", assets, [&](ContentErrors& errors, const nlohmann::json& root) {
        const nlohmann::json* list =
            errors.records(root, "question", nullptr, "must be an object", [&](const nlohmann::json* item, const std::string& rec) {
                // A null item still adds an empty question to the bank below, which keeps one
                // entry for each record handed over.
                listQuestions q;
                if (item) {
                    std::vector<bool> present;
                    // A field counts as read when the error list did not grow during the call. The
                    // order of the calls fixes the slots of present.
                    auto read = [&](const char* key) {
                        std::size_t before = errors.size();
                        std::string v = errors.str(*item, key, rec);
                        present.push_back(errors.size() == before);
                        return v;
                    };
                    q.pergunta = read("pergunta");
                    q.respA = read("respA");
                    q.respB = read("respB");
                    q.respC = read("respC");
                    q.respD = read("respD");
                    q.correta = read("correta");
                    q.reff = errors.str(*item, "reff", rec);  // may be empty: the game shows "-"
                    if (item->contains("nivel")) {
                        const nlohmann::json& v = (*item)["nivel"];
                        // The type is tested first because get() throws on a string, and the range
                        // is tested before the value is narrowed to int. 2.0 is refused, being no
                        // integer.
                        if (v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 3)
                            q.nivel = int(v.get<int>());
                        else
                            errors.add(rec, "nivel", "must be 1, 2 or 3; found " + v.dump());
                        // A wrong tier counts too: the record has the field, so it is not reported
                        // as missing as well.
                        ++withTier;
                    } else {
                        withoutTier.push_back(rec);
                    }
                    checkQuestion(errors, q, rec, present);
                }
                c.bank.question.push_back(std::move(q));
            });
        // Tiers are all or nothing: a question left out would never come up on its rungs.
        if (withTier > 0)
            for (const std::string& rec : withoutTier)
                errors.add(rec, "nivel", "missing; once one question has a tier every question needs one");
        if (list && list->size() < kMinPerguntas)
            errors.add("", "question",
                       "has " + std::to_string(list->size()) + (list->size() == 1 ? " question" : " questions") +
                           "; a round needs at least " + std::to_string(kMinPerguntas) + " (15 rungs and 3 skips)");
    });
    c.ok = c.errors.empty();
    return c;
}

std::string bookOf(const std::string& reff) {
    // Searching from the end keeps a leading number in the name: in "1 Samuel 17:49" the blank
    // before 17 is met first and leaves "1 Samuel".
    std::string r = eng::text::trim(reff);
    // The book is what comes before the last blank that is followed by the chapter's digit.
    for (std::size_t i = r.size(); i-- > 1;)
        if (r[i - 1] == ' ' && r[i] >= '0' && r[i] <= '9') return eng::text::trim(r.substr(0, i - 1));
    return r;
}

QuizFigures quizFigures(const LevelQuiz& bank) {
    QuizFigures f;
    f.questions = bank.question.size();
    std::set<std::string> books;
    for (const listQuestions& q : bank.question) {
        ++f.perTier[std::size_t(std::clamp(q.nivel, 0, 3))];
        // "Gênesis 1:1; Êxodo 3:14" cites two books.
        std::size_t from = 0;
        // The last piece ends at the text's size, so from becomes size + 1 and the loop stops. An
        // empty reference gives one empty piece, which the test below drops.
        while (from <= q.reff.size()) {
            std::size_t to = std::min(q.reff.find(';', from), q.reff.size());
            std::string b = bookOf(q.reff.substr(from, to - from));
            // A piece of digits alone, such as the "3" in "Gênesis 1:1; 3", names no book.
            if (std::any_of(b.begin(), b.end(), [](char c) { return c < '0' || c > '9'; }) && !b.empty())
                books.insert(eng::text::upper(b));
            from = to + 1;
        }
    }
    f.books = books.size();
    return f;
}

std::string quizFiguresText(const QuizFigures& f) {
    std::string s = "quiz.json: " + std::to_string(f.questions) + (f.questions == 1 ? " question" : " questions");
    if (f.perTier[0] == f.questions) {
        s += " without tiers";
    } else {
        s += " (";
        for (int t = 1; t <= 3; ++t)
            s += (t > 1 ? ", tier " : "tier ") + std::to_string(t) + ": " + std::to_string(f.perTier[std::size_t(t)]);
        s += ")";
    }
    return s + ", " + std::to_string(f.books) + (f.books == 1 ? " book cited" : " books cited");
}

}  // namespace games::quiz
