#!/usr/bin/python3
"""Power-on to the kernel's first line on the serial console, with a boot
timeout of 0: our firmware against the unchanged base firmware, on the same
emulated PC, in turns within one run. Prints `name ratio target`; the
seconds go to standard error. Asserts nothing."""
import statistics
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "vm"))
sys.path.insert(0, str(ROOT / "tools" / "setup"))

import linux  # noqa: E402
import load_option  # noqa: E402
import varstore  # noqa: E402
from machine import Machine  # noqa: E402

BASE_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
ROUNDS = 3
# No slower than the base firmware.
TARGET_RATIO = 1.0


def seconds_to_kernel(folder, path, code):
    machine = Machine(folder, code=code)
    linux.put_kernel(machine)
    linux.seed_serial_option(machine.vars, path)
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([linux.SEEDED_OPTION]))
    linux.seed_timeout(machine.vars, 0)
    try:
        machine.start()
        return machine.wait_for_serial(linux.FIRST_LINE)
    finally:
        machine.stop()


def main():
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        path = linux.learn_usb_loader_path(Machine(folder / "learn"))
        times = {"ours": [], "base": []}
        for round_number in range(ROUNDS):
            for name, code in (("ours", None), ("base", BASE_CODE)):
                times[name].append(seconds_to_kernel(folder / f"{name}{round_number}", path, code))
    ours, base = statistics.median(times["ours"]), statistics.median(times["base"])
    for name, values in times.items():
        print(f"# {name}: " + " ".join(f"{value:.2f}" for value in values) + " s", file=sys.stderr)
    sys.stderr.flush()
    print(f"power_on_to_kernel {ours / base:.3f} {TARGET_RATIO:.1f}")


if __name__ == "__main__":
    main()
