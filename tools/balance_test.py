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
    """(level, won, seconds[, bonus]) rows -> bot lines numbered from 1."""
    out = []
    for i, row in enumerate(rows):
        lv, won, s = row[:3]
        rec = {"fight": i + 1, "level": lv, "won": won, "coins": 0, "fight_seconds": s,
               "heroes": []}
        if len(row) > 3 and row[3]:
            rec["bonus"] = True
        out.append(rec)
    return out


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

    def test_a_bonus_fight_is_played_but_is_neither_a_fight_of_its_level_nor_a_loss(self):
        f = balance.seed_figures(fights((1, True, 20), (2, True, 20), (2, False, 30, True),
                                        (2, True, 20), (3, True, 25)), last_level=3)
        self.assertIsNone(f["first_loss_level"])
        self.assertEqual(f["fights_per_level"], {1: 1, 2: 2, 3: 1})
        self.assertEqual(f["reached_fight"], 5)
        self.assertEqual(f["bonus_fights"], 1)
        self.assertAlmostEqual(f["mean_per_level"], 4 / 3)
        self.assertEqual(f["max_seconds"], 30)  # its length still counts

    def test_a_run_stuck_before_the_last_level_is_not_finished(self):
        f = balance.seed_figures(fights((1, False, 20), (1, False, 20)), last_level=2)
        self.assertFalse(f["first_fight_won"])
        self.assertIsNone(f["reached_fight"])
        self.assertFalse(f["finished"])
        self.assertIsNone(f["mean_per_level"])


class Median(unittest.TestCase):
    def test_never_sorts_after_every_number(self):
        cases = [([3, 1, 2], 2), ([4, 1, 2, 3], 2.5), ([None, 5, 1], 5),
                 ([None, None, 1], None), ([None, 2, 4, 6], 5), ([], None)]
        for values, want in cases:
            with self.subTest(values=values):
                self.assertEqual(balance.median(values), want)


class Targets(unittest.TestCase):
    def evaluate(self, runs, others=None, last=3):
        old = balance.LAST_LEVEL
        balance.LAST_LEVEL = last
        try:
            def figs(rs):
                return [balance.seed_figures(fights(*r), last_level=last) for r in rs]
            other = {k: figs(v) for k, v in (others or {}).items()}
            return {t["name"].split()[0] + " " + t["name"].split()[1]: t
                    for t in balance.evaluate(figs(runs), other)}
        finally:
            balance.LAST_LEVEL = old

    def test_the_median_seed_decides_and_the_spread_is_reported(self):
        slow = finished_run(per_level=7)
        good = finished_run(per_level=2)
        t = self.evaluate([slow, good, good])
        self.assertTrue(t["No level"]["met"])
        self.assertEqual(t["No level"]["spread"], "2 to 7")
        t = self.evaluate([slow, slow, good])
        self.assertFalse(t["No level"]["met"])

    def test_unfinished_seeds_miss_the_fight_limits(self):
        stuck = [(1, True, 20)] + [(2, False, 20)] * 3
        t = self.evaluate([stuck, stuck, finished_run()])
        self.assertFalse(t["No level"]["met"])
        self.assertFalse(t["Level 3"]["met"])
        self.assertFalse(t["Levels 1"]["met"])
        self.assertIn("not reached", t["Level 3"]["spread"])

    def test_fight_length_bounds_and_early_losses(self):
        short = [(1, True, 10.0), (2, False, 20), (2, True, 20), (3, True, 20)]
        t = self.evaluate([short, short, finished_run()])
        self.assertFalse(t["Every fight"]["met"])
        self.assertFalse(t["The first"]["met"])  # lost at level 2
        self.assertTrue(t["Level 1"]["met"])

    def test_fight_length_bounds(self):
        cases = [(20.0, 90.0, True), (19.9, 40.0, False), (25.0, 90.1, False)]
        for lo, hi, met in cases:
            with self.subTest(lo=lo, hi=hi):
                run = [(1, True, lo), (2, True, 30), (3, True, hi)]
                self.assertEqual(self.evaluate([run] * 3)["Every fight"]["met"], met)

    def test_first_loss_window(self):
        # (level of the first loss or None for never, met) with the window 6 to 12.
        cases = [(5, False), (6, True), (12, True), (13, False), (None, False)]
        for loss, met in cases:
            with self.subTest(loss=loss):
                rows = []
                for lv in range(1, 15):
                    rows += [(lv, False, 30)] if lv == loss else []
                    rows.append((lv, True, 30))
                self.assertEqual(self.evaluate([rows], last=14)["The first"]["met"], met)

    def test_fights_a_level_and_arrival_windows(self):
        # Forty levels; `losses` of them are lost once first: (losses, per-level met, reach met).
        cases = [(11, False, False),   # 51 fights: 1.28 a level, level 40 at fight 50
                 (12, True, False),    # 1.3 a level, but level 40 at fight 52
                 (20, True, True),     # 1.5 a level, level 40 at fight 59
                 (40, True, True),     # 2.0 a level, level 40 at fight 79
                 (46, False, True)]    # 86 fights: 2.15 a level, level 40 at fight 85
        for losses, per_level_met, reach_met in cases:
            with self.subTest(losses=losses):
                rows = []
                extra = losses
                for lv in range(1, 41):
                    lost = 2 if extra > 40 and lv <= extra - 40 else (1 if lv <= extra else 0)
                    rows += [(lv, False, 30)] * lost + [(lv, True, 30)]
                t = self.evaluate([rows], last=40)
                self.assertEqual(t["Levels 1"]["met"], per_level_met)
                self.assertEqual(t["Level 40"]["met"], reach_met)

    def test_the_other_strategies_need_more_fights(self):
        full = [(1, True, 20), (2, False, 20), (3, False, 20), (2, True, 20), (3, True, 20),
                (4, True, 20)]  # level 4 at fight 6
        # (fights before level 4 of near, of no-gun, near met, no-gun met)
        cases = [(7, 6, False, False),   # +17 % and 0 %
                 (8, 7, True, True),     # +33 % and +17 %
                 (None, 7, True, True)]  # near never gets there
        for near_at, nogun_at, near_met, nogun_met in cases:
            with self.subTest(near=near_at, nogun=nogun_at):
                def run(at):
                    if at is None:
                        return [(1, True, 20)] + [(2, False, 20)] * 8
                    return [(1, True, 20)] + [(2, False, 20)] * (at - 4) + \
                        [(lv, True, 20) for lv in (2, 3, 4)]
                t = self.evaluate([full] * 3, {"near": [run(near_at)] * 3,
                                               "no-gun": [run(nogun_at)] * 3}, last=4)
                self.assertEqual(t["Strategy near"]["met"], near_met)
                self.assertEqual(t["Strategy no-gun"]["met"], nogun_met)

    def test_full_that_never_arrives_misses_every_comparison(self):
        stuck = [(1, True, 20)] + [(2, False, 20)] * 3
        t = self.evaluate([stuck] * 3, {"near": [stuck] * 3}, last=3)
        self.assertFalse(t["Strategy near"]["met"])


class Curve(unittest.TestCase):
    def test_levels_after_the_last_counted_one_are_drawn_without_bonus_fights(self):
        recs = fights((1, True, 20), (2, False, 30), (2, True, 40), (2, True, 50, True),
                      (3, True, 60))
        runs = [(recs, balance.seed_figures(recs, last_level=1))]
        self.assertEqual(balance.level_columns(runs, "fights", 3), {1: [1], 2: [2], 3: [1]})
        self.assertEqual(balance.level_columns(runs, "seconds", 2),
                         {1: [20], 2: [30, 40, 50]})
        rows = balance.curve_table(runs, 1, 3)
        self.assertEqual(rows, ["| 1 to 3 | 1.33 | 40.0 s | 60.0 s | 1 of 1 |"])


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
