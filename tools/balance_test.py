#!/usr/bin/env python3
"""Checks the figures tools/balance draws from the bot's fight lines: python3 tools/balance_test.py"""

import sys

sys.dont_write_bytecode = True  # keeps tools/ free of caches

import importlib.machinery
import importlib.util
import os
import unittest

_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "balance")
_loader = importlib.machinery.SourceFileLoader("balance", _path)
_spec = importlib.util.spec_from_loader("balance", _loader)
balance = importlib.util.module_from_spec(_spec)
_loader.exec_module(balance)


def fights(*rows):
    """(level, won, seconds) rows -> bot lines numbered from 1."""
    return [{"fight": i + 1, "level": lv, "won": won, "coins": 0, "fight_seconds": s,
             "heroes": []} for i, (lv, won, s) in enumerate(rows)]


def finished_run(last=3, per_level=1, seconds=20.0):
    rows = []
    for lv in range(1, last + 1):
        rows += [(lv, False, seconds)] * (per_level - 1) + [(lv, True, seconds)]
    return rows


class SeedFigures(unittest.TestCase):
    def test_counts_fights_per_level_first_loss_and_arrival(self):
        f = balance.seed_figures(fights((1, True, 16), (2, True, 20), (3, False, 30),
                                        (3, False, 31), (3, True, 25), (4, True, 40)),
                                 last_level=4)
        self.assertTrue(f["first_fight_won"])
        self.assertEqual(f["first_loss_level"], 3)
        self.assertEqual(f["fights_per_level"], {1: 1, 2: 1, 3: 3, 4: 1})
        self.assertEqual((f["worst_level"], f["max_fights_per_level"]), (3, 3))
        self.assertEqual(f["reached_fight"], 6)  # the first fight played on the last level
        self.assertTrue(f["finished"])
        self.assertEqual((f["min_seconds"], f["max_seconds"]), (16, 40))

    def test_fights_beyond_the_last_level_do_not_count(self):
        f = balance.seed_figures(fights((1, True, 20), (2, True, 20), (3, False, 5)),
                                 last_level=2)
        self.assertIsNone(f["first_loss_level"])
        self.assertEqual(f["min_seconds"], 20)
        self.assertEqual(f["fights"], 2)

    def test_a_run_stuck_before_the_last_level_is_not_finished(self):
        f = balance.seed_figures(fights((1, False, 20), (1, False, 20)), last_level=2)
        self.assertFalse(f["first_fight_won"])
        self.assertIsNone(f["reached_fight"])
        self.assertFalse(f["finished"])


class Median(unittest.TestCase):
    def test_never_sorts_after_every_number(self):
        cases = [([3, 1, 2], 2), ([4, 1, 2, 3], 2.5), ([None, 5, 1], 5),
                 ([None, None, 1], None), ([None, 2, 4, 6], 5), ([], None)]
        for values, want in cases:
            with self.subTest(values=values):
                self.assertEqual(balance.median(values), want)


class Targets(unittest.TestCase):
    def evaluate(self, runs):
        figs = [balance.seed_figures(fights(*r), last_level=3) for r in runs]
        old = balance.LAST_LEVEL
        balance.LAST_LEVEL = 3
        try:
            return {t["name"].split()[0] + " " + t["name"].split()[1]: t
                    for t in balance.evaluate(figs)}
        finally:
            balance.LAST_LEVEL = old

    def test_the_median_seed_decides_and_the_spread_is_reported(self):
        slow = finished_run(per_level=6)
        good = finished_run(per_level=2)
        t = self.evaluate([slow, good, good])
        self.assertTrue(t["No level"]["met"])
        self.assertEqual(t["No level"]["spread"], "2 to 6")
        t = self.evaluate([slow, slow, good])
        self.assertFalse(t["No level"]["met"])

    def test_unfinished_seeds_miss_the_fight_limits(self):
        stuck = [(1, True, 20)] + [(2, False, 20)] * 3
        t = self.evaluate([stuck, stuck, finished_run()])
        self.assertFalse(t["No level"]["met"])
        self.assertFalse(t["Level 3"]["met"])
        self.assertIn("not reached", t["Level 3"]["spread"])

    def test_fight_length_bounds_and_early_losses(self):
        short = [(1, True, 10.0), (2, False, 20), (2, True, 20), (3, True, 20)]
        t = self.evaluate([short, short, finished_run()])
        self.assertFalse(t["Every fight"]["met"])
        self.assertFalse(t["The first"]["met"])  # lost at level 2
        self.assertTrue(t["Level 1"]["met"])


class Options(unittest.TestCase):
    def test_seeds_is_a_count_and_seed_picks_some(self):
        cases = [
            ([], list(range(1, 16))),
            (["--seeds", "3"], [1, 2, 3]),
            (["--seeds", "1"], [1]),
            (["--seed", "7"], [7]),
            (["--seed", "3,7,9"], [3, 7, 9]),
            (["--seed", "5-8"], [5, 6, 7, 8]),
        ]
        for argv, seeds in cases:
            with self.subTest(argv=argv):
                self.assertEqual(balance.parse_args(argv).seeds, seeds)

    def test_bad_seed_options_are_refused(self):
        for argv in (["--seeds", "0"], ["--seeds", "1-15"], ["--seeds", "x"],
                     ["--seed", ""], ["--seeds", "3", "--seed", "4"]):
            with self.subTest(argv=argv), self.assertRaises(SystemExit), \
                    open(os.devnull, "w") as quiet:
                old, sys.stderr = sys.stderr, quiet
                try:
                    balance.parse_args(argv)
                finally:
                    sys.stderr = old


if __name__ == "__main__":
    unittest.main()
