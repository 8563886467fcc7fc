/*
 * Turns the level file into parallel lists of verses and answers, gathering problems as messages
 * instead of stopping at the first one. Levels are read first, then answers, and only then is an
 * answer compared with the verse at the same index, so both lists keep a placeholder for a bad
 * entry. The comparison works on decoded characters rather than UTF-8 bytes. The lists are
 * returned even when there are errors, and the error list alone decides the ok flag.
 */
#include "verse_content.hpp"

#include <algorithm>

#include "engine/text.hpp"

namespace games::verse {

// Removes the marks anywhere in the entry, not just at its end: "Deus," becomes "Deus" and "a.b"
// becomes "ab". Case, accents and hyphens stay, and an entry made of marks alone gives an empty
// string.
std::u32string stripAnswer(std::u32string_view entry) {
    std::u32string out;
    for (char32_t c : entry)
        if (std::u32string_view(U".,;:!?").find(c) == std::u32string_view::npos) out += c;
    return out;
}

namespace {

bool isSpaceOrControl(char32_t c) {
    using eng::unicode::Category;
    Category cat = eng::text::category(c);
    return cat == Category::Space || cat == Category::Separator || cat == Category::Control;
}

std::string inQuotes(const std::u32string& s) { return "\"" + eng::text::toUtf8(s) + "\""; }

// Checks the answer of level i against its verse.
void checkAnswer(ContentErrors& errors, std::size_t i, const std::string& verso, const std::string& entry) {
    std::string rec = recordName("palavraDoNivel", i);
    std::u32string answer = stripAnswer(eng::text::toU32(entry));
    // An empty answer has to leave here, because the scan below advances by the answer's length
    // and a length of zero would not move it forward.
    if (answer.empty()) {
        errors.add(rec, "", "the answer is empty once . , ; : ! ? are removed");
        return;
    }
    bool spaced = false;
    for (char32_t c : answer) spaced = spaced || isSpaceOrControl(c);
    if (spaced) errors.add(rec, "", "the answer " + inQuotes(answer) + " must be one word, without spaces");
    if (answer.size() > kLetterButtons)
        errors.add(rec, "",
                   "the answer " + inQuotes(answer) + " has " + std::to_string(answer.size()) +
                       " characters; at most 17 fit on the letter buttons");
    // The occurrences the game blanks out: every exact match, scanning left to right.
    std::u32string verse = eng::text::toU32(verso);
    std::size_t found = 0;
    // Resuming after the whole match keeps occurrences from overlapping: after a match at
    // character 4, a 3-character answer is searched for again from 7.
    for (std::size_t p = verse.find(answer); p != std::u32string::npos; p = verse.find(answer, p + answer.size())) {
        ++found;
        if (!standsAlone(verse, p, answer.size())) {
            errors.add(rec, "",
                       "the answer " + inQuotes(answer) + " occurs inside a longer word of " +
                           recordName("Niveis", i) + ".verso (at character " + std::to_string(p) +
                           "); the blank would cut that word");
            return;
        }
    }
    if (found == 0)
        errors.add(rec, "",
                   "the answer " + inQuotes(answer) + " does not occur in " + recordName("Niveis", i) +
                       ".verso with the same letters and case");
}

}  // namespace

VerseContent loadVerseContent(const std::string& dir, const eng::AssetReader& assets) {
    VerseContent c;
    c.errors = readContentFile(dir, "verses.json", assets, [&](ContentErrors& errors, const nlohmann::json& root) {
        // Remembers per level whether its verse was read without error, so that a verse already
        // reported is not reported again for lacking its answer.
        std::vector<bool> versoRead;
        const nlohmann::json* niveis =
            errors.records(root, "Niveis", "must hold at least one level", "must be an object with \"verso\" and \"reff\"",
                           [&](const nlohmann::json* item, const std::string& rec) {
                               Promises p;
                               bool read = false;
                               if (item) {
                                   // The error count is compared around verso alone, so a bad reff
                                   // does not keep the answer from being checked against the
                                   // verse.
                                   std::size_t before = errors.size();
                                   p.verso = errors.str(*item, "verso", rec);
                                   read = errors.size() == before;
                                   p.reff = errors.str(*item, "reff", rec);
                                   if (p.verso.find('_') != std::string::npos)
                                       errors.add(rec, "verso", "must not contain \"_\"; the game draws the blank with it");
                               }
                               c.Niveis.push_back(std::move(p));
                               versoRead.push_back(read);
                           });
        const nlohmann::json* palavras = errors.array(root, "palavraDoNivel", "");
        if (palavras) {
            for (std::size_t i = 0; i < palavras->size(); ++i) {
                const nlohmann::json& item = (*palavras)[i];
                if (!item.is_string()) {
                    errors.add(recordName("palavraDoNivel", i), "", "must be a string");
                    // The empty entry holds the place: with a number at index 1, the answer at
                    // index 2 still meets verse 2.
                    c.palavraDoNivel.emplace_back();
                    continue;
                }
                c.palavraDoNivel.push_back(errors.text(item.get<std::string>(), recordName("palavraDoNivel", i), ""));
            }
        }
        if (niveis && palavras) {
            std::size_t have = c.palavraDoNivel.size(), levels = c.Niveis.size();
            if (have < levels) {
                // With 3 answers for 5 levels the message names records 3 to 4; with 4 answers it
                // names record 4 alone.
                std::string which = have + 1 == levels ? recordName("Niveis", have)
                                                       : recordName("Niveis", have) + " to " +
                                                             recordName("Niveis", levels - 1);
                errors.add("", "palavraDoNivel",
                           "has " + std::to_string(have) + (have == 1 ? " entry" : " entries") + " for " + std::to_string(levels) +
                               " levels; every level needs an answer (" + which + (have + 1 == levels ? " has" : " have") +
                               " none)");
            }
            // The shorter list sets the bound, and an answer that is not a string is skipped
            // because it already has its own message.
            for (std::size_t i = 0; i < std::min(have, levels); ++i)
                if (versoRead[i] && (*palavras)[i].is_string()) checkAnswer(errors, i, c.Niveis[i].verso, c.palavraDoNivel[i]);
        }
    });
    c.ok = c.errors.empty();
    return c;
}

}  // namespace games::verse
