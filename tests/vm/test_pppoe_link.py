"""The network client's PPPoE link on a packet socket, in a network namespace
of the test's own, against concentrators: Debian's pppoe-server for
discovery, and the scripted concentrator that the emulator scenarios use,
for each login it offers. The link is the client's own code, built for this
machine as build/host/tests/host/update/pppoe_probe."""
import subprocess
from pathlib import Path

import pytest

from peers.pppoe_namespace import Namespace, wait_for_line

ROOT = Path(__file__).resolve().parents[2]
PROBE = ROOT / "build" / "host" / "tests" / "host" / "update" / "pppoe_probe"
CONCENTRATOR = Path(__file__).resolve().parent / "peers" / "pppoe_concentrator.py"
USER, PASSWORD = "norv-user", "pass-5ecret"


@pytest.fixture
def link():
    """A namespace with a veth pair: the concentrator on ac0, the client on cl0."""
    if not PROBE.exists():
        pytest.fail(f"{PROBE.relative_to(ROOT)} is missing; run ./test host")
    namespace = Namespace()
    namespace.add_veth("ac0", "cl0")
    yield namespace
    namespace.close()


def probe(namespace, password=PASSWORD, *extra, deadline_seconds=60):
    return subprocess.run(namespace.command(str(PROBE), "cl0", USER, password, *extra), capture_output=True,
                          text=True, timeout=deadline_seconds)


def test_discovery_reaches_the_session_of_debians_pppoe_server(link, tmp_path):
    # pppoe-server hands each session to pppd; this stand-in only notes the
    # session it was given, which the client must have been given too.
    pppd = tmp_path / "pppd"
    noted = tmp_path / "pppd.args"
    pppd.write_text(f"#!/bin/sh\necho \"$@\" >> {noted}\nexec sleep 30\n")
    pppd.chmod(0o755)
    link.start("pppoe-server", "-F", "-I", "ac0", "-S", "BIOS", "-C", "norv-debian-ac", "-q", str(pppd),
               "-L", "10.65.0.1", "-R", "10.65.0.10", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(20):  # until the server listens
        client = link.start(str(PROBE), "cl0", USER, PASSWORD, "--discovery-only", stdin=subprocess.PIPE)
        first = client.stdout.readline()
        if first.startswith("session 0x"):
            break
        client.wait()
    assert first.startswith("session 0x"), first
    number = int(first.split()[1], 16)
    client_mac = link.run("cat", "/sys/class/net/cl0/address").strip()
    # The server gave the session to pppd with the client's own address.
    lines = wait_for_line(noted, f"-e {number}:{client_mac} ")
    assert "-S 'BIOS'" in lines[-1], lines
    client.stdin.write("end\n")
    client.stdin.close()
    assert client.stdout.read().strip() == "padt sent"
    assert client.wait(10) == 0

@pytest.mark.parametrize("auth, password, outcome", [
    ("pap", PASSWORD, "address 10.64.0.42 dns 10.64.0.1"),
    ("chap", PASSWORD, "address 10.64.0.42 dns 10.64.0.1"),
    ("pap", "wrong-password", "ppp failed 0x8000000000000002"),
    ("chap", "wrong-password", "ppp failed 0x8000000000000002"),
])
def test_the_scripted_concentrator_checks_each_login(link, tmp_path, auth, password, outcome):
    log = tmp_path / "concentrator.log"
    concentrator = link.start("/usr/bin/python3", str(CONCENTRATOR), "--interface", "ac0", "--log", str(log),
                              "--auth", auth, "--user", USER, "--password", PASSWORD)
    assert concentrator.stdout.readline().strip() == "ready"
    result = probe(link, password)
    assert outcome in result.stdout, result.stdout + result.stderr
    accepted = password == PASSWORD
    lines = wait_for_line(log, "padt from client")
    assert f"{auth} {'accepted' if accepted else 'refused'} {USER}" in lines
    assert ("ipcp open 10.64.0.42 dns 10.64.0.1" in lines) == accepted
    # Neither side writes the password down.
    assert PASSWORD not in result.stderr + log.read_text()
