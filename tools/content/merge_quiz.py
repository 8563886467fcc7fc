#!/usr/bin/env python3
"""Merges new quiz questions into the shipped bank.

Appends the questions of tools/content/quiz_new/*.json (or the files given) to
assets/content/quiz.json, in file order, skipping a question the bank already holds
(same question, same right answer, same options, whatever their letters), writing
each record's keys in the bank's order (pergunta, respA..respD, correta, reff, nivel).
Then, if the right letters are not as even as they can be, it evens them out by
swapping option positions in the new questions only (the texts stay, the right
answer moves to another letter with its text; the shipped questions keep theirs).

The merged bank is checked with check_quiz.py first; it is written only when the
check finds no error (--dry-run writes nothing and says what would change).

Usage: merge_quiz.py [--bank quiz.json] [--bible blivre-selection.json] [--dry-run] [FILE...]
"""
import argparse
import collections
import json
import os
import pathlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_quiz  # noqa: E402

NEW_DIR = check_quiz.ROOT / "tools" / "content" / "quiz_new"
ORDER = check_quiz.KEYS + [check_quiz.TIER_KEY]
LETTERS = check_quiz.LETTERS


class MergeError(Exception):
    pass


def read_questions(path):
    questions, problem = check_quiz.read_bank(path)
    if problem:
        raise MergeError(problem)
    for i, q in enumerate(questions):
        if not isinstance(q, dict) or not all(isinstance(q.get(k), str) for k in check_quiz.KEYS):
            raise MergeError(f"{path}: question {i} is not an object with text fields {check_quiz.KEYS}")
        unknown = [k for k in q if k not in ORDER]
        if unknown:
            raise MergeError(f"{path}: question {i} has unknown fields {unknown}")
    return questions


def ordered(q):
    """The record with its keys in the bank's order."""
    return {k: q[k] for k in ORDER if k in q}


def swap_right_to(q, letter):
    """Moves the right option to `letter`, the option there taking its old place."""
    old = q["correta"]
    if old != letter:
        q["resp" + old], q["resp" + letter] = q["resp" + letter], q["resp" + old]
        q["correta"] = letter


def even_letters(bank, movable):
    """Swaps option positions in the questions at the indices `movable` (the last ones
    first) until the right letters over the whole bank differ by at most one, or no
    movable question is left to even them further. Returns how many were changed."""
    counts = collections.Counter(q["correta"] for q in bank if q["correta"] in LETTERS)
    free = [i for i in reversed(movable) if bank[i]["correta"] in LETTERS]
    changed = 0
    while True:
        most = max(LETTERS, key=lambda l: (counts[l], l))
        least = min(LETTERS, key=lambda l: (counts[l], l))
        if counts[most] - counts[least] <= 1:
            break
        pick = next((i for i in free if bank[i]["correta"] == most), None)
        if pick is None:
            break
        free.remove(pick)
        swap_right_to(bank[pick], least)
        counts[most] -= 1
        counts[least] += 1
        changed += 1
    return changed


def merge(bank_path, files, bible_path, dry_run=False, out=print):
    """Merges `files` into the bank at `bank_path`. Returns 0 on success, 1 when the
    merge is refused (nothing is written then)."""
    try:
        bank = [ordered(q) for q in read_questions(bank_path)]
        incoming = [(str(f), read_questions(f)) for f in files]
    except MergeError as e:
        out(f"error: {e}")
        return 1
    known = {check_quiz.question_key(q) for q in bank}
    start = len(bank)
    for name, questions in incoming:
        added = skipped = 0
        for q in questions:
            key = check_quiz.question_key(q)
            if key in known:
                skipped += 1
                continue
            known.add(key)
            bank.append(ordered(q))
            added += 1
        out(f"{name}: {added} added, {skipped} already in the bank")
    moved = even_letters(bank, list(range(start, len(bank))))
    out(f"{len(bank) - start} new questions, {len(bank)} in all; "
        f"{moved} had their options moved to even out the right letters")

    text = json.dumps({"question": bank}, ensure_ascii=False, indent=2) + "\n"
    folder = pathlib.Path(bank_path).resolve().parent
    fd, tmp = tempfile.mkstemp(prefix=".quiz-merge-", suffix=".json", dir=folder)
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        errors, warnings, figures = check_quiz.check(tmp, bible_path)
        for e in errors:
            out(f"error: {e}")
        if figures:
            for line in check_quiz.figures_lines(figures):
                out(line)
        if errors:
            out(f"not merged: the merged bank has {len(errors)} error(s)")
            return 1
        if dry_run:
            out("dry run: nothing written")
            return 0
        os.replace(tmp, bank_path)
        tmp = None
        out(f"written {bank_path}")
        return 0
    finally:
        if tmp and os.path.exists(tmp):
            os.unlink(tmp)


def main(argv):
    parser = argparse.ArgumentParser(description="Merges new quiz questions into the shipped bank.")
    parser.add_argument("files", nargs="*", help="bank files to merge (default: tools/content/quiz_new/*.json)")
    parser.add_argument("--bank", default=str(check_quiz.DEFAULT_BANK))
    parser.add_argument("--bible", default=str(check_quiz.DEFAULT_BIBLE))
    parser.add_argument("--dry-run", action="store_true", help="check and report, write nothing")
    args = parser.parse_args(argv[1:])
    files = args.files or sorted(NEW_DIR.glob("*.json"))
    if not files:
        print(f"error: no files to merge in {NEW_DIR}")
        return 1
    return merge(args.bank, files, args.bible, args.dry_run)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
