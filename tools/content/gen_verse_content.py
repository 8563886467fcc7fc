#!/usr/bin/env python3
"""Build the verse content of two games from the Bíblia Livre selection.

Writes, under assets/content/:
  verses.json            complete-the-verse levels (verse, reference, answer)
  wordsearch.json        word-search levels (word, verse, reference, board size)
  wordsearch_grids.json  one letter grid per word-search level

Every verse is quoted word for word from blivre-selection.json: a whole verse or
one contiguous part of it that starts and ends on word boundaries. Verses with a
"flag" field are refused. What a level shows reads as complete: it begins as a
sentence begins (a capital letter) and ends as one ends (. ! ?, perhaps before a
closing quotation mark), or shows "…" where the verse or the sentence was cut
("Vós sois o sal da terra…", "…que hoje na cidade de Davi vos nasceu o Salvador"). All rules below are checked before anything is
written; on any error the script prints them all and writes nothing.

Usage: gen_verse_content.py [BIBLE_JSON] [OUT_DIR]
"""

import json
import os
import random
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_BIBLE = "/work/shared/bible/blivre-selection.json"
DEFAULT_OUT = os.path.join(REPO, "assets", "content")

MAX_VERSE_CHARS = 200       # fits the phone card
MAX_ANSWER_CHARS = 17       # complete-the-verse has 17 letter buttons
ANSWER_PUNCT = ".,;:!?"     # stripped from an answer by the game
GRID_SIDES = {49: 7, 64: 8, 81: 9, 100: 10, 144: 12}
GRID_SEED = 20240611
CUT = "…"                   # shown where a quotation was cut
SENTENCE_END = ".!?"
CLOSING_MARKS = "”’»)"

# ---------------------------------------------------------------------------
# Complete the verse: (reference, part of the verse or None for all of it,
# answer as written in the verse). Easy to hard: famous verses and short
# answers first, less famous verses and long answers last.
# ---------------------------------------------------------------------------
VERSE_LEVELS = [
    ("Gênesis 1:1", None, "Deus"),
    ("João 3:16", None, "amou"),
    ("Salmos 23:1", None, "pastor"),
    ("Gênesis 1:3", None, "luz"),
    ("João 11:35", None, "chorou"),
    ("Mateus 6:11", None, "pão"),
    ("1 João 4:8", None, "amor"),
    ("Mateus 5:13", "Vós sois o sal da terra…", "sal"),
    ("Filipenses 4:13", None, "Cristo"),
    ("João 14:6", None, "caminho"),
    ("Êxodo 20:12", None, "mãe"),
    ("Mateus 5:14", "Vós sois a luz do mundo; não se pode esconder uma cidade fundada sobre o monte…", "mundo"),
    ("Romanos 12:21", None, "bem"),
    ("Gênesis 6:8", None, "Noé"),
    ("Gênesis 2:7", None, "pó"),
    ("João 1:1", None, "Palavra"),
    ("1 Coríntios 13:13", None, "fé"),
    ("Salmos 46:1", None, "força"),
    ("Mateus 7:7", "Pedi, e vos será dado; buscai, e achareis; batei, e vos será aberto…", "buscai"),
    ("Êxodo 20:3", None, "deuses"),
    ("João 15:1", None, "videira"),
    ("Mateus 6:33", None, "Reino"),
    ("Eclesiastes 3:1", None, "tempo"),
    ("Salmos 121:2", None, "socorro"),
    ("Mateus 7:24", None, "rocha"),
    ("Salmos 23:2", None, "verdes"),
    ("João 15:13", None, "amigos"),
    ("Êxodo 14:14", None, "lutará"),
    ("Salmos 100:1", None, "alegria"),
    ("Mateus 5:5", None, "mansos"),
    ("Mateus 5:8", None, "limpos"),
    ("Eclesiastes 3:8", None, "guerra"),
    ("João 14:2", None, "moradas"),
    ("1 Coríntios 13:8", "O amor nunca falha.", "falha"),
    ("Mateus 6:21", None, "tesouro"),
    ("Salmos 27:1", None, "salvação"),
    ("Lucas 15:24", None, "achado"),
    ("Mateus 6:10", None, "vontade"),
    ("Isaías 40:29", None, "vigor"),
    ("Provérbios 3:5", None, "coração"),
    ("Efésios 2:8", "Porque pela graça sois salvos, por meio da fé; e isto não vem de vós; é dom de Deus…", "graça"),
    ("Josué 1:9", None, "valente"),
    ("Salmos 91:11", None, "anjos"),
    ("Gênesis 1:27", None, "imagem"),
    ("Apocalipse 21:4", "E Deus limpará toda lágrima dos olhos deles; e não haverá mais morte, nem pranto, nem clamor, nem mais haverá dor; porque as primeiras coisas já passaram.", "lágrima"),
    ("Romanos 8:31", "Se Deus é por nós, quem será contra nós?", "Deus"),
    ("João 1:29", "Eis o Cordeiro de Deus, que tira o pecado do mundo.", "Cordeiro"),
    ("Salmos 23:4", None, "cajado"),
    ("Gênesis 2:18", None, "idônea"),
    ("Isaías 40:31", None, "águias"),
    ("Jeremias 29:11", None, "futuro"),
    ("Lucas 2:14", None, "alturas"),
    ("Gálatas 5:14", None, "próximo"),
    ("Hebreus 11:30", None, "Jericó"),
    ("João 3:30", None, "diminuir"),
    ("1 Coríntios 13:7", None, "suporta"),
    ("Lucas 2:11", "…que hoje na cidade de Davi vos nasceu o Salvador, que é Cristo, o Senhor.", "Salvador"),
    ("Hebreus 11:1", None, "certeza"),
    ("Efésios 6:11", None, "armadura"),
    ("Tiago 1:17", None, "dádiva"),
    ("1 João 4:19", None, "primeiro"),
    ("1 João 4:18", None, "expulsa"),
    ("Isaías 40:8", None, "palavra"),
    ("Isaías 53:6", None, "ovelhas"),
    ("Mateus 5:9", None, "pacíficos"),
    ("Tiago 1:5", None, "sabedoria"),
    ("João 14:1", None, "perturbe"),
    ("Salmos 103:12", None, "ocidente"),
    ("Gálatas 5:1", None, "liberdade"),
    ("Romanos 12:2", None, "renovação"),
    ("Efésios 6:1", None, "obedientes"),
    ("Romanos 8:37", None, "vencedores"),
    ("Salmos 100:5", None, "fidelidade"),
    ("Mateus 28:19", "Portanto ide, fazei discípulos a todas as nações, batizando-os em nome do Pai, do Filho, e do Espírito Santo…", "discípulos"),
    ("Salmos 1:3", None, "prosperará"),
    ("Lucas 2:7", None, "manjedoura"),
    ("Salmos 19:1", None, "firmamento"),
    ("Romanos 8:28", None, "contribuem"),
    ("Eclesiastes 3:11", None, "eternidade"),
    ("Mateus 6:9", None, "santificado"),
    ("Salmos 139:23", None, "pensamentos"),
    ("Salmos 139:14", None, "maravilhoso"),
    ("Salmos 91:1", None, "esconderijo"),
    ("Tiago 1:22", "…e sede praticantes da palavra, e não somente ouvintes, enganando a vós mesmos.", "praticantes"),
    ("Mateus 28:6", None, "ressuscitou"),
    ("Gálatas 5:22", "Mas o fruto do Espírito é: amor, alegria, paz, paciência, benignidade, bondade, fidelidade…", "benignidade"),
    ("Filipenses 4:7", "…e a paz de Deus, que excede todo entendimento, guardará os vossos corações e as vossas mentes em Cristo Jesus.", "entendimento"),
    ("João 11:25", None, "ressurreição"),
    ("Isaías 53:5", None, "transgressões"),
    ("Salmos 1:1", None, "escarnecedores"),
]

# ---------------------------------------------------------------------------
# Word search: (reference, part or None, word in upper case, board cells).
# Short words on small boards first, long words on 12 x 12 boards last.
# ---------------------------------------------------------------------------
WORDSEARCH_LEVELS = [
    # 7 x 7
    ("João 1:5", None, "LUZ", 49),
    ("Lucas 2:29", "Agora, Senhor, despedes o teu servo em paz, conforme a tua palavra…", "PAZ", 49),
    ("Mateus 7:9", None, "PÃO", 49),
    ("Salmos 121:6", None, "SOL", 49),
    ("João 1:49", None, "REI", 49),
    ("Gênesis 6:22", None, "NOÉ", 49),
    ("Êxodo 14:21", None, "MAR", 49),
    ("Mateus 6:20", None, "CÉU", 49),
    ("João 1:4", None, "VIDA", 49),
    ("João 15:9", None, "AMOR", 49),
    ("Gênesis 6:14", None, "ARCA", 49),
    ("Apocalipse 21:18", None, "OURO", 49),
    ("Salmos 91:4", None, "ASAS", 49),
    ("Salmos 91:13", None, "LEÃO", 49),
    ("João 1:26", "João lhes respondeu, dizendo: Eu batizo com água; mas em meio de vós, está a quem vós não conheceis…", "ÁGUA", 49),
    # 8 x 8
    ("1 Samuel 17:50", None, "DAVI", 64),
    ("Mateus 7:25", None, "ROCHA", 64),
    ("João 1:16", None, "GRAÇA", 64),
    ("Mateus 7:19", None, "FRUTO", 64),
    ("1 Samuel 17:49", None, "PEDRA", 64),
    ("Gênesis 2:8", None, "JARDIM", 64),
    ("Isaías 53:7", None, "OVELHA", 64),
    ("Lucas 2:10", "E o anjo lhes disse: Não temais; pois eis que vos dou notícias de grande alegria, que será para todo o povo…", "ALEGRIA", 64),
    ("1 Coríntios 13:6", None, "VERDADE", 64),
    ("Salmos 23:6", None, "BONDADE", 64),
    ("Gênesis 1:11", None, "SEMENTE", 64),
    # 9 x 9
    ("1 Samuel 17:58", None, "BELÉM", 81),
    ("Isaías 40:5", None, "GLÓRIA", 81),
    ("Lucas 2:40", None, "MENINO", 81),
    ("Gênesis 22:1", None, "ABRAÃO", 81),
    ("Mateus 5:6", None, "JUSTIÇA", 81),
    ("Romanos 8:22", None, "CRIAÇÃO", 81),
    ("Gênesis 1:16", None, "ESTRELAS", 81),
    ("Lucas 2:8", None, "PASTORES", 81),
    ("Gálatas 5:23", "…mansidão, domínio próprio. Contra essas coisas não há lei.", "MANSIDÃO", 81),
    ("João 1:36", None, "CORDEIRO", 81),
    # 10 x 10
    ("Hebreus 11:39", "E todos esses, mesmo tendo testemunho pela fé, não alcançaram a promessa…", "PROMESSA", 100),
    ("Efésios 6:17", "Pegai também o capacete da salvação, e a espada do Espírito, que é a palavra de Deus…", "SALVAÇÃO", 100),
    ("Gálatas 5:25", None, "ESPÍRITO", 100),
    ("Mateus 28:1", None, "MADALENA", 100),
    ("Apocalipse 21:2", None, "JERUSALÉM", 100),
    ("João 1:2", None, "PRINCÍPIO", 100),
    ("Salmos 91:2", None, "FORTALEZA", 100),
    ("Mateus 28:3", None, "RELÂMPAGO", 100),
    ("Mateus 28:2", None, "TERREMOTO", 100),
    ("Mateus 5:4", None, "CONSOLADOS", 100),
    ("João 15:12", None, "MANDAMENTO", 100),
    # 12 x 12
    ("Hebreus 11:13", None, "PEREGRINOS", 144),
    ("Salmos 19:14", None, "LIBERTADOR", 144),
    ("João 14:16", "E eu rogarei ao Pai, e ele vos dará outro Consolador, para que fique sempre convosco…", "CONSOLADOR", 144),
    ("João 1:19", None, "TESTEMUNHO", 144),
    ("Apocalipse 21:14", None, "FUNDAMENTOS", 144),
    ("Mateus 28:7", None, "RESSUSCITOU", 144),
    ("Tiago 1:3", "…sabendo que a prova da vossa fé produz perseverança.", "PERSEVERANÇA", 144),
    ("Gênesis 2:17", None, "CONHECIMENTO", 144),
    ("Gênesis 22:17", "…certamente te abençoarei, e multiplicarei tua descendência como as estrelas do céu, e como a areia que está na beira do mar; e tua descendência possuirá as portas de seus inimigos…", "DESCENDÊNCIA", 144),
    ("Mateus 5:7", None, "MISERICÓRDIA", 144),
]

# Word lengths that suit each board, so the levels grow harder with the board.
LENGTHS_BY_SIDE = {7: (3, 5), 8: (4, 7), 9: (5, 8), 10: (7, 10), 12: (9, 12)}


class Errors:
    def __init__(self):
        self.items = []

    def add(self, where, message):
        self.items.append(f"{where}: {message}")


def is_word_char(ch):
    """A character that belongs to a word (so a neighbour of it makes a longer word)."""
    return ch.isalnum() or ch == "-"


def occurrences(text, needle):
    """Start indices of every exact occurrence of needle in text, overlapping ones included."""
    found, start = [], 0
    while True:
        i = text.find(needle, start)
        if i < 0:
            return found
        found.append(i)
        start = i + 1


def whole_word_at(text, i, length):
    before = text[i - 1] if i > 0 else ""
    after = text[i + length] if i + length < len(text) else ""
    return not (before and is_word_char(before)) and not (after and is_word_char(after))


def whole_word_count(text, word):
    return sum(1 for i in occurrences(text, word) if whole_word_at(text, i, len(word)))


def load_bible(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    by_ref = {}
    for v in data["verses"]:
        if v["ref"] in by_ref:
            raise SystemExit(f"{path}: reference {v['ref']} appears twice")
        by_ref[v["ref"]] = v
    return by_ref


def quote_verse(bible, ref, part, where, errors):
    """The verse text (or the part of it) for a level, checked against the source."""
    v = bible.get(ref)
    if v is None:
        errors.add(where, f"no verse {ref!r} in the Bible file")
        return None
    if "flag" in v:
        errors.add(where, f"{ref} is flagged ({v['flag']}) and may not be used")
        return None
    text = v["text"]
    if part is None:
        quoted = text
    else:
        if part != part.strip() or not part:
            errors.add(where, "the part starts or ends with white space")
            return None
        cut_before, cut_after = part.startswith(CUT), part.endswith(CUT) and len(part) > 1
        core = part[len(CUT) if cut_before else 0:len(part) - (len(CUT) if cut_after else 0)]
        if not core or (cut_before and not is_word_char(core[0])) or (cut_after and not is_word_char(core[-1])):
            errors.add(where, f"{part!r}: '{CUT}' must stand right against a word")
            return None
        # On word boundaries: no word of the verse is cut in two ("terra…" quotes "terra;" up to its word).
        starts = [i for i in occurrences(text, core)
                  if (i == 0 or not is_word_char(text[i - 1]) or not is_word_char(core[0]))
                  and (i + len(core) == len(text) or not is_word_char(text[i + len(core)])
                       or not is_word_char(core[-1]))]
        if not starts:
            errors.add(where, f"{core!r} is not a part of {ref} that starts and ends on word boundaries")
            return None
        quoted = part
    check_reads_complete(quoted, where, errors)
    if unicodedata.normalize("NFC", quoted) != quoted:
        errors.add(where, "the verse text is not in NFC form")
    if len(quoted) > MAX_VERSE_CHARS:
        errors.add(where, f"the verse text has {len(quoted)} characters, more than {MAX_VERSE_CHARS}")
    if "_" in quoted:
        errors.add(where, "the verse text contains '_'")
    for opening, closing in (("“", "”"), ("‘", "’")):
        if quoted.count(opening) != quoted.count(closing):
            errors.add(where, f"unbalanced quotation marks {opening}{closing} in the verse text")
    return quoted


def check_reads_complete(quoted, where, errors):
    """A quotation begins and ends as a sentence does, or shows the cut there."""
    if not quoted.startswith(CUT):
        first = next((ch for ch in quoted if is_word_char(ch)), "")
        if not first.isupper():
            errors.add(where, f"the verse text begins in mid-sentence ({quoted[:20]!r}…): show '{CUT}' there")
    if not quoted.endswith(CUT):
        last = quoted.rstrip(CLOSING_MARKS)[-1:]
        if last not in SENTENCE_END or not last:
            errors.add(where, f"the verse text ends with {last!r} ({quoted[-20:]!r}): end a part at a full stop "
                              f"or show '{CUT}' where it is cut")


def check_letters(word, where, errors, what):
    if not word:
        errors.add(where, f"the {what} is empty")
        return False
    if unicodedata.normalize("NFC", word) != word:
        errors.add(where, f"the {what} {word!r} is not in NFC form")
        return False
    if not all(ch.isalpha() for ch in word):
        errors.add(where, f"the {what} {word!r} holds characters other than letters")
        return False
    return True


def build_verse_levels(bible, errors):
    niveis, answers, seen = [], [], set()
    for k, (ref, part, answer) in enumerate(VERSE_LEVELS):
        where = f"verses level {k} ({ref})"
        if ref in seen:
            errors.add(where, "the verse is used by an earlier level")
        seen.add(ref)
        verso = quote_verse(bible, ref, part, where, errors)
        if verso is None:
            continue
        bare = "".join(ch for ch in answer if ch not in ANSWER_PUNCT)
        if not check_letters(bare, where, errors, "answer"):
            continue
        if len(bare) > MAX_ANSWER_CHARS:
            errors.add(where, f"the answer {bare!r} is longer than {MAX_ANSWER_CHARS} letters")
        # The blank replaces every exact occurrence: each must be a whole word.
        exact = occurrences(verso, bare)
        if not exact:
            errors.add(where, f"the answer {bare!r} does not occur in the verse")
            continue
        for i in exact:
            if not whole_word_at(verso, i, len(bare)):
                errors.add(where, f"the answer {bare!r} occurs inside a longer word at index {i}")
        # The highlight works on the upper-cased verse: every occurrence there
        # must be one of the blanked words, whole, and none written in another case.
        upper, up_answer = verso.upper(), bare.upper()
        up_occ = occurrences(upper, up_answer)
        for i in up_occ:
            if not whole_word_at(upper, i, len(up_answer)):
                errors.add(where, f"{up_answer!r} occurs inside a longer word of the upper-cased verse")
        if len(up_occ) != len(exact):
            errors.add(where, "the answer also occurs in another letter case, which would stay visible")
        niveis.append({"verso": verso, "reff": bible[ref]["ref"]})
        answers.append(answer)
    if len(niveis) != len(answers):
        errors.add("verses", "levels and answers differ in number")
    return {"Niveis": niveis, "palavraDoNivel": answers}


def place_word(word, side, vertical, rng):
    grid = [["" for _ in range(side)] for _ in range(side)]
    line = rng.randrange(side)
    start = rng.randrange(side - len(word) + 1)
    for j, ch in enumerate(word):
        if vertical:
            grid[start + j][line] = ch
        else:
            grid[line][start + j] = ch
    return grid


def check_grid(grid, word, side, where, errors):
    """The word stands in consecutive cells of one row or one column; other cells are empty."""
    if len(grid) != side or any(len(row) != side for row in grid):
        errors.add(where, f"the letter grid is not {side} x {side}")
        return
    filled = [(r, c) for r in range(side) for c in range(side) if grid[r][c] != ""]
    if any(len(grid[r][c]) != 1 for r, c in filled):
        errors.add(where, "a grid cell holds more than one character")
    rows = {r for r, _ in filled}
    cols = {c for _, c in filled}
    if len(rows) == 1:
        cells = sorted(filled, key=lambda rc: rc[1])
        consecutive = [c for _, c in cells] == list(range(cells[0][1], cells[0][1] + len(cells)))
    elif len(cols) == 1:
        cells = sorted(filled)
        consecutive = [r for r, _ in cells] == list(range(cells[0][0], cells[0][0] + len(cells)))
    else:
        errors.add(where, "the letters are not in one row or one column")
        return
    spelled = "".join(grid[r][c] for r, c in cells)
    if not consecutive or spelled != word:
        errors.add(where, f"the grid spells {spelled!r}, not {word!r}, in consecutive cells")


def build_wordsearch_levels(bible, errors, avoid_refs):
    rng = random.Random(GRID_SEED)
    levels, grids, seen, shared = [], [], set(), []
    previous_side = 0
    for k, (ref, part, word, cells) in enumerate(WORDSEARCH_LEVELS):
        where = f"wordsearch level {k} ({ref})"
        if ref in seen:
            errors.add(where, "the verse is used by an earlier level")
        seen.add(ref)
        if ref in avoid_refs:
            shared.append(ref)
        versiculo = quote_verse(bible, ref, part, where, errors)
        if versiculo is None:
            continue
        if not check_letters(word, where, errors, "word"):
            continue
        if word != word.upper():
            errors.add(where, f"the word {word!r} is not in upper case")
        if cells not in GRID_SIDES:
            errors.add(where, f"grid {cells} is not one of {sorted(GRID_SIDES)}")
            continue
        side = GRID_SIDES[cells]
        if side < previous_side:
            errors.add(where, "a smaller board after a larger one breaks the easy-to-hard order")
        previous_side = side
        low, high = LENGTHS_BY_SIDE[side]
        if not low <= len(word) <= high:
            errors.add(where, f"a {len(word)}-letter word does not suit a {side} x {side} board")
        if len(word) > side:
            errors.add(where, f"the word is longer than the board side {side}")
            continue
        upper = versiculo.upper()
        occ = occurrences(upper, word)
        if not occ:
            errors.add(where, f"{word!r} does not occur in the upper-cased verse")
        for i in occ:
            if not whole_word_at(upper, i, len(word)):
                errors.add(where, f"{word!r} occurs inside a longer word of the verse")
        vertical = k % 2 == 1  # alternate rows and columns
        grid = place_word(word, side, vertical, rng)
        check_grid(grid, word, side, where, errors)
        levels.append({"word": word, "versiculo": versiculo,
                       "referencias": bible[ref]["ref"], "grid": cells})
        grids.append(grid)
    return {"level": levels}, {"grids": grids}, shared


def write_json(path, data):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main(argv):
    bible_path = argv[1] if len(argv) > 1 else DEFAULT_BIBLE
    out_dir = argv[2] if len(argv) > 2 else DEFAULT_OUT
    bible = load_bible(bible_path)
    errors = Errors()
    verses = build_verse_levels(bible, errors)
    verse_refs = {ref for ref, _, _ in VERSE_LEVELS}
    wordsearch, grids, shared = build_wordsearch_levels(bible, errors, verse_refs)
    if len(verses["Niveis"]) < 64:
        errors.add("verses", f"only {len(verses['Niveis'])} levels, at least 64 wanted")
    if len(wordsearch["level"]) < 44:
        errors.add("wordsearch", f"only {len(wordsearch['level'])} levels, at least 44 wanted")
    if errors.items:
        print("\n".join(errors.items), file=sys.stderr)
        print(f"{len(errors.items)} error(s); nothing written", file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    write_json(os.path.join(out_dir, "verses.json"), verses)
    write_json(os.path.join(out_dir, "wordsearch.json"), wordsearch)
    write_json(os.path.join(out_dir, "wordsearch_grids.json"), grids)
    print(f"verses.json: {len(verses['Niveis'])} levels")
    print(f"wordsearch.json / wordsearch_grids.json: {len(wordsearch['level'])} levels")
    if shared:
        print("verses used by both games: " + ", ".join(shared))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
