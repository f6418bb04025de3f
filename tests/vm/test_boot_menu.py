"""F8 at POST opens the boot menu over a blank screen: the second entry
boots the option that it names, and "Enter Setup", the last line, opens
setup without booting anything."""
import load_option
import linux
import varstore
from test_boot import BOARD_TAG
from test_boot_order import kernel_option, usb_loader_path  # noqa: F401 (a fixture)
from test_boot_requests import wait_for_logo
from test_linux import booted_command_line
from test_post_screen import LOGO_ACCENT, PROMPT_BAND, PROMPT_GREY, colour_pixels

WAIT_FOREVER = 0xFFFF
POPUP_LINE = "setup: boot menu popup"
READY_TO_BOOT = "status progress 0x03051001"
FIRST_FORM = "setup: form page 0x2714"
# The boot list, in the order of the options: two kernels, then the board's
# own option of the drive (seeded, so that the board adds none).
ENTRIES = ["first", "second", "drive"]


def seed_entries(machine, path):
    varstore.seed_variable(machine.vars, "Boot0001", kernel_option(path, "first"))
    varstore.seed_variable(machine.vars, "Boot0002", kernel_option(path, "second"))
    varstore.seed_variable(machine.vars, "Boot0003", load_option.build("UEFI Volume", path, BOARD_TAG))
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([1, 2, 3]))
    linux.seed_timeout(machine.vars, WAIT_FOREVER)


def open_boot_menu(machine, folder):
    """F8 once the logo shows; returns when the popup's highlighted line is
    on the screen."""
    wait_for_logo(machine, folder / "logo.png")
    machine.send_keys("f8")
    machine.wait_for(POPUP_LINE)
    picture = folder / "popup.png"

    def drawn():
        # The logo's screen with its prompt has given way to the popup,
        # whose highlighted line is drawn in the accent colour.
        machine.screenshot(picture)
        return colour_pixels(picture, PROMPT_GREY, PROMPT_BAND) == 0 and colour_pixels(picture, LOGO_ACCENT) > 0

    machine._wait(drawn, "the boot menu popup", 60)


def test_f8_boots_the_second_entry_or_enters_setup(make_machine, usb_loader_path, tmp_path):
    machine = make_machine()
    linux.put_kernel(machine)
    seed_entries(machine, usb_loader_path)

    machine.start()
    open_boot_menu(machine, tmp_path)
    machine.send_keys(*["down"] * len(ENTRIES), "ret")
    machine.wait_for(FIRST_FORM)
    lines = machine.log().splitlines()
    assert READY_TO_BOOT not in lines[lines.index(POPUP_LINE):]
    assert linux.FIRST_LINE not in machine.serial()
    machine.stop()

    machine.start()
    open_boot_menu(machine, tmp_path)
    machine.send_keys("down", "ret")
    assert booted_command_line(machine) == f"{linux.SERIAL_COMMAND_LINE} norv.from=second"
