"""The POST keys, each pressed once while the logo waits: Delete and F2 ask
for setup, F8 for the boot menu, Tab leaves the logo for the text screen.
A key pressed at any moment after the logo appears is taken, whether the
boot manager is still starting or already waiting."""
import threading
import time

import pytest

import varstore
from test_post_screen import LOGO_ACCENT, PROMPT_GREY, colour_pixels, picture_size
from test_boot_requests import wait_for_logo

WAIT_FOREVER = 0xFFFF
SETUP_SESSION = "setup: graphical session"
BOOT_MENU = "setup: boot menu popup"


def shows_text_screen(machine, picture):
    """The text POST screen: the setup prompt has gone with the scaled logo,
    and the logo stands small at the top of the text area."""
    machine.screenshot(picture)
    width, height = picture_size(picture)
    top = (0, 0, width, height * 2 // 5)
    return colour_pixels(picture, PROMPT_GREY) == 0 and colour_pixels(picture, LOGO_ACCENT, top) > 0 \
        and colour_pixels(picture, LOGO_ACCENT) == colour_pixels(picture, LOGO_ACCENT, top)


# The key, the seconds between the logo's first sight and the press, and the
# debug line that it leads to (None: the text screen).
CASES = [
    ("delete", 0.0, SETUP_SESSION),
    ("f2", 4.0, SETUP_SESSION),
    ("f8", 1.5, BOOT_MENU),
    ("tab", 0.0, None),
]


def run_case(machine, folder, key, delay, outcome):
    wait_for_logo(machine, folder / "logo.png")
    time.sleep(delay)
    machine.send_keys(key)
    if outcome is not None:
        machine.wait_for(outcome)
        return
    machine._wait(lambda: shows_text_screen(machine, folder / "screen.png"), "the text screen", 60)
    # The wait goes on: Tab asked for nothing else.
    assert SETUP_SESSION not in machine.log()


def test_each_post_key_pressed_once_is_taken(make_machine, tmp_path):
    runs = []
    for key, delay, outcome in CASES:
        machine = make_machine(key)
        varstore.seed_variable(machine.vars, "Timeout", WAIT_FOREVER.to_bytes(2, "little"))
        machine.start()
        folder = tmp_path / key
        failures = []

        def run(machine=machine, folder=folder, case=(key, delay, outcome), failures=failures):
            try:
                run_case(machine, folder, *case)
            except Exception as error:  # reported below, with its key
                failures.append(error)

        thread = threading.Thread(target=run)
        thread.start()
        runs.append((key, thread, failures))
    for key, thread, failures in runs:
        thread.join()
        if failures:
            pytest.fail(f"{key}: {failures[0]}")
