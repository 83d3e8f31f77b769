"""The harness's pointer: the drawn pointer is found on a screendump, and a pointer that a starved
guest left elsewhere is moved again until it is drawn where the test wants it. No guest here: a
stand-in draws the pointer where the moves it was sent put it, on a fake clock."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import pointer  # noqa: E402
import pointer_pictures  # noqa: E402
from pictures import Picture  # noqa: E402

WIDTH, HEIGHT = 640, 480
BACKGROUND = (248, 246, 230)


def screen_with(picture, at):
    """The background with the pointer picture's hot spot at `at` (None: no pointer)."""
    rgb = bytearray(bytes(BACKGROUND) * WIDTH * HEIGHT)
    if at is not None:
        (hot_x, hot_y), rows = picture
        for y, row in enumerate(rows):
            for x, tone in enumerate(row):
                px, py = at[0] + x - hot_x, at[1] + y - hot_y
                if tone != " " and 0 <= px < WIDTH and 0 <= py < HEIGHT:
                    at_byte = 3 * (py * WIDTH + px)
                    rgb[at_byte:at_byte + 3] = bytes([pointer_pictures.TONES[tone]] * 3)
    return Picture(WIDTH, HEIGHT, bytes(rgb))


class FakeClock:
    def __init__(self):
        self.now = 0.0

    def monotonic(self):
        return self.now

    def sleep(self, seconds):
        self.now += seconds


class GuestStandIn:
    """Moves as the program applies them (doubled above 5 pixels, clamped to the screen); the
    first move lands `slip` pixels off, as when a starved guest summed steps."""

    def __init__(self, slip=(0, 0)):
        self.at = pointer.START
        self.slip = slip

    def move_mouse(self, dx, dy):
        (sx, sy), self.slip = self.slip, (0, 0)
        self.at = (min(max(self.at[0] + self.doubled(dx) + sx, 0), WIDTH),
                   min(max(self.at[1] + self.doubled(dy) + sy, 0), HEIGHT))

    @staticmethod
    def doubled(delta):
        return 2 * delta if abs(delta) > 5 else delta

    def screendump(self, name="screen.ppm"):
        return screen_with(pointer_pictures.ARROW, self.at)


class LocateTest(unittest.TestCase):
    def test_pictures_found_at_their_hot_spot(self):
        cases = [("arrow", pointer_pictures.ARROW, (200, 150), (230, 170)),
                 ("arrow cut by the bottom edge", pointer_pictures.ARROW, (40, 470), (40, 470)),
                 ("text beam", pointer_pictures.TEXT_BEAM, (300, 300), (290, 310)),
                 ("hourglass", pointer_pictures.HOURGLASS, (120, 90), (120, 90))]
        for what, picture, at, near in cases:
            with self.subTest(what):
                self.assertEqual(pointer_pictures.locate(screen_with(picture, at), near, 160), at)

    def test_nothing_found_without_a_pointer_or_beyond_the_radius(self):
        self.assertIsNone(pointer_pictures.locate(screen_with(None, None), (100, 100), 160))
        far = screen_with(pointer_pictures.ARROW, (500, 400))
        self.assertIsNone(pointer_pictures.locate(far, (100, 100), 160))


class PointToTest(unittest.TestCase):
    def setUp(self):
        self.clock = FakeClock()
        self.saved = pointer.time
        pointer.time = self.clock

    def tearDown(self):
        pointer.time = self.saved

    def test_lands_where_asked_after_a_slip(self):
        for slip in ((0, 0), (1, 0), (73, -65), (-200, -120)):
            with self.subTest(slip=slip):
                guest = GuestStandIn(slip)
                moved = pointer.Pointer(guest)
                for target in ((460, 455), (40, 470), (151, 213)):
                    moved.point_to(*target)
                    self.assertEqual(guest.at, target)
                    self.assertEqual(moved.pointer, target)


if __name__ == "__main__":
    unittest.main()
