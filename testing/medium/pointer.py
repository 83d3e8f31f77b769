"""The mouse behind gpm, driven through QMP relative moves so that the pointer lands where the test
thinks it is, however loaded the host: the graphics layer doubles a move longer than 5 pixels, and
the guest's kernel adds up the moves gpm has not read yet, so under load small steps arrive summed
and doubled. Steps of at least DOUBLED_LEAST (each and any sum of them doubled alike) keep the
pointer where the test thinks it is; the odd pixel, and distances too short for that, go in steps
of at most LINEAR_MOST with pauses. A guest starved long enough still lands elsewhere now and then,
and every later move would keep the error: after each move the pointer is looked for on the screen
and moved again from where it is drawn.
"""

import sys
import time

from pointer_pictures import locate

DOUBLED_LEAST = 6
DOUBLED_MOST = 12
LINEAR_MOST = 5
SETTLE_SECONDS = 0.3
# The pause between the presses and releases of a double click, well inside the toolkit's double
# click time.
DOUBLE_CLICK_PAUSE = 0.03
# gpm starts the pointer at the centre of the 640 x 480 screen.
START = (320, 240)
# How far from where it should be the pointer is looked for; a place it is drawn at must hold that
# long before it counts (the guest may still be drawing the last steps), and the moves made again
# from it at most CORRECTIONS times.
SEARCH_RADIUS = 160
STILL_SECONDS = 2.0
LOOK_SECONDS = 8.0
CORRECTIONS = 3


def pointer_steps(distance):
    """(doubled, single): device steps of DOUBLED_LEAST to DOUBLED_MOST, each moving twice its
    size, then steps of at most LINEAR_MOST moving their own size, that together cover distance."""
    sign, left = (1 if distance >= 0 else -1), abs(distance)
    doubled = []
    if left >= 2 * DOUBLED_LEAST:
        half = left // 2
        count = -(-half // DOUBLED_MOST)
        doubled = [sign * (half // count + (1 if i < half % count else 0)) for i in range(count)]
        left -= 2 * half
    single = []
    while left:
        step = min(LINEAR_MOST, left)
        single.append(sign * step)
        left -= step
    return doubled, single


def zip_steps(xs, ys):
    count = max(len(xs), len(ys))
    return [(xs[i] if i < len(xs) else 0, ys[i] if i < len(ys) else 0) for i in range(count)]


class Pointer:
    """The guest's pointer, where the test has moved it."""

    def __init__(self, machine):
        self.machine = machine
        self.pointer = START

    def point_to(self, x, y):
        """Moves the pointer to x, y, and again from where the screen shows it when it landed
        elsewhere."""
        if (x, y) == self.pointer:
            return
        self._move(x - self.pointer[0], y - self.pointer[1])
        self.pointer = (x, y)
        for _ in range(CORRECTIONS):
            drawn = self._drawn_at((x, y))
            if drawn is None or drawn == (x, y):
                return
            print(f"pointer drawn at {drawn}, not at {(x, y)}: moved again", file=sys.stderr)
            self._move(x - drawn[0], y - drawn[1])

    def _move(self, distance_x, distance_y):
        (doubled_x, single_x), (doubled_y, single_y) = (
            pointer_steps(distance_x), pointer_steps(distance_y))
        for dx, dy in zip_steps(doubled_x, doubled_y):
            self.machine.move_mouse(dx, dy)
            time.sleep(0.02)
        for dx, dy in zip_steps(single_x, single_y):
            time.sleep(SETTLE_SECONDS)
            self.machine.move_mouse(dx, dy)
        if single_x or single_y:
            time.sleep(SETTLE_SECONDS)

    def _drawn_at(self, target):
        """Where the screen shows the pointer: target as soon as it is drawn there, else a place
        where it stayed STILL_SECONDS, looked for over the whole screen when not near; None when
        no known pointer picture is drawn."""
        seen, since = None, time.monotonic()
        give_up = since + LOOK_SECONDS
        while True:
            drawn = locate(self.machine.screendump("pointer.ppm"), target, SEARCH_RADIUS)
            now = time.monotonic()
            if drawn == target:
                return drawn
            if drawn != seen:
                seen, since = drawn, now
            elif now - since >= STILL_SECONDS or now > give_up:
                break
            time.sleep(0.2)
        if seen is None:  # farther off than the search went, or a shape not looked for
            screen = self.machine.screendump("pointer.ppm")
            seen = locate(screen, target, max(screen.width, screen.height))
        return seen

    def button(self, down):
        self.machine.qmp("input-send-event", events=[
            {"type": "btn", "data": {"down": down, "button": "left"}}])
        time.sleep(0.1)

    def click_at(self, x, y):
        self.point_to(x, y)
        self.button(True)
        self.button(False)

    def double_click(self):
        """Two clicks where the pointer stands, quick enough to count as one double click."""
        for _ in range(2):
            for down in (True, False):
                self.machine.qmp("input-send-event", events=[
                    {"type": "btn", "data": {"down": down, "button": "left"}}])
                time.sleep(DOUBLE_CLICK_PAUSE)
