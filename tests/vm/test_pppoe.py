"""The PPPoE link in the emulator: the card on a tap device in a network
namespace of the test's own, with the scripted concentrator on the other
side, which relays the session's IPv4 to a DNS server in the namespace.
The PPPoE check on the USB drive brings the link up as the internet update
does and looks the update server's name up through the board's IP layer.

Failures end in bounded time and a retry then works: no concentrator, a
wrong password and a peer that falls silent, one after another in one
boot. The update tool's connection page logs in over PPPoE with the keys a
user presses: a wrong password ends in "Connection Failed.", the right one
carries the name lookup and the server's connection through the link, and
with the internet update's own network behind the concentrator the newer
release is found, downloaded, flashed and runs."""
import re
import signal
import subprocess
import time
import uuid
from pathlib import Path

import pytest

import linux
import usb
import varstore
from machine import FIRMWARE, Machine, MachineError
from machine_args import machine_arguments
from peers.pppoe_namespace import Namespace, wait_for_line
from peers.update_network import GATEWAY
from test_internet_update import (assert_new_version_runs, board_offers_internet_update, flash_offered_release, image,
                                  network, open_connection_page, press, settle, stack_on)
from test_setup import wait_for_pixels

PEERS = Path(__file__).resolve().parent / "peers"
CHECK = FIRMWARE / "tests" / "vm" / "fixtures" / "pppoe" / "NorvPppoeCheck.efi"
# The login that the check uses.
USER, PASSWORD = "norv-user", "pass-5ecret"
SERVER_IP, CLIENT_IP = "10.64.0.1", "10.64.0.42"
UPDATE_HOST = "update.norv.example"
PREVIEW_HOST = "preview.norv.example"
SUCCESS, UNSUPPORTED, INVALID_PARAMETER = "0x0", "0x8000000000000003", "0x8000000000000002"
ENDED = re.compile(r"^pppoe-check: attempt ended (0x[0-9a-f]+)$", re.MULTILINE)


class NamespacedMachine(Machine):
    """A machine whose card is a tap device of the namespace, which QEMU
    opens from inside it."""

    def __init__(self, folder, namespace, tap):
        super().__init__(folder)
        self.namespace = namespace
        self.tap = tap

    def start(self):
        self.debug_log.write_bytes(b"")
        self.serial_log.write_bytes(b"")
        args = machine_arguments(self.code, self.vars, self.drive, self.debug_log, self.qmp_path,
                                 serial_log=self.serial_log) + self.extra_args
        args[args.index("user,id=net0,restrict=on")] = f"tap,id=net0,ifname={self.tap},script=no,downscript=no"
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(self.namespace.command(*args), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=open(self.folder / "qemu.err", "wb"))
        self.qmp = self._connect()
        return self

    def attempt(self, number, deadline_seconds=120):
        """Waits for the end of the check's `number`th attempt; gives its
        status and the seconds it took."""
        begun = self.wait_for_count("pppoe-check: attempt", number, deadline_seconds)
        self._wait(lambda: len(ENDED.findall(self.log())) >= number, f"the end of attempt {number}",
                   deadline_seconds)
        return ENDED.findall(self.log())[number - 1], time.monotonic() - self.started_at - begun


class Peers:
    """The namespace's side: the tap, the concentrator, the DNS server."""

    def __init__(self, folder):
        self.folder = folder
        self.namespace = Namespace()
        self.namespace.add_tap("tap0")
        self.concentrator = None
        self.concentrator_log = folder / "concentrator.log"
        self.dns_log = folder / "dns.log"
        self.dns = None

    def start_concentrator(self, auth="pap", password=PASSWORD, *extra):
        self.stop_concentrator()
        self.concentrator = self.namespace.start(
            "/usr/bin/python3", str(PEERS / "pppoe_concentrator.py"), "--interface", "tap0",
            "--log", str(self.concentrator_log), "--auth", auth, "--user", USER, "--password", password,
            "--local-ip", SERVER_IP, "--client-ip", CLIENT_IP, "--dns", SERVER_IP, "--tun", "ppp0", *extra)
        assert self.concentrator.stdout.readline().strip() == "ready"
        if self.dns is None:
            self.dns = self.namespace.start("/usr/bin/python3", str(PEERS / "pppoe_dns.py"), "--bind", SERVER_IP,
                                            "--name", f"{UPDATE_HOST}={SERVER_IP}", "--name", f"{PREVIEW_HOST}={SERVER_IP}",
                                            "--log", str(self.dns_log))
            assert self.dns.stdout.readline().strip() == "ready"

    def stop_concentrator(self):
        if self.concentrator is not None:
            self.namespace.stop(self.concentrator)
            self.concentrator = None

    def machine(self):
        machine = NamespacedMachine(self.folder / "machine", self.namespace, "tap0")
        usb.put_file(machine.drive, CHECK, linux.DEFAULT_LOADER)
        linux.seed_timeout(machine.vars, 0)
        return machine


@pytest.fixture
def peers(tmp_path):
    if not CHECK.exists():
        pytest.fail(f"{CHECK} is missing; run ./run --build-only")
    made = Peers(tmp_path)
    machines = []
    made.machines = machines
    yield made
    for machine in machines:
        machine.stop()
    made.namespace.close()


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_the_link_comes_up_and_carries_a_lookup(peers, auth):
    peers.start_concentrator(auth)
    machine = peers.machine()
    peers.machines.append(machine)
    machine.start()
    status, _ = machine.attempt(1)
    log = machine.log()
    assert status == SUCCESS, log
    assert "!!PPP Connect IpConfig!!" in log.splitlines()
    assert f"pppoe-check: address {CLIENT_IP}" in log.splitlines()
    assert f"pppoe-check: dns {SERVER_IP}" in log.splitlines()
    assert f"pppoe-check: resolved {SERVER_IP}" in log.splitlines()
    lines = wait_for_line(peers.concentrator_log, "padt from client")
    assert f"{auth} accepted {USER}" in lines
    assert f"ipcp open {CLIENT_IP} dns {SERVER_IP}" in lines
    assert any(line.startswith(f"ipv4 from client") and line.endswith(f"to {SERVER_IP}") for line in lines), lines
    assert f"question {UPDATE_HOST} from {CLIENT_IP}" in peers.dns_log.read_text().splitlines()
    assert PASSWORD not in log


def test_failures_end_in_bounded_time_and_a_retry_then_works(peers):
    machine = peers.machine()
    peers.machines.append(machine)
    machine.start()
    # No concentrator: six PADIs half a second apart, then the link gives up.
    status, seconds = machine.attempt(1)
    assert status == UNSUPPORTED and seconds < 10, (status, seconds)

    peers.start_concentrator("chap", "another-password")
    machine.send_keys("ret")
    status, seconds = machine.attempt(2)
    assert status == INVALID_PARAMETER and seconds < 10, (status, seconds)

    # The peer opens LCP, then never answers the login.
    peers.start_concentrator("pap", PASSWORD, "--silent-after", "lcp")
    machine.send_keys("ret")
    status, seconds = machine.attempt(3)
    assert status == UNSUPPORTED and seconds < 20, (status, seconds)

    peers.concentrator.send_signal(signal.SIGUSR2)
    wait_for_line(peers.concentrator_log, "speaking")
    machine.send_keys("ret")
    status, _ = machine.attempt(4)
    assert status == SUCCESS, machine.log()
    assert PASSWORD not in machine.log()


# The update tool over PPPoE. Keys as a user presses them; each waits for
# the page to answer before the next. '-' is left out of the login, which
# the account box does not keep.
UI_USER, UI_PASSWORD = "norvuser", "pass5ecret"
UPDATE_REQUEST = uuid.UUID("96569704-fcf8-4d11-9972-95c0e1ff65b7")
ACCENT = (28, 236, 254)
PANEL = (0x2B, 0x2C, 0x2D)
# The PPPoE frame's title and boxes, which the status frame covers with its panel.
STATUS_SHOWN = {(262, 214): PANEL, (580, 331): PANEL, (580, 388): PANEL}
STORAGE_METHOD, INTERNET_METHOD, INTERNET_MARK = (305, 390), (530, 390), (624, 433)
PPPOE_BUTTON, BACK_BUTTON, OK_BUTTON = (450, 343), (500, 525), (660, 525)


def press_until(machine, key, seen, what, tries=3):
    for _ in range(tries):
        machine.send_keys(key)
        try:
            return machine._wait(seen, what, 8)
        except MachineError:  # a press the page missed is pressed again
            continue
    raise AssertionError(f"no {what} after {tries} presses of {key}")


def focused(machine, shot, point):
    return lambda: wait_for_pixels(machine, shot, {point: ACCENT}, 0) == {point: ACCENT}


def log_in_over_pppoe(machine, shot, user, password):
    machine.wait_for("update: flash tool opened", deadline_seconds=200)
    assert wait_for_pixels(machine, shot, {STORAGE_METHOD: ACCENT}, 60) == {STORAGE_METHOD: ACCENT}
    press_until(machine, "right", focused(machine, shot, INTERNET_METHOD), "focus on the internet method")
    press_until(machine, "ret", focused(machine, shot, INTERNET_MARK), "mark under the internet method")
    press_until(machine, "ret", lambda: "update: connection frame type" in machine.log(), "connection page")
    press_until(machine, "right", focused(machine, shot, PPPOE_BUTTON), "focus on PPPoE")
    machine.send_keys("ret")
    press_until(machine, "ret", lambda: "update: connection frame pppoe" in machine.log(), "PPPoE frame")
    for field, text in enumerate((user, password)):
        for character in text:
            machine.send_keys(character)
            time.sleep(0.3)  # a typist's pace; the box shows no mark per key
        if field == 0:
            machine.send_keys("down")
    press_until(machine, "down", focused(machine, shot, BACK_BUTTON), "focus on Back")
    press_until(machine, "right", focused(machine, shot, OK_BUTTON), "focus on OK")
    machine.send_keys("ret")


@pytest.mark.parametrize("auth, password", [("chap", "wrong5ecret"), ("pap", UI_PASSWORD)])
def test_the_update_tool_connects_over_pppoe(peers, tmp_path, auth, password):
    peers.start_concentrator(auth, UI_PASSWORD, "--user", UI_USER)
    (tmp_path / "site").mkdir()
    web_log = tmp_path / "web.log"
    web = peers.namespace.start("/usr/bin/python3", str(PEERS / "https_server.py"), "--root", str(tmp_path / "site"),
                                "--bind", SERVER_IP, "--https-port", "443", "--http-port", "80", "--log", str(web_log))
    assert web.stdout.readline().startswith("https 443")
    machine = NamespacedMachine(tmp_path / "machine", peers.namespace, "tap0")
    peers.machines.append(machine)
    varstore.seed_variable(machine.vars, "EnterVimoUpdate", b"\x01", guid=UPDATE_REQUEST, attributes=3)
    machine.start()
    shot = tmp_path / "screen.png"
    log_in_over_pppoe(machine, shot, UI_USER, password)
    machine.wait_for("update: connection frame status", deadline_seconds=60)
    shown = wait_for_pixels(machine, tmp_path / "status.png", STATUS_SHOWN)
    assert shown == STATUS_SHOWN, shown
    log = machine.log().splitlines()
    lines = wait_for_line(peers.concentrator_log, "padt from client")
    if password != UI_PASSWORD:
        assert f"{auth} refused {UI_USER}" in lines
        assert "update: status Connection Failed." in log
    else:
        assert f"{auth} accepted {UI_USER}" in lines and "!!PPP Connect IpConfig!!" in log
        assert f"question {PREVIEW_HOST} from {CLIENT_IP}" in peers.dns_log.read_text().splitlines()
        # The link carried the name lookup and the server's TCP connection;
        # the index then needs an authority, which this image does not trust.
        assert sum(line.startswith("ipv4 from client") for line in lines) >= 3, lines
        assert "https: no trusted authority is configured" in log
        assert "update: status File not found!" in log
    assert password not in machine.log()


def test_over_pppoe_the_newer_release_is_flashed_and_runs(network, make_machine, tmp_path, image):
    """The internet update's own network, reached through the concentrator:
    its DNS and HTTPS server answer the session's IPv4 as local addresses."""
    log = tmp_path / "concentrator.log"
    concentrator = subprocess.Popen(
        network.command("/usr/bin/python3", str(PEERS / "pppoe_concentrator.py"), "--interface", "tap0", "--log",
                        str(log), "--auth", "chap", "--user", UI_USER, "--password", UI_PASSWORD, "--local-ip",
                        SERVER_IP, "--client-ip", CLIENT_IP, "--dns", GATEWAY, "--tun", "ppp0"),
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    try:
        assert concentrator.stdout.readline().strip() == "ready"
        machine = make_machine()
        machine.code.write_bytes(image["code"].read_bytes())
        board_offers_internet_update(machine)
        stack_on(machine)
        open_connection_page(machine, tmp_path)
        shot = tmp_path / "pppoe.png"
        press(machine, shot, "right")
        press_until(machine, "ret", lambda: "update: connection frame pppoe" in machine.log(), "PPPoE frame")
        settle(machine, shot)
        press(machine, shot, *UI_USER, "down", *UI_PASSWORD, "down", "right")
        machine.send_keys("ret")
        machine.wait_for("update: connection frame note", deadline_seconds=120)
        assert "!!PPP Connect IpConfig!!" in machine.log().splitlines()
        assert "update: offers NORV0004.zip" in machine.log().splitlines(), machine.log()
        flash_offered_release(machine, tmp_path)
        assert_new_version_runs(machine, image, tmp_path)
        lines = log.read_text().splitlines()
        assert f"chap accepted {UI_USER}" in lines and f"ipcp open {CLIENT_IP} dns {GATEWAY}" in lines
        assert sum(line.startswith("ipv4 to client") for line in lines) > 1000, len(lines)
        assert UI_PASSWORD not in machine.log()
    finally:
        concentrator.terminate()
        concentrator.wait(10)
