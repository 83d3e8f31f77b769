"""The mount helper's boots again after a hung guest: images finished before the hang keep their
census, the next boot starts from the first unfinished image, and boots that finish nothing end
the run. No guest here: the boots are played by a stand-in."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import mount_helper  # noqa: E402
from machine import GuestHang, MediumError  # noqa: E402


def scripted_boots(script):
    """A boot stand-in: each boot plays its lines from the next (lines, hangs) pair of script and
    records the first image it was asked for."""
    firsts = []

    def boot(first, seen):
        firsts.append(first)
        lines, hangs = script[len(firsts) - 1]
        seen.extend(lines)
        if hangs:
            raise GuestHang("blocked for more than 20 seconds")
    return boot, firsts


def finished(number, *paths):
    return [f"census {number}\t{path}" for path in paths] + [f"helper: finished {number}"]


class Resumption(unittest.TestCase):
    def test_one_boot_finishes_every_image(self):
        boot, firsts = scripted_boots([(finished(0, "a", "b") + finished(1, "c"), False)])
        self.assertEqual(mount_helper.census_tables(boot, 2), [["a", "b"], ["c"]])
        self.assertEqual(firsts, [0])

    def test_a_hang_resumes_at_the_first_unfinished_image(self):
        # Image 1's census was printed but its unmount hung: the next boot redoes it.
        boot, firsts = scripted_boots([
            (finished(0, "a") + ["census 1\tpartial"], True),
            (finished(1, "b") + finished(2, "c"), False),
        ])
        self.assertEqual(mount_helper.census_tables(boot, 3), [["a"], ["b"], ["c"]])
        self.assertEqual(firsts, [0, 1])

    def test_a_hang_on_every_image_makes_progress_each_boot(self):
        boot, firsts = scripted_boots([
            (finished(0, "a"), True), (finished(1, "b"), True), (finished(2, "c"), True),
            ([], False),
        ])
        self.assertEqual(mount_helper.census_tables(boot, 3), [["a"], ["b"], ["c"]])
        self.assertEqual(firsts, [0, 1, 2])

    def test_boots_finishing_nothing_give_up(self):
        boots = [([], True)] * mount_helper.BOOTS_WITHOUT_PROGRESS
        boot, firsts = scripted_boots(boots)
        with self.assertRaises(GuestHang):
            mount_helper.census_tables(boot, 1)
        self.assertEqual(len(firsts), mount_helper.BOOTS_WITHOUT_PROGRESS)

    def test_a_clean_end_with_an_image_unfinished_fails(self):
        boot, _ = scripted_boots([(finished(0, "a"), False)])
        with self.assertRaisesRegex(MediumError, "without finishing image 1"):
            mount_helper.census_tables(boot, 2)

    def test_an_empty_image_has_an_empty_census(self):
        boot, _ = scripted_boots([(finished(0), False)])
        self.assertEqual(mount_helper.census_tables(boot, 1), [[]])


if __name__ == "__main__":
    unittest.main()
