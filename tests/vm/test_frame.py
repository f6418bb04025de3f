"""The advanced frame's live parts: the hardware monitor's readouts take the
place of their placeholders while setup stands still, the pointer's cursor
is drawn where the pointer is, a hint bubble opens under it over the top
bar, and the language popup changes every text of the frame at once."""
import subprocess
import time

import varstore
from test_setup import BAR, GROUND, open_setup, pixel, wait_for_pixels

WHITE = (0xFF, 0xFF, 0xFF)
# The monitor's processor section, and the language and hot-key buttons.
READOUTS = (784, 160, 212, 110)
LANGUAGE_BUTTON = (579, 50)
HOT_KEYS = (944, 50)
# The languages in the order the popup lists them.
LANGUAGES = ["en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP"]


def crop(path, box):
    x, y, w, h = box
    return subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"],
                          check=True, capture_output=True).stdout


def wait_for_change(machine, path, box, before, deadline_seconds=40):
    """Screenshots until the area differs from `before`; the last picture."""
    deadline = time.monotonic() + deadline_seconds
    while True:
        machine.screenshot(path)
        seen = crop(path, box)
        if seen != before:
            return seen
        assert time.monotonic() < deadline, f"{box} did not change"
        time.sleep(0.5)


def choose_language(machine, tmp_path, current, wanted):
    """Opens the popup from its button and walks down to the language."""
    machine.click(*LANGUAGE_BUTTON)
    # The popup is a white-framed card under the button, on the current
    # language; it is drawn before the keys reach its list.
    time.sleep(1.5)
    machine.screenshot(tmp_path / f"popup-{current}.png")
    steps = LANGUAGES.index(wanted) - LANGUAGES.index(current)
    machine.send_keys(*(["down"] * steps), "ret")


def test_readouts_cursor_hints_and_languages(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    shot = tmp_path / "frame.png"
    expected = {(760, 300): GROUND, (10, 40): BAR}
    assert wait_for_pixels(machine, shot, expected) == expected
    placeholders = crop(shot, READOUTS)

    # After one round of ticks the panel shows the board's readings.
    wait_for_change(machine, tmp_path / "readouts.png", READOUTS, placeholders)

    # The cursor is an arrow whose tip is the pointer's position.
    machine.move_pointer(752, 290)
    arrow = {(755, 300): WHITE, (768, 292): GROUND}
    assert wait_for_pixels(machine, tmp_path / "cursor.png", arrow) == arrow

    # Over the language button a bubble opens 32 pixels under the pointer.
    machine.move_pointer(*LANGUAGE_BUTTON)
    bubble = {(LANGUAGE_BUTTON[0] + 60, LANGUAGE_BUTTON[1] + 38): WHITE}
    assert wait_for_pixels(machine, tmp_path / "hint.png", bubble) == bubble
    machine.move_pointer(*HOT_KEYS)
    time.sleep(1)
    machine.screenshot(tmp_path / "hint-hot-keys.png")

    top_bar = (520, 28, 504, 44)
    english = crop(tmp_path / "readouts.png", top_bar)
    current = "en-US"
    for wanted in ("de-DE", "ru-RU", "ja-JP"):
        before = crop(machine.screenshot(tmp_path / "before.png"), top_bar)
        choose_language(machine, tmp_path, current, wanted)
        # The top bar's buttons are drawn in the new language at once.
        after = wait_for_change(machine, tmp_path / f"frame-{wanted}.png", top_bar, before)
        assert after != english
        current = wanted
    machine.move_pointer(400, 700)
    time.sleep(1)
    machine.screenshot(tmp_path / "frame-ja-JP-final.png")
    assert pixel(tmp_path / "frame-ja-JP-final.png", 760, 300) == GROUND
    assert "setup: session ended" not in machine.log()
    machine.stop()
    assert varstore.read_variable(machine.vars, "PlatformLang") == b"ja-JP\0"
