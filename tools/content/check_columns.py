#!/usr/bin/env python3
"""Checker for the letter-columns level bank (assets/content/columns.json).

Board rules (the board is built from these without checking them):
  - `palavra` uses only the 36 upper-case letters of the filler alphabet;
  - `grid` (boxes per column) is at least 3 (with two, the word would stand
    spelled in the row the player does not look at);
  - the filler supply suffices:
        (grid - 1) * letters <= 36 - distinct letters of the word.
Content rules:
  - words of 3 to 7 letters, no word twice;
  - `categoria` is the board's clue, shown as "Dica: " and the text: one short
    phrase of at most 30 characters in lower case ("um profeta", "a mãe de
    Jesus") that does not name the word;
  - `historia` is one or two sentences ending with a Bible reference in
    parentheses; when the chapter is in the Bible selection
    (shared/bible/blivre-selection.json) the verses must exist and carry no
    "flag";
  - levels go from easy to hard: box counts never fall, and words never get
    shorter.

Usage: python3 tools/content/check_columns.py [path/to/columns.json]
"""

import json
import os
import re
import sys
import unicodedata

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÃÂÉÊÍÓÕÔÚ"
MIN_LEN, MAX_LEN = 3, 7
MIN_GRID = 3
MAX_CLUE = 30

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT = os.path.join(REPO, "assets", "content", "columns.json")
# The Bible file lookup is shared with the crossword generator in this folder.
sys.path.insert(0, HERE)
from gen_crossword import load_bible  # noqa: E402

REF_RE = re.compile(r"\(([1-3]?\s?[A-Za-zÀ-ÿ]+(?: [A-Za-zÀ-ÿ]+)*) (\d+):(\d+)(?:-(\d+))?\)\.$")


def max_grid(word):
    """Largest box count the filler supply allows for this word."""
    spare = len(ALPHABET) - len(set(word))
    return 1 + spare // len(word)


def check(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    verses, chapters = load_bible()
    errors, warnings = [], []
    niveis = data.get("niveis")
    if not isinstance(niveis, list) or not niveis:
        print("error: no levels")
        return False
    seen = {}
    prev_grid, prev_len = 0, 0
    for i, lvl in enumerate(niveis):
        tag = "level %d" % (i + 1)
        word = lvl.get("palavra", "")
        story = lvl.get("historia", "")
        cat = lvl.get("categoria", "")
        grid = lvl.get("grid")
        if word != unicodedata.normalize("NFC", word) or story != unicodedata.normalize("NFC", story):
            errors.append("%s: text is not NFC" % tag)
        # board rules
        bad = [ch for ch in word if ch not in ALPHABET]
        if not word or bad:
            errors.append("%s: %r has letters outside the alphabet: %r" % (tag, word, bad))
            continue
        if not isinstance(grid, int) or isinstance(grid, bool) or grid < MIN_GRID:
            errors.append("%s: grid %r must be an integer of at least %d" % (tag, grid, MIN_GRID))
            continue
        need = (grid - 1) * len(word)
        supply = len(ALPHABET) - len(set(word))
        if need > supply:
            errors.append("%s: %s with grid %d needs %d fillers, only %d exist" %
                          (tag, word, grid, need, supply))
        # content rules
        if not MIN_LEN <= len(word) <= MAX_LEN:
            errors.append("%s: %s has %d letters" % (tag, word, len(word)))
        if word in seen:
            errors.append("%s: %s repeats level %d" % (tag, word, seen[word]))
        seen.setdefault(word, i + 1)
        if not cat.strip() or len(cat) > MAX_CLUE or cat[0] != cat[0].lower():
            errors.append("%s: clue %r must be a phrase of 1 to %d characters starting in lower case" %
                          (tag, cat, MAX_CLUE))
        elif word.lower() in cat.lower():
            errors.append("%s: clue %r names the word" % (tag, cat))
        if grid < prev_grid:
            errors.append("%s: grid falls from %d to %d" % (tag, prev_grid, grid))
        if len(word) < prev_len:
            errors.append("%s: word gets shorter (%d after %d)" % (tag, len(word), prev_len))
        prev_grid, prev_len = max(prev_grid, grid), max(prev_len, len(word))
        sentences = [s for s in re.split(r"(?<=[.!?])\s+", story.strip()) if s]
        if not story.strip() or len(sentences) > 2:
            errors.append("%s: story must be one or two sentences" % tag)
        m = REF_RE.search(story)
        if not m:
            errors.append("%s: story does not end with a reference like (Livro 1:2)" % tag)
            continue
        book, chap, v1, v2 = m.group(1), int(m.group(2)), int(m.group(3)), m.group(4)
        if verses is not None and "%s %d" % (book, chap) in chapters:
            texts = []
            for n in range(v1, int(v2 or v1) + 1):
                ref = "%s %d:%d" % (book, chap, n)
                if ref not in verses:
                    errors.append("%s: %s is not in the selection" % (tag, ref))
                elif "flag" in verses[ref]:
                    errors.append("%s: %s carries a flag" % (tag, ref))
                else:
                    texts.append(verses[ref]["text"])
            if texts and word.lower() not in " ".join(texts).lower():
                warnings.append("%s: %s is not in the cited verses" % (tag, word))
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    lens = [len(l.get("palavra", "")) for l in niveis]
    grids = [l.get("grid") for l in niveis if isinstance(l.get("grid"), int)]
    print("%d levels, words of %d-%d letters, grid %d-%d, %d errors" %
          (len(niveis), min(lens), max(lens), min(grids), max(grids), len(errors)))
    return not errors


if __name__ == "__main__":
    sys.exit(0 if check(sys.argv[1] if len(sys.argv) > 1 else DEFAULT) else 1)
