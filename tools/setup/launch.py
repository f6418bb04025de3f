#!/usr/bin/python3
"""Starts the emulated PC for ./run: in a window when there is a display,
else on VNC at loopback. The variable store and the USB drive live in
build/ and last from run to run; extra arguments go to the emulator. The
drive carries this build's signed update file, one version higher."""
import os
import socket
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "vm"))

from machine_args import machine_arguments  # noqa: E402
import usb  # noqa: E402

VNC_BASE_PORT = 5900


def free_vnc_display():
    for display in range(100):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", VNC_BASE_PORT + display))
                return display
            except OSError:
                continue
    sys.exit("norv: no free VNC port on 127.0.0.1")


def main(extra):
    build = Path(__file__).resolve().parents[2] / "build"
    drive = build / "usb.img"
    if not drive.exists():
        usb.make_drive(drive)
    # The signed update file of this build, renewed on every run.
    usb.put_file(drive, build / "firmware" / "NORV.CAP", "NORV.CAP")
    if os.environ.get("DISPLAY"):
        display = ()
    else:
        number = free_vnc_display()
        display = ("-vnc", f"127.0.0.1:{number}")
        print(f"norv: the screen is on VNC at 127.0.0.1:{VNC_BASE_PORT + number}")
    args = machine_arguments(build / "firmware" / "code.fd", build / "firmware" / "vars.fd", drive,
                             build / "debug.log", build / "qmp.sock", display)
    print(f"norv: debug log in {build / 'debug.log'}")
    os.execvp(args[0], args + extra)


if __name__ == "__main__":
    main(sys.argv[1:])
