#!/usr/bin/env python3
"""Checks the quiz question bank (assets/content/quiz.json) and prints its figures.

Errors (exit status 1): what the quiz needs to load and play a round, plus the
authoring rules of the bank (reference form, lengths, duplicates, no "º" in respA,
"nivel" 1, 2 or 3 where given) and the rules that keep the right answer from being
guessed by its length:
  - no right answer is 1.5 times as long as every wrong one (or longer);
  - always picking the option of one length rank (the longest, the second longest,
    the second shortest or the shortest; equally long options share their ranks
    evenly) wins at most 28 % of the questions; blind guessing wins 25 %.
A bank of 1,000 questions or more must also hold at least 250 questions of each
tier, cite at least 60 of the 66 books and have no book above 12 % of the bank
(a smaller bank, such as one writer's file, gets these as warnings).
Warnings: answer-letter balance, references to verses of the Bible selection that
carry a "flag", and likely giveaways for a human to judge: a question whose text
holds another's answer (same reference chapter), and a right answer that names the
book of its own reference (the quiz shows the reference with the question).

Usage: check_quiz.py [quiz.json] [blivre-selection.json] [--also FILE...]
  --also FILE...  further bank files checked together with the first, as the
                  merged bank would be (e.g. --also tools/content/quiz_new/*.json)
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
TIER_KEY = "nivel"          # optional, after reff
ALTS = KEYS[1:5]
LETTERS = "ABCD"
TIERS = (1, 2, 3)
MIN_QUESTIONS = 18          # 15 rungs plus up to 3 skips
MAX_QUESTION_LEN = 120
MAX_ALT_LEN = 40
MAX_LENGTH_RATIO = 1.5      # right answer against the longest wrong one
MAX_RANK_GUESS = 0.28       # share of questions won by always picking one length rank
# The figures a full bank must reach; a smaller file only gets warnings about them.
GOAL_SIZE = 1000
MIN_PER_TIER = 250
MIN_BOOKS = 60
MAX_BOOK_SHARE = 0.12

# Length ranks, longest first: the option a player picks by always going for that rank.
STRATEGIES = ["longest", "second longest", "second shortest", "shortest"]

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

# Words too common to give an answer away when they turn up in another question.
STOPWORDS = {
    "a", "o", "as", "os", "um", "uma", "uns", "umas", "de", "do", "da", "dos", "das", "e",
    "em", "no", "na", "nos", "nas", "num", "numa", "ao", "aos", "à", "às", "por", "pelo",
    "pela", "pelos", "pelas", "para", "com", "sem", "sobre", "que", "se", "seu", "sua",
    "seus", "suas", "ele", "ela", "eles", "elas", "era", "foi", "mais", "muito", "muitos",
    "deus", "senhor", "jesus", "cristo",
}


def norm(text):
    return " ".join(text.split()).casefold()


def length(text):
    """Characters a player sees: NFC, without the blanks around the text."""
    return len(unicodedata.normalize("NFC", text.strip()))


def folded_words(text):
    """The words of a text, case and accents folded ("Três" and "tres" are one word)."""
    bare = "".join(c for c in unicodedata.normalize("NFD", text.casefold())
                   if not unicodedata.combining(c))
    return re.findall(r"\w+", bare)


def key_words(text):
    """The words of an answer that would name it: no short or common words."""
    return {w for w in folded_words(text) if len(w) >= 3 and w not in STOPWORDS}


def rank_shares(lengths, right):
    """Per length rank (longest first), the chance that always picking that rank finds
    the right option; equally long options share their ranks evenly, so the four
    shares add up to 1."""
    ordered = sorted(lengths, reverse=True)
    first, ties = ordered.index(lengths[right]), ordered.count(lengths[right])
    return [1 / ties if first <= rank < first + ties else 0.0 for rank in range(4)]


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


def parse_reff(reff):
    """(book, chapter) of a well-formed reference to a known book, else None."""
    m = REF_RE.match(reff.strip())
    if not m or m["book"] not in BOOKS:
        return None
    return m["book"], int(m["ch"])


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


def read_bank(path):
    """The question list of one bank file, or an error message."""
    try:
        data = json.loads(pathlib.Path(path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        return None, f"cannot read {path}: {e}"
    questions = data.get("question") if isinstance(data, dict) else None
    if not isinstance(questions, list):
        return None, f"{path}: root must be an object with a 'question' array"
    return questions, None


def question_key(q):
    """What makes two questions the same one: the question, the right answer and the set
    of options, whatever letter the right one has (merging skips such a repeat)."""
    alts = frozenset(norm(q[k]) for k in ALTS)
    return norm(q["pergunta"]), norm(right_answer(q) or ""), alts


def right_answer(q):
    """The right option's text of a well-formed question, else None."""
    c = q.get("correta") if isinstance(q, dict) else None
    if isinstance(c, str) and len(c) == 1 and c in LETTERS and isinstance(q.get("resp" + c), str):
        return q["resp" + c].strip()
    return None


def giveaways(records):
    """Likely giveaways, as warnings: (name, question) pairs where the question's text
    holds another question's answer in the same reference chapter, and right answers
    that name the book of their own reference."""
    found = []
    by_chapter = collections.defaultdict(list)
    for name, q in records:
        answer = right_answer(q)
        if answer is None or not isinstance(q.get("reff"), str) or not isinstance(q.get("pergunta"), str):
            continue
        place = parse_reff(q["reff"])
        if place is None:
            continue
        words = key_words(answer)
        # A short answer counts here too: "Jó" under "Jó 1:1" is given away by its reference.
        named = set(folded_words(answer)) - STOPWORDS
        if named and named <= set(folded_words(place[0])):
            found.append(f"{name}: the answer {answer!r} names the book of its reference "
                         f"{q['reff']!r}, shown with the question")
        by_chapter[place].append((name, q, answer, words))
    for place, items in by_chapter.items():
        for name, q, answer, words in items:
            if not words:
                continue
            for other_name, other, _, _ in items:
                if other is q:
                    continue
                if words <= set(folded_words(other["pergunta"])):
                    found.append(f"{other_name} ({other['pergunta']!r}) may give away the answer "
                                 f"{answer!r} of {name} ({q['pergunta']!r})")
    return found


def figures_lines(figures):
    """The bank's figures as printed lines."""
    f = figures
    lines = [f"{f['count']} questions"]
    tiers = ", ".join(f"{t}: {f['tiers'][t]}" for t in TIERS)
    lines.append(f"tiers: {tiers}; without a tier: {f['untiered']}")
    missing = [b for b in BOOKS if b not in f["books"]]
    top = ", ".join(f"{b} {n} ({n / f['count']:.1%})" for b, n in f["books"].most_common(5))
    lines.append(f"books cited: {len(f['books'])} of {len(BOOKS)}; most cited: {top}")
    if missing:
        lines.append("books not cited: " + ", ".join(missing))
    rates = ", ".join(f"{s} {r:.1%}" for s, r in zip(STRATEGIES, f["strategies"]))
    lines.append(f"length strategies (at most {MAX_RANK_GUESS:.0%} each): {rates}")
    total = sum(f["letters"].values()) or 1
    spread = ", ".join(f"{l}={f['letters'][l]} ({f['letters'][l] / total:.0%})" for l in LETTERS)
    lines.append(f"right letters: {spread}")
    return lines


def check(bank_path, bible_path, also=()):
    """Checks a bank, with the further files of `also` merged in after it. Returns
    (errors, warnings, figures); figures is None when a file cannot be read."""
    errors, warnings = [], []
    records = []    # (name in messages, question)
    many = bool(also)
    for path in [bank_path, *also]:
        questions, problem = read_bank(path)
        if problem:
            return [problem], [], None
        label = f"{pathlib.Path(path).name} question" if many else "question"
        records += [(f"{label} {i}", q) for i, q in enumerate(questions)]
    if len(records) < MIN_QUESTIONS:
        errors.append(f"only {len(records)} questions; a round needs {MIN_QUESTIONS}")

    selection = load_selection(pathlib.Path(bible_path))
    if selection is None:
        warnings.append(f"Bible selection {bible_path} not readable; verse numbers not checked")

    letters = collections.Counter()
    tiers = collections.Counter()
    untiered = 0
    books = collections.Counter()
    seen = {}
    rank_wins, measured = [0.0] * 4, 0
    for name, q in records:
        def err(msg, name=name):
            errors.append(f"{name}: {msg}")

        def warn(msg, name=name):
            warnings.append(f"{name}: {msg}")

        if not isinstance(q, dict):
            err("not an object")
            continue
        if list(q.keys()) not in (KEYS, KEYS + [TIER_KEY]):
            err(f"keys {list(q.keys())} differ from {KEYS} (with '{TIER_KEY}' last, if given)")
        if not all(isinstance(q.get(k), str) for k in KEYS):
            err("every field but 'nivel' must be text")
            continue
        if TIER_KEY in q:
            tier = q[TIER_KEY]
            if type(tier) is not int or tier not in TIERS:
                err(f"nivel {tier!r} is not 1, 2 or 3")
            else:
                tiers[tier] += 1
        else:
            untiered += 1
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
            for rank, share in enumerate(rank_shares(lengths, right)):
                rank_wins[rank] += share
            measured += 1
        if not q["reff"].strip():
            err("empty reff")
        else:
            check_reff(q["reff"], selection, err, warn)
            place = parse_reff(q["reff"])
            if place:
                books[place[0]] += 1
        key = norm(q["pergunta"])
        if key in seen:
            first_name, first = seen[key]
            if question_key(first) == question_key(q):
                warn(f"the same question as {first_name} (merging skips it)")
            else:
                err(f"same pergunta as {first_name}")
        seen.setdefault(key, (name, q))

    count = len(records)
    total = sum(letters.values())
    if total:
        for letter in LETTERS:
            share = letters[letter] / total
            if abs(share - 0.25) > 0.05:
                warnings.append(f"letter {letter} is right in {share:.0%} of the questions")
    strategies = [w / measured if measured else 0.0 for w in rank_wins]
    for strategy, rate in zip(STRATEGIES, strategies):
        if rate > MAX_RANK_GUESS:
            errors.append(f"picking the {strategy} option wins {rate:.1%} of the questions "
                          f"(at most {MAX_RANK_GUESS:.0%}; blind guessing wins 25%)")

    # The full bank's figures: errors once it is that large, warnings while it grows.
    goal = errors if count >= GOAL_SIZE else warnings
    for tier in TIERS:
        if tiers[tier] < MIN_PER_TIER:
            goal.append(f"tier {tier} has {tiers[tier]} questions (at least {MIN_PER_TIER} in a "
                        f"bank of {GOAL_SIZE} or more)")
    if len(books) < MIN_BOOKS:
        goal.append(f"{len(books)} of the {len(BOOKS)} books are cited (at least {MIN_BOOKS} in a "
                    f"bank of {GOAL_SIZE} or more)")
    for book, n in books.most_common():
        if count and n / count > MAX_BOOK_SHARE:
            goal.append(f"{book} has {n} questions, {n / count:.1%} of the bank "
                        f"(at most {MAX_BOOK_SHARE:.0%} in a bank of {GOAL_SIZE} or more)")
    warnings += ["likely giveaway: " + g for g in giveaways(records)]

    figures = {"count": count, "tiers": tiers, "untiered": untiered, "books": books,
               "strategies": strategies, "letters": letters}
    return errors, warnings, figures


def parse_args(argv):
    """(bank, bible, also) from the command line."""
    args, also = argv[1:], []
    if "--also" in args:
        at = args.index("--also")
        args, also = args[:at], args[at + 1:]
    bank = args[0] if args else DEFAULT_BANK
    bible = args[1] if len(args) > 1 else DEFAULT_BIBLE
    return bank, bible, also


def main(argv):
    bank, bible, also = parse_args(argv)
    errors, warnings, figures = check(bank, bible, also)
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    if figures:
        for line in figures_lines(figures):
            print(line)
    print("OK" if not errors else f"{len(errors)} error(s)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
