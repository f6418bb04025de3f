"""The board's information and monitor services install at its entry with
the machine's processor and memory; the setup reads them, and the fan
variables through its caches, when the graphical session starts."""
import re
import time

from test_setup import open_setup

BOARD_LINE = re.compile(r'board: monitor services, processor "([^"]+)", MHz 0x([0-9a-f]+), memory MB 0x([0-9a-f]+)(.*)')
SETUP_LINE = "setup: board information: "


def line_starting(machine, start, deadline_seconds=120):
    """The first whole line of the debug log that starts so; the port is
    written a byte at a time, so the last line may still be growing."""
    deadline = time.monotonic() + deadline_seconds
    while True:
        for line in machine.log().split("\n")[:-1]:
            if line.startswith(start):
                return line
        assert time.monotonic() < deadline, machine.log()
        time.sleep(0.5)


def test_board_services_answer_the_setup(make_machine):
    machine = make_machine().start()
    found = BOARD_LINE.match(line_starting(machine, "board: monitor services"))
    assert found, machine.log()
    brand, mhz, memory, rest = found.groups()
    assert int(mhz, 16) > 0
    # The machine has 512 MB; the firmware keeps a little of it back.
    assert int(memory, 16) == 512
    assert "incomplete" not in rest
    open_setup(machine)
    line = line_starting(machine, SETUP_LINE)
    assert brand.split()[0] in line, line
    assert "512 MB (DDR4 2400MHz)" in line, line
    assert re.search(r"CPU fan \d+ RPM", line), line
    assert line.endswith("fan profiles loaded"), line
