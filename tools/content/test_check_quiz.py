#!/usr/bin/env python3
"""The quiz checker's rules against the length of the right answer.

Run: python3 -m unittest discover -s tools/content -p 'test_*.py'
"""
import json
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_quiz  # noqa: E402

NO_BIBLE = "/nonexistent/blivre-selection.json"


def bank(n=40):
    """n questions whose options have 4, 5, 6 and 7 letters, the right one turning
    through A to D, so the longest option is right in a quarter of them."""
    out = []
    for i in range(n):
        out.append({"pergunta": f"Pergunta {i}?", "respA": "Aaaa", "respB": "Bbbbb", "respC": "Cccccc",
                    "respD": "Ddddddd", "correta": "ABCD"[i % 4], "reff": "Gênesis 1:1"})
    return out


def run(questions):
    with tempfile.TemporaryDirectory() as d:
        path = pathlib.Path(d) / "quiz.json"
        path.write_text(json.dumps({"question": questions}, ensure_ascii=False), encoding="utf-8")
        errors, _, stats = check_quiz.check(path, NO_BIBLE)
    return errors, stats[2]


def with_right(questions, i, text):
    q = questions[i]
    q["resp" + q["correta"]] = text
    return questions


def first_with_right(text):
    """The bank with question 0's right answer (A) replaced and its wrong ones at most 6 long."""
    questions = with_right(bank(), 0, text)
    questions[0]["respD"] = "Dddddd"
    return questions


def longest_right_in(questions, count):
    """Makes the right option the longest in `count` questions where it was not."""
    changed = 0
    for i, q in enumerate(questions):
        if changed == count:
            break
        if q["correta"] != "D":
            with_right(questions, i, "Certíssima")
            q["respD"] = "Dddddddd"
            changed += 1
    return questions


class LengthRules(unittest.TestCase):
    def test_cases(self):
        ratio = "question 0: the right answer {!r} ({} characters) is at least 1.5 times as long as every wrong one (6 at most)"
        cases = [
            ("options of turning lengths", bank(), [], 0.25),
            ("equally long options count a quarter each",
             [dict(q, respA="Aaaa", respB="Bbbb", respC="Cccc", respD="Dddd") for q in bank()], [], 0.25),
            ("a right answer 8 / 6 times the longest wrong one", first_with_right("Aaaaaaaa"), [], 11 / 40),
            ("a right answer 1.5 times the longest wrong one", first_with_right("Aaaaaaaaa"),
             [ratio.format("Aaaaaaaaa", 9)], 11 / 40),
            ("a right answer counted in characters, not bytes", first_with_right("Áááááááá"), [], 11 / 40),
            ("the longest option right in 11 of 40", longest_right_in(bank(), 1), [], 11 / 40),
            ("the longest option right in 12 of 40", longest_right_in(bank(), 2),
             ["picking the longest option wins 30.0% of the questions (at most 28%; blind guessing wins 25%)"],
             12 / 40),
        ]
        for what, questions, expected, guess in cases:
            with self.subTest(what):
                errors, got_guess = run(questions)
                self.assertEqual(errors, expected)
                self.assertAlmostEqual(got_guess, guess)

    def test_the_shipped_bank_keeps_the_rules(self):
        errors, _, _ = check_quiz.check(check_quiz.DEFAULT_BANK, check_quiz.DEFAULT_BIBLE)
        self.assertEqual(errors, [])


if __name__ == "__main__":
    unittest.main()
