"""The bench image's test scene: a scrolling list of rows in all nine
languages. Keys and the wheel keep the focused row in view, and the pointer
follows the tablet without leaving a trace on the screen."""
import subprocess
import time

import pytest
from machine import ROOT, Machine
from test_setup import open_setup

BENCH_CODE = ROOT / "build" / "bench" / "code.fd"
SCENE_LINE = "bench: scene"
# The focused row's ground.
ACCENT = (0x1C, 0xEC, 0xFE)
# The screen that the board presents first, and where the scene's list lies
# on it: the whole screen but a margin.
WIDTH, HEIGHT = 1024, 768
MARGIN = 24
LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM = MARGIN, MARGIN, WIDTH - MARGIN, HEIGHT - MARGIN
# The third and fourth rows as the scene opens: once the list has scrolled
# they show other rows.
THIRD_ROWS = (88, 152)
THIRD_ROWS_AREA = f"{LIST_RIGHT - LIST_LEFT}x{THIRD_ROWS[1] - THIRD_ROWS[0]}+{LIST_LEFT}+{THIRD_ROWS[0]}"


@pytest.fixture
def scene(tmp_path):
    if not BENCH_CODE.exists():
        pytest.fail("build/bench/code.fd is missing; ./test vm builds it")
    machine = Machine(tmp_path / "scene", BENCH_CODE)
    machine.start()
    try:
        open_setup(machine)
        machine.wait_for(SCENE_LINE)
        time.sleep(1)
        size = screen_size(machine.screenshot(tmp_path / "opened.png"))
        assert size == (WIDTH, HEIGHT), f"the scene opened on a {size[0]} x {size[1]} screen"
        yield machine
    finally:
        machine.stop()


def screen_size(path):
    text = subprocess.run(["identify", "-format", "%w %h", str(path)], check=True, capture_output=True,
                          text=True).stdout
    width, height = text.split()
    return int(width), int(height)


def accent_rows(path):
    """The screen lines, top to bottom, whose middle of the list is the
    focused row's colour."""
    x = (LIST_LEFT + LIST_RIGHT) // 2
    text = subprocess.run(["convert", str(path), "-crop", f"1x{HEIGHT}+{x}+0", "txt:-"], check=True,
                          capture_output=True, text=True).stdout
    lines = []
    for line in text.splitlines()[1:]:
        where, _, rest = line.partition(":")
        colour = rest.split("#")[1][:6]
        if tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4)) == ACCENT:
            lines.append(int(where.split(",")[1]))
    return lines


def focus_in_view(machine, path):
    machine.screenshot(path)
    rows = accent_rows(path)
    return bool(rows) and LIST_TOP <= min(rows) and max(rows) <= LIST_BOTTOM


def settle(machine, path, check, deadline_seconds=10):
    deadline = time.monotonic() + deadline_seconds
    while not check(machine, path):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.3)
    return True


def scrolled_with_focus_in_view(first):
    """The focused row is in view, outside the third and fourth rows, and
    those show other rows than at the start."""
    def check(machine, path):
        if not focus_in_view(machine, path):
            return False
        rows = accent_rows(path)
        if max(rows) >= THIRD_ROWS[0] and min(rows) <= THIRD_ROWS[1]:
            return False
        return differs(first, path, THIRD_ROWS_AREA) > 0
    return check


def test_keys_keep_the_focus_in_view(scene, tmp_path):
    first = tmp_path / "first.png"
    assert settle(scene, first, focus_in_view)
    start = min(accent_rows(first))
    for _ in range(30):
        scene.send_keys("down")
        time.sleep(0.1)
    assert settle(scene, tmp_path / "down.png", scrolled_with_focus_in_view(first), deadline_seconds=60)
    scene.send_keys("home")
    assert settle(scene, tmp_path / "home.png", lambda m, p: focus_in_view(m, p) and min(accent_rows(p)) == start,
                  deadline_seconds=30)


# The tablet's wheel, read by the board through USB I/O, turns as the Down
# key does.
def test_the_wheel_keeps_the_focus_in_view(scene, tmp_path):
    first = tmp_path / "first.png"
    assert settle(scene, first, focus_in_view)
    scene.move_pointer(LIST_RIGHT - 4, LIST_BOTTOM - 4, WIDTH, HEIGHT)
    for _ in range(30):
        scene.wheel(down=True)
        time.sleep(0.1)
    assert settle(scene, tmp_path / "wheel_down.png", scrolled_with_focus_in_view(first), deadline_seconds=60)


def differs(first, second, area):
    """Pixels that differ between two screenshots inside `area` (w x h + x + y)."""
    result = subprocess.run(["compare", "-metric", "AE", "-extract", area, str(first), str(second), "null:"],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def test_the_cursor_follows_the_tablet_and_leaves_no_trace(scene, tmp_path):
    away = (1010, 20)
    spot = (600, 400)
    area = "96x96+552+352"
    size = (WIDTH, HEIGHT)
    scene.move_pointer(*away, *size)
    time.sleep(1)
    before = scene.screenshot(tmp_path / "before.png")
    scene.move_pointer(*spot, *size)
    time.sleep(1)
    over = scene.screenshot(tmp_path / "over.png")
    assert differs(before, over, area) > 0, "no cursor drawn where the tablet points"
    for step in range(10):
        scene.move_pointer(spot[0] + step * 3, spot[1] + step * 2, *size)
        time.sleep(0.05)
    scene.move_pointer(*away, *size)
    time.sleep(1)
    after = scene.screenshot(tmp_path / "after.png")
    assert differs(before, after, area) == 0, "the cursor left a trace"
