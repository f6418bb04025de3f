"""One emulated PC: QEMU with our firmware on copies of the flash files, a
USB keyboard, tablet and drive, a network card with no way out, and the
debug port in a file. Driven through QMP on a unix socket."""
import json
import os
import shutil
import socket
import subprocess
import time
from pathlib import Path

import usb
from machine_args import machine_arguments

ROOT = Path(__file__).resolve().parents[2]
FIRMWARE = ROOT / "build" / "firmware"
BASE_VARS = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
TABLET_RANGE = 0x7FFF
KEY_NAMES = {" ": "spc", "\n": "ret", ".": "dot", "-": "minus", "/": "slash"}


class MachineError(RuntimeError):
    pass


class Machine:
    def __init__(self, folder, code=None):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.code = self.folder / "code.fd"
        self.vars = self.folder / "vars.fd"
        self.drive = self.folder / "usb.img"
        self.debug_log = self.folder / "debug.log"
        self.serial_log = self.folder / "serial.log"
        self.qmp_path = self.folder / "qmp.sock"
        shutil.copyfile(code or FIRMWARE / "code.fd", self.code)
        shutil.copyfile(BASE_VARS, self.vars)
        usb.make_drive(self.drive)
        self.process = None
        self.qmp = None
        self.started_at = None
        # More devices for a scenario, as emulator arguments.
        self.extra_args = []

    def start(self):
        self.debug_log.write_bytes(b"")
        self.serial_log.write_bytes(b"")
        args = machine_arguments(self.code, self.vars, self.drive, self.debug_log, self.qmp_path,
                                 serial_log=self.serial_log) + self.extra_args
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=open(self.folder / "qemu.err", "wb"))
        self.qmp = self._connect()
        return self

    def _connect(self, deadline_seconds=10):
        deadline = time.monotonic() + deadline_seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise MachineError(f"the emulator ended: {(self.folder / 'qemu.err').read_text()}")
            try:
                connection = socket.socket(socket.AF_UNIX)
                connection.connect(str(self.qmp_path))
            except (FileNotFoundError, ConnectionRefusedError):
                time.sleep(0.05)
                continue
            stream = connection.makefile("rw")
            json.loads(stream.readline())  # the greeting
            client = (connection, stream)
            self.qmp = client
            self.command("qmp_capabilities")
            return client
        raise MachineError("the emulator's control socket never opened")

    def command(self, name, **arguments):
        _, stream = self.qmp
        stream.write(json.dumps({"execute": name, "arguments": arguments}) + "\n")
        stream.flush()
        while True:
            reply = json.loads(stream.readline())
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise MachineError(f"{name}: {reply['error']}")

    def log(self):
        return self.debug_log.read_bytes().decode("latin-1")

    def text_log(self):
        """The debug log as UTF-8, the encoding of the inspector's texts."""
        return self.debug_log.read_bytes().decode("utf-8", errors="replace")

    def serial(self):
        return self.serial_log.read_bytes().decode("latin-1")

    def wait_for(self, line, deadline_seconds=120):
        """Waits until the debug log holds `line`; the emulator ending or the
        deadline passing first is a failure. Returns the seconds since start."""
        return self._wait(lambda: line in self.log().splitlines(), repr(line), deadline_seconds)

    def wait_for_count(self, line, count, deadline_seconds=120):
        """Waits until the debug log holds `line` `count` times, as after a
        reset that starts the same drivers again."""
        return self._wait(lambda: self.log().splitlines().count(line) >= count, f"{count} x {line!r}",
                          deadline_seconds)

    def wait_for_serial(self, text, deadline_seconds=120):
        """Waits until the serial console has shown `text` anywhere."""
        return self._wait(lambda: text in self.serial(), f"{text!r} on the serial console", deadline_seconds)

    def _wait(self, seen, what, deadline_seconds):
        deadline = time.monotonic() + deadline_seconds
        while time.monotonic() < deadline:
            if seen():
                return time.monotonic() - self.started_at
            if self.process.poll() is not None:
                raise MachineError(f"the emulator ended before {what}:\n{self.log()}")
            time.sleep(0.05)
        raise MachineError(f"no {what} within {deadline_seconds} s; the log says:\n{self.log()}")

    def send_keys(self, *keys):
        """Each argument is one key press: a character or a QEMU key name,
        or a list of names pressed together (["ctrl", "alt", "delete"])."""
        for key in keys:
            names = key if isinstance(key, list) else [KEY_NAMES.get(key, key)]
            self.command("send-key", keys=[{"type": "qcode", "data": name} for name in names])

    def move_pointer(self, x, y, width=1024, height=768):
        events = [{"type": "abs", "data": {"axis": "x", "value": x * TABLET_RANGE // (width - 1)}},
                  {"type": "abs", "data": {"axis": "y", "value": y * TABLET_RANGE // (height - 1)}}]
        self.command("input-send-event", events=events)

    def click(self, x, y, button="left"):
        self.move_pointer(x, y)
        for down in (True, False):
            self.command("input-send-event", events=[{"type": "btn", "data": {"button": button, "down": down}}])

    def wheel(self, down=True, turns=1):
        """Turns the tablet's wheel by `turns` notches."""
        button = "wheel-down" if down else "wheel-up"
        for _ in range(turns):
            for pressed in (True, False):
                self.command("input-send-event",
                             events=[{"type": "btn", "data": {"button": button, "down": pressed}}])

    def screenshot(self, path):
        self.command("screendump", filename=str(path), format="png")
        return Path(path)

    def stop(self):
        """Ends the emulator; the flash files are complete afterwards."""
        if self.process is None:
            return
        if self.process.poll() is None:
            try:
                self.command("quit")
            except (MachineError, OSError, ValueError):
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.qmp:
            self.qmp[0].close()
        self.process = None
