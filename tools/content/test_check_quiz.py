#!/usr/bin/env python3
"""The quiz checker's rules: the right answer's length, tiers, the bank's figures,
merged files and likely giveaways.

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


def write(folder, name, questions):
    path = pathlib.Path(folder) / name
    path.write_text(json.dumps({"question": questions}, ensure_ascii=False), encoding="utf-8")
    return path


def check(questions, *also):
    """(errors, warnings, figures) of a bank, with further banks merged in."""
    with tempfile.TemporaryDirectory() as d:
        paths = [write(d, f"extra{k}.json", qs) for k, qs in enumerate(also)]
        return check_quiz.check(write(d, "quiz.json", questions), NO_BIBLE, paths)


def run(questions):
    errors, _, figures = check(questions)
    return errors, figures["strategies"][0]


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

    def test_rank_shares(self):
        # lengths of A..D, the right option, the chance each rank (longest first) finds it
        cases = [
            ([4, 5, 6, 7], 3, [1, 0, 0, 0]),
            ([4, 5, 6, 7], 2, [0, 1, 0, 0]),
            ([4, 5, 6, 7], 1, [0, 0, 1, 0]),
            ([4, 5, 6, 7], 0, [0, 0, 0, 1]),
            ([5, 5, 6, 4], 0, [0, 0.5, 0.5, 0]),
            ([6, 6, 6, 3], 1, [1 / 3, 1 / 3, 1 / 3, 0]),
            ([6, 6, 6, 3], 3, [0, 0, 0, 1]),
            ([4, 4, 4, 4], 2, [0.25] * 4),
        ]
        for lengths, right, shares in cases:
            with self.subTest(lengths=lengths, right=right):
                got = check_quiz.rank_shares(lengths, right)
                for g, want in zip(got, shares):
                    self.assertAlmostEqual(g, want)

    def test_every_length_rank_is_limited(self):
        # respA..respD have 4, 5, 6 and 7 letters: D is the longest, C the second longest,
        # B the second shortest, A the shortest.
        letter = {"longest": "D", "second longest": "C", "second shortest": "B", "shortest": "A"}
        for strategy in check_quiz.STRATEGIES:
            for wins, failing in ((11, False), (12, True)):
                with self.subTest(strategy=strategy, wins=wins):
                    others = [l for l in "ABCD" if l != letter[strategy]]
                    letters = [letter[strategy]] * wins + [others[k % 3] for k in range(40 - wins)]
                    questions = [dict(q, correta=l) for q, l in zip(bank(), letters)]
                    errors, _, figures = check(questions)
                    rate = figures["strategies"][check_quiz.STRATEGIES.index(strategy)]
                    self.assertAlmostEqual(rate, wins / 40)
                    message = (f"picking the {strategy} option wins {wins / 40:.1%} of the questions "
                               "(at most 28%; blind guessing wins 25%)")
                    self.assertEqual(errors, [message] if failing else [])

    def test_the_shipped_bank_keeps_the_rules(self):
        errors, _, _ = check_quiz.check(check_quiz.DEFAULT_BANK, check_quiz.DEFAULT_BIBLE)
        self.assertEqual(errors, [])


def tiered(questions, tiers):
    """The questions with "nivel" added from `tiers`, in turn."""
    return [dict(q, nivel=tiers[i % len(tiers)]) for i, q in enumerate(questions)]


def spread_bank(n, books, tiers=(1, 2, 3)):
    """n questions citing `books` in turn, with the tiers in turn."""
    out = tiered(bank(n), tiers)
    for i, q in enumerate(out):
        q["reff"] = f"{books[i % len(books)]} 1:1"
    return out


class Tiers(unittest.TestCase):
    def test_nivel_values(self):
        cases = [(1, []), (2, []), (3, []),
                 (0, ["question 0: nivel 0 is not 1, 2 or 3"]),
                 (4, ["question 0: nivel 4 is not 1, 2 or 3"]),
                 ("1", ["question 0: nivel '1' is not 1, 2 or 3"]),
                 (True, ["question 0: nivel True is not 1, 2 or 3"]),
                 (1.0, ["question 0: nivel 1.0 is not 1, 2 or 3"])]
        for value, expected in cases:
            with self.subTest(nivel=value):
                questions = tiered(bank(), [1, 2, 3])
                questions[0]["nivel"] = value
                errors, _, _ = check(questions)
                self.assertEqual(errors, expected)

    def test_nivel_comes_last_and_may_be_missing(self):
        questions = tiered(bank(), [1, 2, 3])
        q = questions[0]
        questions[0] = {k: q[k] for k in ["pergunta", "respA", "respB", "respC", "respD", "correta", "nivel", "reff"]}
        del questions[1]["nivel"]
        errors, _, figures = check(questions)
        self.assertEqual(len(errors), 1)
        self.assertIn("question 0: keys", errors[0])
        self.assertEqual(figures["untiered"], 1)
        self.assertEqual(dict(figures["tiers"]), {1: 14, 2: 12, 3: 13})


class BankFigures(unittest.TestCase):
    def test_a_full_bank_must_reach_the_figures(self):
        sixty = check_quiz.BOOKS[:60]
        cases = [
            ("1,000 questions, 60 books, tiers even", spread_bank(1002, sixty), []),
            ("tiers of exactly 250", spread_bank(1000, sixty, (1, 1, 2, 3)), []),
            ("a tier missing", spread_bank(1000, sixty, (1, 3)),
             ["tier 2 has 0 questions (at least 250 in a bank of 1000 or more)"]),
            ("a tier of 249", [dict(q, nivel=1) if i == 3 else q
                               for i, q in enumerate(spread_bank(1000, sixty, (1, 1, 2, 3)))],
             ["tier 3 has 249 questions (at least 250 in a bank of 1000 or more)"]),
            ("59 books", spread_bank(1003, check_quiz.BOOKS[:59]),
             ["59 of the 66 books are cited (at least 60 in a bank of 1000 or more)"]),
        ]
        for what, questions, expected in cases:
            with self.subTest(what):
                errors, _, _ = check(questions)
                self.assertEqual(errors, expected)

    def test_book_share(self):
        questions = spread_bank(1000, check_quiz.BOOKS[:60])
        for q in questions[:121]:
            q["reff"] = "Salmos 23:1"
        errors, _, figures = check(questions)
        self.assertEqual(figures["books"]["Salmos"], 121 + 15)
        self.assertEqual(errors, ["Salmos has 136 questions, 13.6% of the bank (at most 12% in a bank of 1000 or more)"])

    def test_a_small_bank_gets_warnings_only(self):
        errors, warnings, figures = check(spread_bank(40, ["Rute"], (1,)))
        self.assertEqual(errors, [])
        for expected in ["tier 2 has 0 questions (at least 250 in a bank of 1000 or more)",
                         "1 of the 66 books are cited (at least 60 in a bank of 1000 or more)",
                         "Rute has 40 questions, 100.0% of the bank (at most 12% in a bank of 1000 or more)"]:
            self.assertIn(expected, warnings)
        lines = "\n".join(check_quiz.figures_lines(figures))
        for expected in ["40 questions", "tiers: 1: 40, 2: 0, 3: 0; without a tier: 0",
                         "books cited: 1 of 66; most cited: Rute 40 (100.0%)",
                         "length strategies (at most 28% each): longest 25.0%, second longest 25.0%, "
                         "second shortest 25.0%, shortest 25.0%",
                         "right letters: A=10 (25%), B=10 (25%), C=10 (25%), D=10 (25%)"]:
            self.assertIn(expected, lines)


class MergedFiles(unittest.TestCase):
    def test_files_checked_together(self):
        first, second = bank(20), bank(24)
        for i, q in enumerate(second):
            q["pergunta"] = f"Outra pergunta {i}?"
        second[3] = dict(first[5])                              # the same question: merging skips it
        second[4] = dict(first[6], respA="Outra")               # the same pergunta, other options
        second[5]["correta"] = "E"
        errors, warnings, figures = check(first, second)
        self.assertEqual(figures["count"], 44)
        self.assertEqual(errors, ["extra0.json question 4: same pergunta as quiz.json question 6",
                                  "extra0.json question 5: correta 'E' is not one of A, B, C, D"])
        self.assertIn("extra0.json question 3: the same question as quiz.json question 5 (merging skips it)",
                      warnings)

    def test_command_line(self):
        cases = [
            (["check_quiz.py"], (check_quiz.DEFAULT_BANK, check_quiz.DEFAULT_BIBLE, [])),
            (["check_quiz.py", "a.json"], ("a.json", check_quiz.DEFAULT_BIBLE, [])),
            (["check_quiz.py", "a.json", "--also", "b.json", "c.json"], ("a.json", check_quiz.DEFAULT_BIBLE, ["b.json", "c.json"])),
            (["check_quiz.py", "a.json", "bible.json", "--also", "b.json"], ("a.json", "bible.json", ["b.json"])),
        ]
        for argv, expected in cases:
            with self.subTest(argv=argv):
                self.assertEqual(check_quiz.parse_args(argv), expected)

    def test_an_unreadable_file_is_reported(self):
        errors, _, figures = check_quiz.check(check_quiz.DEFAULT_BANK, NO_BIBLE, ["/nonexistent/quiz_new.json"])
        self.assertIsNone(figures)
        self.assertEqual(len(errors), 1)
        self.assertTrue(errors[0].startswith("cannot read /nonexistent/quiz_new.json"))


def question(pergunta, right, reff, wrong=("Saul", "Jônatas", "Sansão")):
    return {"pergunta": pergunta, "respA": right, "respB": wrong[0], "respC": wrong[1], "respD": wrong[2],
            "correta": "A", "reff": reff}


class Giveaways(unittest.TestCase):
    def giveaways(self, questions):
        return check_quiz.giveaways([(f"question {i}", q) for i, q in enumerate(questions)])

    def test_cases(self):
        golias = question("Quem matou o gigante Golias?", "Davi", "1 Samuel 17:50")
        cases = [
            ("the answer in a question of the same chapter",
             [golias, question("Com que Davi derrubou Golias?", "Funda", "1 Samuel 17:49", ("Lança", "Arco", "Espada"))],
             ["question 1 ('Com que Davi derrubou Golias?') may give away the answer 'Davi' of question 0 "
              "('Quem matou o gigante Golias?')"]),
            ("accents and case folded",
             [question("Quem era o pai de José?", "Jacó", "Gênesis 37:3", ("Isaque", "Labão", "Esaú")),
              question("Que presente JACO deu ao filho?", "Túnica", "Gênesis 37:3", ("Anel", "Cajado", "Espada"))],
             ["question 1 ('Que presente JACO deu ao filho?') may give away the answer 'Jacó' of question 0 "
              "('Quem era o pai de José?')"]),
            ("another chapter is left alone",
             [golias, question("Quem era o pai de Davi?", "Jessé", "1 Samuel 16:1", ("Natã", "Obede", "Boaz"))],
             []),
            ("part of a word is no giveaway",
             [golias, question("Quem era Davidson?", "Ninguém", "1 Samuel 17:1", ("Um", "Dois", "Três"))], []),
            ("every word of a longer answer must be there",
             [question("Quem eram os pais de João?", "Zacarias e Isabel", "Lucas 1:5", ("Boaz e Rute", "Ana e Elcana", "Lia e Jacó")),
              question("Quem era o pai de João?", "Zacarias", "Lucas 1:13", ("José", "Simeão", "Eli"))], []),
            ("an answer naming the book of its own reference",
             [question("Que profeta se casou com Gômer?", "Oseias", "Oseias 1:3", ("Amós", "Joel", "Naum")),
              question("Que profeta ungiu o jovem?", "Samuel", "1 Samuel 16:13", ("Natã", "Gade", "Elias"))],
             ["question 0: the answer 'Oseias' names the book of its reference 'Oseias 1:3', shown with the question",
              "question 1: the answer 'Samuel' names the book of its reference '1 Samuel 16:13', shown with the question"]),
        ]
        for what, questions, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.giveaways(questions), expected)

    def test_giveaways_are_warnings(self):
        questions = bank()
        questions[0] = question("Quem matou o gigante Golias?", "Davi", "1 Samuel 17:50", ("Saul", "Jônatas", "Sansão"))
        questions[1] = question("Com que Davi derrubou Golias?", "Funda", "1 Samuel 17:49", ("Lança", "Arco", "Espada"))
        errors, warnings, _ = check(questions)
        self.assertTrue(any(w.startswith("likely giveaway: question 1 (") for w in warnings), warnings)


if __name__ == "__main__":
    unittest.main()
