"""The PPPoE link in the emulator: the card on a tap device in a network
namespace of the test's own, with the scripted concentrator on the other
side, which relays the session's IPv4 to a DNS server in the namespace.
The PPPoE check on the USB drive brings the link up as the internet update
does and looks the update server's name up through the board's IP layer.

Failures end in bounded time and a retry then works: no concentrator, a
wrong password and a peer that falls silent, one after another in one
boot."""
import re
import signal
import subprocess
import time
from pathlib import Path

import pytest

import linux
import usb
from machine import FIRMWARE, Machine
from machine_args import machine_arguments
from peers.pppoe_namespace import Namespace, wait_for_line

PEERS = Path(__file__).resolve().parent / "peers"
CHECK = FIRMWARE / "tests" / "vm" / "fixtures" / "pppoe" / "NorvPppoeCheck.efi"
# The login that the check uses.
USER, PASSWORD = "norv-user", "pass-5ecret"
SERVER_IP, CLIENT_IP = "10.64.0.1", "10.64.0.42"
UPDATE_HOST = "update.norv.example"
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
                                            "--name", f"{UPDATE_HOST}={SERVER_IP}", "--log", str(self.dns_log))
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
