#!/usr/bin/env python3
"""Checks the quiz question bank (assets/content/quiz.json).

Errors (exit status 1): what the quiz needs to load and play a round, plus the
authoring rules of the bank (reference form, lengths, duplicates, no "º" in respA)
and two rules that keep the right answer from being guessed by its length:
  - no right answer is 1.5 times as long as every wrong one (or longer);
  - always picking the longest option (one at random among equally long ones)
    wins at most 28 % of the questions; blind guessing wins 25 %.
Warnings: answer-letter balance and references to verses of the Bible selection
that carry a "flag".

Usage: check_quiz.py [quiz.json] [blivre-selection.json]
"""
import collections
import json
import pathlib
import re
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_BANK = ROOT / "assets" / "content" / "quiz.json"
DEFAULT_BIBLE = pathlib.Path("/work/shared/bible/blivre-selection.json")

KEYS = ["pergunta", "respA", "respB", "respC", "respD", "correta", "reff"]
ALTS = KEYS[1:5]
LETTERS = "ABCD"
MIN_QUESTIONS = 18          # 15 rungs plus up to 3 skips
MAX_QUESTION_LEN = 120
MAX_ALT_LEN = 40
MAX_LENGTH_RATIO = 1.5      # right answer against the longest wrong one
MAX_LONGEST_GUESS = 0.28    # share of questions won by picking the longest option

BOOKS = [
    "Gênesis", "Êxodo", "Levítico", "Números", "Deuteronômio", "Josué", "Juízes",
    "Rute", "1 Samuel", "2 Samuel", "1 Reis", "2 Reis", "1 Crônicas", "2 Crônicas",
    "Esdras", "Neemias", "Ester", "Jó", "Salmos", "Provérbios", "Eclesiastes",
    "Cantares", "Isaías", "Jeremias", "Lamentações", "Ezequiel", "Daniel", "Oseias",
    "Joel", "Amós", "Obadias", "Jonas", "Miqueias", "Naum", "Habacuque", "Sofonias",
    "Ageu", "Zacarias", "Malaquias",
    "Mateus", "Marcos", "Lucas", "João", "Atos", "Romanos", "1 Coríntios",
    "2 Coríntios", "Gálatas", "Efésios", "Filipenses", "Colossenses",
    "1 Tessalonicenses", "2 Tessalonicenses", "1 Timóteo", "2 Timóteo", "Tito",
    "Filemom", "Hebreus", "Tiago", "1 Pedro", "2 Pedro", "1 João", "2 João",
    "3 João", "Judas", "Apocalipse",
]
REF_RE = re.compile(r"^(?P<book>.+?) (?P<ch>\d+)(?::(?P<v1>\d+)(?:-(?P<v2>\d+))?)?$")


def norm(text):
    return " ".join(text.split()).casefold()


def length(text):
    """Characters a player sees: NFC, without the blanks around the text."""
    return len(unicodedata.normalize("NFC", text.strip()))


def longest_guess(lengths, right):
    """Chance that picking the longest option (at random among ties) is right."""
    longest = max(lengths)
    return 1 / lengths.count(longest) if lengths[right] == longest else 0.0


def load_selection(path):
    """(book, chapter) -> {verse: flagged?} for the chapters in the selection."""
    try:
        verses = json.loads(path.read_text(encoding="utf-8"))["verses"]
    except (OSError, ValueError, KeyError):
        return None
    chapters = collections.defaultdict(dict)
    for v in verses:
        chapters[(v["book"], v["chapter"])][v["verse"]] = "flag" in v
    return chapters


def check_reff(reff, selection, err, warn):
    m = REF_RE.match(reff)
    if not m:
        err(f"reference {reff!r} is not 'Livro c', 'Livro c:v' or 'Livro c:v-v'")
        return
    book, ch = m["book"], int(m["ch"])
    if book not in BOOKS:
        err(f"unknown book name {book!r} in {reff!r}")
        return
    if m["v1"] is None:
        return
    v1 = int(m["v1"])
    v2 = int(m["v2"]) if m["v2"] else v1
    if v2 <= v1 and m["v2"]:
        err(f"verse range {reff!r} does not go upwards")
    if selection is None or (book, ch) not in selection:
        return
    chapter = selection[(book, ch)]
    for v in range(v1, v2 + 1):
        if v not in chapter:
            err(f"{reff!r}: verse {v} is not in the chapter")
        elif chapter[v]:
            (warn if m["v2"] else err)(f"{reff!r}: verse {v} is flagged in the selection")


def check(bank_path, bible_path):
    errors, warnings = [], []
    try:
        data = json.loads(pathlib.Path(bank_path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        return [f"cannot read {bank_path}: {e}"], [], None
    questions = data.get("question") if isinstance(data, dict) else None
    if not isinstance(questions, list):
        return ["root must be an object with a 'question' array"], [], None
    if len(questions) < MIN_QUESTIONS:
        errors.append(f"only {len(questions)} questions; a round needs {MIN_QUESTIONS}")

    selection = load_selection(pathlib.Path(bible_path))
    if selection is None:
        warnings.append(f"Bible selection {bible_path} not readable; verse numbers not checked")

    letters = collections.Counter()
    seen = {}
    guess_wins, measured = 0.0, 0
    for i, q in enumerate(questions):
        def err(msg, i=i):
            errors.append(f"question {i}: {msg}")

        def warn(msg, i=i):
            warnings.append(f"question {i}: {msg}")

        if not isinstance(q, dict):
            err("not an object")
            continue
        if list(q.keys()) != KEYS:
            err(f"keys {list(q.keys())} differ from {KEYS}")
        if not all(isinstance(q.get(k), str) for k in KEYS):
            err("every field must be text")
            continue
        if not q["pergunta"].strip():
            err("empty pergunta")
        if len(q["pergunta"]) > MAX_QUESTION_LEN:
            err(f"pergunta has {len(q['pergunta'])} characters (max {MAX_QUESTION_LEN})")
        alts = [q[k].strip() for k in ALTS]
        for k, a in zip(ALTS, alts):
            if not a:
                err(f"empty {k}")
            if len(a) > MAX_ALT_LEN:
                err(f"{k} has {len(a)} characters (max {MAX_ALT_LEN})")
        if len(set(alts)) != 4:
            err("the four alternatives are not all different")
        elif len({norm(a) for a in alts}) != 4:
            err("two alternatives differ only in case or spacing")
        if "º" in q["respA"]:
            err("respA contains 'º'")
        if q["correta"] not in LETTERS or len(q["correta"]) != 1:
            err(f"correta {q['correta']!r} is not one of A, B, C, D")
        else:
            letters[q["correta"]] += 1
            right = LETTERS.index(q["correta"])
            lengths = [length(a) for a in alts]
            longest_wrong = max(n for k, n in enumerate(lengths) if k != right)
            if longest_wrong and lengths[right] >= MAX_LENGTH_RATIO * longest_wrong:
                err(f"the right answer {alts[right]!r} ({lengths[right]} characters) is at least "
                    f"{MAX_LENGTH_RATIO} times as long as every wrong one ({longest_wrong} at most)")
            guess_wins += longest_guess(lengths, right)
            measured += 1
        if not q["reff"].strip():
            err("empty reff")
        else:
            check_reff(q["reff"], selection, err, warn)
        key = norm(q["pergunta"])
        if key in seen:
            err(f"same pergunta as question {seen[key]}")
        seen.setdefault(key, i)

    total = sum(letters.values())
    if total:
        for letter in LETTERS:
            share = letters[letter] / total
            if abs(share - 0.25) > 0.05:
                warnings.append(f"letter {letter} is right in {share:.0%} of the questions")
    guess = guess_wins / measured if measured else 0.0
    if guess > MAX_LONGEST_GUESS:
        errors.append(f"picking the longest option wins {guess:.1%} of the questions "
                      f"(at most {MAX_LONGEST_GUESS:.0%}; blind guessing wins 25%)")
    return errors, warnings, (len(questions), letters, guess)


def main(argv):
    bank = argv[1] if len(argv) > 1 else DEFAULT_BANK
    bible = argv[2] if len(argv) > 2 else DEFAULT_BIBLE
    errors, warnings, stats = check(bank, bible)
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    if stats:
        count, letters, guess = stats
        dist = ", ".join(f"{l}={letters[l]}" for l in LETTERS)
        print(f"{count} questions; right letters: {dist}; the longest option is right in {guess:.1%}")
    print("OK" if not errors else f"{len(errors)} error(s)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
