#!/usr/bin/env python3
"""Merging new question files into the bank: appended in order, repeats skipped, keys
in the bank's order, right letters evened out by moving options, nothing written when
the merged bank would not pass the checker.

Run: python3 -m unittest discover -s tools/content -p 'test_*.py'
"""
import collections
import json
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import merge_quiz  # noqa: E402

NO_BIBLE = "/nonexistent/blivre-selection.json"
LENGTHS = ["Aaaa", "Bbbbb", "Cccccc", "Ddddddd"]


def questions(prefix, n, letters="ABCD", tier=None):
    out = []
    for i in range(n):
        q = {"pergunta": f"{prefix} {i}?", "respA": LENGTHS[0], "respB": LENGTHS[1], "respC": LENGTHS[2],
             "respD": LENGTHS[3], "correta": letters[i % len(letters)], "reff": "Rute 1:1"}
        if tier:
            q["nivel"] = tier
        out.append(q)
    return out


class Merge(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.dir.name)
        self.bank = self.write("quiz.json", questions("Antiga", 40, tier=1))
        self.before = self.bank.read_bytes()
        self.log = []

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, qs):
        path = self.path / name
        path.write_text(json.dumps({"question": qs}, ensure_ascii=False), encoding="utf-8")
        return path

    def merge(self, *files, dry_run=False):
        return merge_quiz.merge(self.bank, list(files), NO_BIBLE, dry_run, self.log.append)

    def merged(self):
        return json.loads(self.bank.read_text(encoding="utf-8"))["question"]

    def test_appends_in_order_skipping_repeats_with_the_keys_in_order(self):
        first = questions("Nova", 8, tier=2)
        repeat = dict(questions("Antiga", 1)[0], respA=LENGTHS[1], respB=LENGTHS[0], correta="B", nivel=3)
        first.append({"nivel": 3, "reff": "Rute 1:2", "correta": "C", "respD": "Dd", "respC": "Cc",
                      "respB": "Bb", "respA": "Aa", "pergunta": "Fora de ordem?"})
        second = questions("Nova", 3, tier=2) + [repeat] + questions("Segunda", 4)
        rc = self.merge(self.write("a.json", first), self.write("b.json", second))
        self.assertEqual(rc, 0, self.log)
        bank = self.merged()
        self.assertEqual([q["pergunta"] for q in bank],
                         [f"Antiga {i}?" for i in range(40)] + [f"Nova {i}?" for i in range(8)]
                         + ["Fora de ordem?"] + [f"Segunda {i}?" for i in range(4)])
        for q in bank:
            self.assertEqual(list(q), [k for k in merge_quiz.ORDER if k in q])
        self.assertNotIn("nivel", bank[-1])
        self.assertIn(f"{self.path / 'b.json'}: 4 added, 4 already in the bank", self.log)

    def test_right_letters_evened_by_moving_options(self):
        new = questions("Nova", 21, letters="A", tier=2)
        for i, q in enumerate(new):      # all right under A, of every length in turn
            texts = LENGTHS[i % 4:] + LENGTHS[:i % 4]
            q.update(zip(("respA", "respB", "respC", "respD"), texts))
        right = {q["pergunta"]: q["respA"] for q in new}
        self.assertEqual(self.merge(self.write("a.json", new)), 0, self.log)
        bank = self.merged()
        counts = collections.Counter(q["correta"] for q in bank)
        self.assertLessEqual(max(counts.values()) - min(counts.values()), 1, counts)
        self.assertEqual([q["correta"] for q in bank[:40]], list("ABCD") * 10)   # the shipped ones stay
        for q in bank[40:]:
            self.assertEqual(q["resp" + q["correta"]], right[q["pergunta"]])      # the right text moved with it
            self.assertEqual(sorted(q[k] for k in ("respA", "respB", "respC", "respD")), sorted(LENGTHS))

    def test_nothing_written_when_refused(self):
        long_option = questions("Nova", 4)
        long_option[0]["respA"] = "x" * 41
        cases = [
            ("the merged bank breaks a rule", [self.write("a.json", long_option)], "not merged: the merged bank has 2 error(s)"),
            ("a file that is not a bank", [self.write("b.json", {"x": 1})], "root must be an object"),
            ("a record without its fields", [self.write("c.json", [{"pergunta": "Só?"}])], "is not an object with text fields"),
            ("an unknown field", [self.write("d.json", [dict(questions("Nova", 1)[0], dica="x")])], "unknown fields ['dica']"),
            ("a missing file", [self.path / "nenhum.json"], "cannot read"),
        ]
        for what, files, message in cases:
            with self.subTest(what):
                self.log.clear()
                self.assertEqual(self.merge(*files), 1)
                self.assertTrue(any(message in line for line in self.log), self.log)
                self.assertEqual(self.bank.read_bytes(), self.before)
        self.assertEqual(sorted(p.name for p in self.path.iterdir() if p.name.startswith(".")), [])

    def test_dry_run_writes_nothing(self):
        self.assertEqual(self.merge(self.write("a.json", questions("Nova", 4)), dry_run=True), 0)
        self.assertEqual(self.bank.read_bytes(), self.before)
        self.assertIn("dry run: nothing written", self.log)


if __name__ == "__main__":
    unittest.main()
