/*
 * Reads the level bank from JSON into Level records and gathers the problems it finds as a list of
 * errors. The loader pulls each record's fields through the shared error collector, then hands the
 * filled level to a checker that tests the word, the boxes per column and the clue against the
 * board's limits. Levels with errors stay in the list too, so a caller has to look at ok before
 * playing them.
 */
#include "columns_content.hpp"

#include <set>

#include "engine/text.hpp"

namespace games::columns {

namespace {

// hasWord and hasGrid tell whether those fields were read without an error. A field that failed to
// read skips its own rules, so one fault is not reported twice.
void checkLevel(ContentErrors& errors, const Level& l, const std::string& rec, bool hasWord, bool hasGrid) {
    std::u32string word = eng::text::toU32(l.palavra);
    if (hasWord) {
        if (word.empty()) {
            errors.add(rec, "palavra", "must not be empty");
        } else {
            // Gathers each offending character once, in order of appearance: "AÇÇO" reports a
            // single "Ç".
            std::u32string bad;
            for (char32_t c : word)
                if (kAlfabeto.find(c) == std::u32string_view::npos && bad.find(c) == std::u32string::npos) bad += c;
            if (!bad.empty()) {
                std::string list;
                for (char32_t c : bad) list += (list.empty() ? "\"" : ", \"") + eng::text::toUtf8(c) + "\"";
                errors.add(rec, "palavra",
                           "may hold only the upper-case letters A-Z and ÁÃÂÉÊÍÓÕÔÚ; found " + list);
            }
            if (int(word.size()) > kMaxLetras)
                errors.add(rec, "palavra",
                           "has " + std::to_string(word.size()) + " letters; the board holds at most " +
                               std::to_string(kMaxLetras) + " columns");
        }
    }
    if (hasGrid && l.grid < kMinBoxes)
        errors.add(rec, "grid",
                   "must be at least " + std::to_string(kMinBoxes) +
                       " (boxes per column; with fewer, the word stands spelled in the other row)");
    if (eng::text::length(l.categoria) > kMaxCategoria)
        errors.add(rec, "categoria",
                   "has " + std::to_string(eng::text::length(l.categoria)) + " characters; the clue shows at most " +
                       std::to_string(kMaxCategoria));
    if (hasWord && hasGrid && l.grid >= kMinBoxes && !word.empty()) {
        std::set<char32_t> distinct;
        // Characters outside the alphabet are not counted, since they take nothing from the filler
        // supply.
        for (char32_t c : word)
            if (kAlfabeto.find(c) != std::u32string_view::npos) distinct.insert(c);
        // One box per column holds the word's own letter; the others need fillers. Eight letters,
        // seven of them distinct, with grid 5 need 4 * 8 = 32 fillers against 36 - 7 = 29 free
        // letters, an error; grid 4 needs 24 and passes.
        long long needed = (long long)(l.grid - 1) * (long long)word.size();
        long long livres = (long long)kAlfabeto.size() - (long long)distinct.size();
        if (needed > livres)
            errors.add(rec, "grid",
                       std::to_string(l.grid) + " boxes per column need " + std::to_string(needed) +
                           " different filler letters, but only " + std::to_string(livres) +
                           " letters of the alphabet are not in the word");
    }
}

}  // namespace

ColumnsContent loadColumnsContent(const std::string& dir, const eng::AssetReader& assets) {
    ColumnsContent c;
    c.errors = readContentFile(dir, "columns.json", assets, [&](ContentErrors& errors, const nlohmann::json& root) {
        errors.records(root, "niveis", "must hold at least one level", "must be an object",
                       [&](const nlohmann::json* item, const std::string& rec) {
                           Level l;
                           if (item) {
                               std::size_t before = errors.size();
                               l.palavra = errors.str(*item, "palavra", rec);
                               bool hasWord = errors.size() == before;
                               l.historia = errors.str(*item, "historia", rec);
                               // The category is the board's clue ("Dica: um profeta"); a level
                               // may leave it out and then plays without one.
                               if (item->contains("categoria")) l.categoria = errors.str(*item, "categoria", rec);
                               before = errors.size();
                               l.grid = errors.integer(*item, "grid", rec);
                               bool hasGrid = errors.size() == before;
                               checkLevel(errors, l, rec, hasWord, hasGrid);
                           }
                           // Pushed even when item is null or a check failed, so that an index in
                           // niveis keeps matching the record's position.
                           c.niveis.push_back(std::move(l));
                       });
    });
    c.ok = c.errors.empty();
    return c;
}

}  // namespace games::columns
