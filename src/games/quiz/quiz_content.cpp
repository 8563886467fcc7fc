/*
 * Loads the question bank from quiz.json and gathers the problems found instead of stopping at the
 * first. loadQuizContent turns each record into a listQuestions, passes it to checkQuestion with
 * flags telling which fields were read without error, and stores it even when it is faulty. The
 * bank is therefore fit for play only when ok is set.
 */
#include "quiz_content.hpp"

#include "engine/text.hpp"

namespace games::quiz {

namespace {

// Compared as a player reads them: blanks around the text and letter case do not make two
// alternatives different.
std::string comparable(const std::string& s) { return eng::text::upper(eng::text::trim(s)); }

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
        // Looks back at earlier alternatives, so a pair is reported once, on the later field. If
        // respA is "Sim" and respC is " sim ", respC gets the error. Blank ones are skipped,
        // having their own error.
        for (int j = 0; j < i; ++j) {
            if (!present[std::size_t(j) + 1] || eng::text::trim(*resp[j]).empty()) continue;
            if (comparable(*resp[i]) == comparable(*resp[j])) {
                errors.add(rec, nomes[i], std::string("is the same alternative as ") + nomes[j]);
                break;
            }
        }
    }
    // Compared without trimming or changing case, because the game matches correta exactly against
    // "A" to "D"; "a" is an error.
    if (present[5] && q.correta != "A" && q.correta != "B" && q.correta != "C" && q.correta != "D")
        errors.add(rec, "correta", "must be \"A\", \"B\", \"C\" or \"D\"; found \"" + q.correta + "\"");
}

}  // namespace

QuizContent loadQuizContent(const std::string& dir, const eng::AssetReader& assets) {
    QuizContent c;
    // The callback fills c.bank while this call runs, but c.errors is assigned when it returns, so
    // checks inside must add to the errors parameter.
    c.errors = readContentFile(dir, "quiz.json", assets, [&](ContentErrors& errors, const nlohmann::json& root) {
        const nlohmann::json* list =
            errors.records(root, "question", nullptr, "must be an object", [&](const nlohmann::json* item, const std::string& rec) {
                listQuestions q;
                if (item) {
                    std::vector<bool> present;
                    auto read = [&](const char* key) {
                        // A growing error count shows that this field failed to read. The flags
                        // are pushed in call order, which must stay the order checkQuestion
                        // indexes.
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
                    checkQuestion(errors, q, rec, present);
                }
                // Also runs for a null item, adding an empty question, so bank positions stay in
                // step with the records.
                c.bank.question.push_back(std::move(q));
            });
        if (list && list->size() < kMinPerguntas)
            errors.add("", "question",
                       "has " + std::to_string(list->size()) + (list->size() == 1 ? " question" : " questions") +
                           "; a round needs at least " + std::to_string(kMinPerguntas) + " (15 rungs and 3 skips)");
    });
    c.ok = c.errors.empty();
    return c;
}

}  // namespace games::quiz
