"""The advanced frame's live parts: the hardware monitor's readouts take the
place of their placeholders while setup stands still, the menu tabs open
their pages from the keyboard, and the language
popup, reached by keyboard alone, changes every text of the frame at once.
(The hint bubbles are checked on the host; the pointer has scenarios of
its own.)"""
import subprocess
import time

import varstore
from test_setup import BAR, GROUND, open_setup, pixel, wait_for_pixels

# The monitor's processor section, the top bar and a spot of the language
# button away from its text.
READOUTS = (784, 160, 212, 110)
TOP_BAR = (520, 28, 504, 36)
FORM_PAGE = (36, 140, 360, 200)
LANGUAGE_BUTTON = (540, 40)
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


def focus_language_button(machine, path):
    """Tab moves between the form page, the top bar and the bottom bar; in
    the top bar the focus comes back to where it was, the clock at first,
    and Right moves on to the language button."""
    machine.send_keys("tab")
    time.sleep(1)
    if pixel(machine.screenshot(path), *LANGUAGE_BUTTON) in (BAR, GROUND):
        machine.send_keys("right")
        time.sleep(1)
    assert pixel(machine.screenshot(path), *LANGUAGE_BUTTON) not in (BAR, GROUND)


def test_readouts_and_language_changes(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    shot = tmp_path / "frame.png"
    expected = {(760, 300): GROUND, (10, 40): BAR}
    assert wait_for_pixels(machine, shot, expected) == expected

    # After one round of ticks the panel shows the board's readings.
    wait_for_change(machine, tmp_path / "readouts.png", READOUTS, crop(shot, READOUTS))

    # Right walks the menu tabs, and each tab opens its page as it takes
    # the focus: the tuning page replaces the main one.
    machine.send_keys("right", "right")
    wait_for_change(machine, tmp_path / "tuning.png", FORM_PAGE, crop(tmp_path / "readouts.png", FORM_PAGE))

    english = crop(tmp_path / "readouts.png", TOP_BAR)
    current = "en-US"
    for wanted in ("de-DE", "ru-RU", "ja-JP"):
        focus_language_button(machine, tmp_path / f"focus-{wanted}.png")
        machine.send_keys("ret")
        # The popup's framed list opens under the button, on the current
        # language.
        popup = {(705, 255): (0, 0, 0)}
        assert wait_for_pixels(machine, tmp_path / f"popup-{current}.png", popup) == popup
        before = crop(tmp_path / f"popup-{current}.png", TOP_BAR)
        for _ in range(LANGUAGES.index(wanted) - LANGUAGES.index(current)):
            machine.send_keys("down")
            time.sleep(0.3)
        machine.send_keys("ret")
        # The top bar's buttons are drawn in the new language at once.
        after = wait_for_change(machine, tmp_path / f"frame-{wanted}.png", TOP_BAR, before)
        assert after != english
        current = wanted
    assert "setup: session ended" not in machine.log()
    machine.stop()
    assert varstore.read_variable(machine.vars, "PlatformLang") == b"ja-JP\0"
