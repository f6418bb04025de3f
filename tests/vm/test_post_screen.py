"""The POST screen of a first boot: the scaled logo with the setup prompt
on a line of its own below it, visible for as long as POST waits."""
import struct
import subprocess

import varstore

WAIT_FOREVER = 0xFFFF
LOGO_ACCENT = "#1CECFE"  # the logo's accent colour
PROMPT_GREY = "#989898"  # the console's light grey: the prompt line
SCREEN = (1024, 768)
PROMPT_BAND = (0, 640, 1024, 128)  # x, y, width, height: below the logo


def colour_pixels(picture, colour, region=None):
    """Pixels of one colour in a screenshot, or in a region of it."""
    crop = [] if region is None else ["-crop", "{2}x{3}+{0}+{1}".format(*region)]
    result = subprocess.run(["convert", str(picture), *crop, "-fill", "black", "+opaque", colour, "-fill", "white",
                             "-opaque", colour, "-format", "%[fx:mean*w*h]", "info:"],
                            check=True, capture_output=True, text=True)
    return float(result.stdout)


def picture_size(picture):
    result = subprocess.run(["identify", "-format", "%w %h", str(picture)], check=True, capture_output=True,
                            text=True)
    return tuple(int(n) for n in result.stdout.split())


def test_logo_and_the_setup_prompt_below_it_stay_while_post_waits(make_machine, tmp_path):
    machine = make_machine()
    varstore.seed_variable(machine.vars, "Timeout", struct.pack("<H", WAIT_FOREVER))
    machine.start()
    machine.wait_for("board: handshake 0x1")
    picture = tmp_path / "post-screen.png"

    def shown():
        machine.screenshot(picture)
        return colour_pixels(picture, LOGO_ACCENT) > 0 and colour_pixels(picture, PROMPT_GREY, PROMPT_BAND) > 0

    machine._wait(shown, "the logo and the prompt line", 30)
    assert picture_size(picture) == SCREEN
    # Nothing but the prompt is drawn in that band: the logo stays above it.
    assert colour_pixels(picture, LOGO_ACCENT, PROMPT_BAND) == 0
