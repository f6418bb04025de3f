"""The internet update on the emulated board, over a network of its own: a
private namespace with dnsmasq for DHCP and DNS and an HTTPS update server
whose certificate is made at test time by an authority that the image is
built to trust. The update switches the network stack on when it is off,
connects by DHCP or a fixed address, reads the board's index, offers the
newer release, downloads, flashes and resets into it, and keeps a copy on
the USB drive; every refusal ends in its own message with nothing written.
The screenshots of each frame stay in the test's folder."""
import io
import subprocess
import time
import uuid
import zipfile

import pytest

import machine as machine_module
import usb
import varstore
from machine import ROOT
from peers.update_network import (GATEWAY, HOSTS, UpdateNetwork, make_authority, make_server_certificate)
from test_setup import wait_for_pixels
from test_update_usb import press, settle

TREE = ROOT / "build" / "firmware-netupdate"
NETWORK_STACK = uuid.UUID("d1405d16-7afc-4695-bb12-41459d3695a2")
SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
UPDATE_REQUEST = uuid.UUID("96569704-fcf8-4d11-9972-95c0e1ff65b7")
BOARD_ITEM_CONTROL = uuid.UUID("0024fd50-3bc1-436c-bddd-2c92515c1285")
BOARD_ITEM_CONTROL_SIZE = 29
KEEP_PROMPT_BYTE = 7
INTERNET_UPDATE_BYTE = 24
SETUP_SIZE = 449
STACK_GATE, STACK_BYTE = 432, 438
INDEX = "/firmware/index/preview/NORV-X670-R.idx"
RELEASE = "/firmware/files/NORV0004.zip"
# The running firmware is 1.02.0003.2026; the index writes versions as
# their digits.
RUNNING_VERSION = "10200032026"
NEWER_VERSION = "10200042026"
GROUND = (0x16, 0x18, 0x1A)
PANEL = (0x2B, 0x2C, 0x2D)
CONNECTION_FAILED = "update: status Connection Failed."
FILE_NOT_FOUND = "update: status File not found!"
UP_TO_DATE = "update: status BIOS version is already up to date!"
REALLY_UPDATE = ("update: says Download successfully!?BIOS information:?  Model: NORV-X670 Reference?"
                 "  Ver. 1.02.0004.2026?  Date: 12/29/2026")
DONE = "update: says Update successfully! System will be reset!"
# The tool page, shown again after the status frame, focuses its internet
# button first.
TO_INTERNET_BUTTON = ()
# The key that moves from one octet box to the next (leaving a box commits
# it), and the keys from the box after the last one, Back, to OK.
NEXT_FIELD = "right"
TO_FIXED_OK = ("right",)


@pytest.fixture(scope="module")
def image():
    """The product built to trust the test authority, in a tree of its own,
    with its update file one version up signed by that tree's key."""
    authority = make_authority(TREE / "authority")
    if not (TREE / "build.ninja").exists():
        subprocess.run(["cmake", "-G", "Ninja", "-S", str(ROOT), "-B", str(TREE),
                        f"-DCMAKE_TOOLCHAIN_FILE={ROOT / 'cmake' / 'firmware.cmake'}",
                        f"-DNORV_UPDATE_AUTHORITY={authority[0]}"], check=True, capture_output=True)
    subprocess.run(["ninja", "-C", str(TREE), "--quiet", "code.fd", "code-offered.fd", "NORV.CAP"], check=True)
    return {"authority": authority, "code": TREE / "code.fd", "offered": TREE / "code-offered.fd",
            "capsule": (TREE / "NORV.CAP").read_bytes()}


@pytest.fixture
def network(tmp_path, image, monkeypatch):
    """The namespace with DHCP, DNS and the update server answering for the
    update's host names; the emulator's card is on its tap device."""
    with UpdateNetwork(tmp_path / "network") as net:
        certificates = tmp_path / "certificates"
        net.trusted = make_server_certificate(certificates, image["authority"], list(HOSTS), "server")
        other = make_authority(certificates / "other", "Some Other Authority")
        net.untrusted = make_server_certificate(certificates, other, list(HOSTS), "untrusted")
        net.misnamed = make_server_certificate(certificates, image["authority"], ["other.norv.example"], "misnamed")
        net.serve()
        net.serve_https(*net.trusted)
        net.put(INDEX, index_text(NEWER_VERSION, RELEASE))
        net.put(RELEASE, release_zip("NORV.CAP", image["capsule"]))
        original = machine_module.machine_arguments
        monkeypatch.setattr(machine_module, "machine_arguments",
                            lambda *args, **kwargs: net.machine_arguments(original(*args, **kwargs)))
        yield net


def index_text(version, path):
    return (f"<version>{version}</version>\r\n<release-date>29/12/2026</release-date>\r\n"
            f"<path> {path.replace('/', chr(92))}\r\n").encode("ascii")


def release_zip(name, data):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(zipfile.ZipInfo(name, date_time=(2026, 12, 29, 0, 0, 0)), data,
                         compress_type=zipfile.ZIP_DEFLATED)
    return buffer.getvalue()


def board_offers_internet_update(machine):
    board = bytearray(BOARD_ITEM_CONTROL_SIZE)
    board[KEEP_PROMPT_BYTE] = 1
    board[INTERNET_UPDATE_BYTE] = 1
    varstore.seed_variable(machine.vars, "SIBoardItemControl", bytes(board), guid=BOARD_ITEM_CONTROL, attributes=3)
    varstore.seed_variable(machine.vars, "EnterVimoUpdate", b"\x01", guid=UPDATE_REQUEST, attributes=3)


def stack_on(machine):
    varstore.seed_variable(machine.vars, "NetworkStackVar", b"\x01" + bytes(7), guid=NETWORK_STACK)


def count(machine, line):
    return machine.log().splitlines().count(line)


def open_method_page(machine, shot):
    machine.start()
    machine.wait_for("update: flash tool opened")
    frame = {(300, 220): PANEL, (100, 100): GROUND}
    assert wait_for_pixels(machine, shot, frame, deadline_seconds=60) == frame
    settle(machine, shot)


def open_connection_page(machine, folder):
    """From the method page: the internet method, selected and gone on with."""
    open_method_page(machine, folder / "method.png")
    press(machine, folder / "method-internet.png", "right", "ret", "ret")
    machine.wait_for("update: connection frame type")
    settle(machine, folder / "connection-type.png")


def connect_by_dhcp(machine, folder, name):
    """DHCP, pressed twice; returns once the attempt has ended on a frame."""
    frames = count(machine, "update: connection frame note") + count(machine, "update: connection frame status")
    machine.send_keys("ret")
    time.sleep(0.5)
    machine.send_keys("ret")
    deadline = time.monotonic() + 120
    while count(machine, "update: connection frame note") + count(machine, "update: connection frame status") == frames:
        assert time.monotonic() < deadline, machine.log()
        time.sleep(0.3)
    settle(machine, folder / f"{name}.png")


def test_with_the_stack_off_the_tool_switches_it_on_and_resets(network, make_machine, tmp_path):
    machine = make_machine()
    machine.code.write_bytes(network_image_code())
    board_offers_internet_update(machine)
    varstore.seed_variable(machine.vars, "NetworkStackVar", bytes(8), guid=NETWORK_STACK)
    setup = bytearray((i * 7 + 3) & 0xFF for i in range(SETUP_SIZE))
    setup[STACK_GATE], setup[STACK_BYTE] = 1, 0
    varstore.seed_variable(machine.vars, "Setup", bytes(setup), guid=SETUP_GUID)
    open_method_page(machine, tmp_path / "method.png")
    machine.send_keys("right", "ret")
    time.sleep(1)
    machine.send_keys("ret")
    machine.wait_for("update: says Updating the BIOS via the Internet enables the network-related items, "
                     "then reboots the system automatically. Continue?")
    settle(machine, tmp_path / "switch-question.png")
    machine.send_keys("ret")
    machine.wait_for_count("board: entry", 2)
    # After the reset the tool opens by itself on its method page.
    machine.wait_for_count("update: flash tool opened", 2)
    frame = {(300, 220): PANEL, (100, 100): GROUND}
    assert wait_for_pixels(machine, tmp_path / "method-again.png", frame, deadline_seconds=60) == frame
    machine.stop()
    variables = varstore.read_variables(machine.vars)
    assert variables[("NetworkStackVar", NETWORK_STACK)].data == b"\x01" + bytes(7)
    after = variables[("Setup", SETUP_GUID)].data
    changed = [i for i in range(SETUP_SIZE) if after[i] != setup[i]]
    assert changed == [STACK_BYTE] and after[STACK_BYTE] == 6


def network_image_code():
    return (TREE / "code.fd").read_bytes()


def flash_offered_release(machine, folder):
    """OK on the note frame: the download with its box, the question, the
    flash and the reset into the new firmware."""
    machine.send_keys("ret")
    machine.wait_for("update: downloads /firmware/files/NORV0004.zip")
    # A picture of the box half-way.
    deadline = time.monotonic() + 120
    while not any(20 <= seen <= 80 for seen in percentages(machine)) and REALLY_UPDATE not in machine.log():
        assert time.monotonic() < deadline, machine.log()
        time.sleep(0.2)
    machine.screenshot(folder / "downloading.png")
    machine.wait_for(REALLY_UPDATE, deadline_seconds=180)
    settle(machine, folder / "download-done.png")
    machine.send_keys("ret")
    machine.wait_for(DONE, deadline_seconds=300)
    machine.wait_for_count("board: entry", 2)


def percentages(machine):
    prefix = "update: downloaded "
    return [int(line[len(prefix):-1]) for line in machine.log().splitlines() if line.startswith(prefix)]


def assert_new_version_runs(machine, image, folder):
    """The flash holds the offered image, and the tool, opened again, shows
    the new version running."""
    machine.stop()
    assert machine.code.read_bytes() == image["offered"].read_bytes()
    varstore.seed_variable(machine.vars, "EnterVimoUpdate", b"\x01", guid=UPDATE_REQUEST, attributes=3)
    machine.start()
    machine.wait_for("update: running 1.02.0004.2026")
    machine.screenshot(folder / "new-version.png")


def test_over_dhcp_the_newer_release_is_flashed_and_runs(network, make_machine, tmp_path, image):
    # The link is slow enough for the box to show the percentage rising.
    subprocess.run(network.command("tc", "qdisc", "add", "dev", "tap0", "root", "tbf", "rate", "6mbit", "burst",
                                   "32kbit", "latency", "400ms"), check=True)
    machine = make_machine()
    machine.code.write_bytes(image["code"].read_bytes())
    board_offers_internet_update(machine)
    stack_on(machine)
    open_connection_page(machine, tmp_path)
    connect_by_dhcp(machine, tmp_path, "note")
    lines = machine.log().splitlines()
    assert "update: offers NORV0004.zip" in lines, machine.log()
    assert f"GET {INDEX} HTTP/1.1" in network.requested()
    flash_offered_release(machine, tmp_path)
    seen = percentages(machine)
    assert len(seen) >= 2 and seen == sorted(seen), seen
    # The USB drive keeps the copy, under the archive entry's name.
    copy = tmp_path / "copy.cap"
    usb.get_file(machine.drive, "NORV.CAP", copy)
    assert copy.read_bytes() == image["capsule"]
    assert_new_version_runs(machine, image, tmp_path)


def back_to_the_connection_page(machine, folder, name):
    """OK on the status frame goes back to the tool page; its internet
    button opens the connection page again."""
    shot = folder / f"{name}-tool.png"
    types = count(machine, "update: connection frame type")
    press(machine, shot, "ret")
    press(machine, shot, *TO_INTERNET_BUTTON)
    machine.send_keys("ret")
    deadline = time.monotonic() + 60
    while count(machine, "update: connection frame type") == types:
        assert time.monotonic() < deadline, machine.log()
        time.sleep(0.3)
    settle(machine, folder / f"{name}-again.png")


def test_nothing_newer_is_told_up_to_date(network, make_machine, tmp_path, image):
    network.put(INDEX, index_text(RUNNING_VERSION, "/firmware/files/SAME.zip"))
    machine = make_machine()
    machine.code.write_bytes(image["code"].read_bytes())
    board_offers_internet_update(machine)
    stack_on(machine)
    open_connection_page(machine, tmp_path)
    connect_by_dhcp(machine, tmp_path, "up-to-date")
    lines = machine.log().splitlines()
    assert "update: status :)" in lines and UP_TO_DATE in lines, machine.log()
    assert not any("SAME.zip" in line for line in network.requested())


def bad_crc_zip(data):
    archive = bytearray(release_zip("NORV.CAP", data))
    archive[14] ^= 0xFF  # the local header's CRC-32
    return bytes(archive)


def test_refusals_end_in_their_message_with_nothing_written(network, make_machine, tmp_path, image):
    """One boot: each refusal ends on the status frame, and the next attempt
    starts from the tool page's internet button."""
    machine = make_machine()
    machine.code.write_bytes(image["code"].read_bytes())
    original_code = machine.code.read_bytes()
    # A boot file on the USB drive that an archive entry names.
    boot_file = tmp_path / "bootx64.efi"
    boot_file.write_bytes(b"the drive's own boot loader")
    subprocess.run(["mmd", "-i", str(machine.drive), "::EFI", "::EFI/BOOT"], check=True, capture_output=True)
    usb.put_file(machine.drive, boot_file, "EFI/BOOT/BOOTX64.EFI")
    board_offers_internet_update(machine)
    stack_on(machine)

    def index_missing():
        (network.www / INDEX.lstrip("/")).unlink()

    def index_empty():
        network.put(INDEX, b"<html>no release here</html>\r\n")

    def crc_wrong():
        network.put(INDEX, index_text(NEWER_VERSION, RELEASE))
        network.put(RELEASE, bad_crc_zip(image["capsule"]))

    def zip_cut():
        network.put(RELEASE, release_zip("NORV.CAP", image["capsule"]))
        network.put(INDEX, index_text(NEWER_VERSION, "/cut" + RELEASE))

    def untrusted():
        network.put(INDEX, index_text(NEWER_VERSION, RELEASE))
        network.serve_https(*network.untrusted)

    def misnamed():
        network.serve_https(*network.misnamed)

    cases = [("404", index_missing), ("empty index", index_empty), ("bad CRC", crc_wrong),
             ("cut-off ZIP", zip_cut), ("untrusted certificate", untrusted), ("another name", misnamed)]
    open_connection_page(machine, tmp_path)
    for number, (name, arrange) in enumerate(cases):
        arrange()
        statuses = count(machine, FILE_NOT_FOUND)
        connect_by_dhcp(machine, tmp_path, f"case-{number}")
        if count(machine, "update: connection frame note") > count(machine, "update: downloads " + RELEASE) + \
                count(machine, "update: downloads /cut" + RELEASE):
            # The index offered the release: OK downloads it.
            machine.send_keys("ret")
        deadline = time.monotonic() + 120
        while count(machine, FILE_NOT_FOUND) == statuses:
            assert time.monotonic() < deadline, f"{name}: {machine.log()}"
            time.sleep(0.3)
        settle(machine, tmp_path / f"case-{number}-status.png")
        assert "update: writing the flash" not in machine.log().splitlines(), name
        back_to_the_connection_page(machine, tmp_path, f"case-{number}")

    # An entry that names the drive's boot file is copied as Download.zip;
    # the question that follows is declined.
    network.serve_https(*network.trusted)
    network.put(RELEASE, release_zip("\\EFI\\BOOT\\BOOTX64.EFI", image["capsule"]))
    network.put(INDEX, index_text(NEWER_VERSION, RELEASE))
    connect_by_dhcp(machine, tmp_path, "entry-name-note")
    machine.send_keys("ret")
    machine.wait_for_count(REALLY_UPDATE, 1, deadline_seconds=180)
    settle(machine, tmp_path / "entry-name-question.png")
    press(machine, tmp_path / "entry-name-declined.png", "right", "ret")
    machine.stop()
    assert "update: writing the flash" not in machine.log().splitlines()
    assert machine.code.read_bytes() == original_code
    kept = tmp_path / "kept.efi"
    usb.get_file(machine.drive, "EFI/BOOT/BOOTX64.EFI", kept)
    assert kept.read_bytes() == boot_file.read_bytes()
    copy = tmp_path / "download.zip"
    usb.get_file(machine.drive, "Download.zip", copy)
    assert copy.read_bytes() == image["capsule"]
    assert varstore.read_variable(machine.vars, "EnterVimoUpdate", UPDATE_REQUEST) == b"\x00"


def test_no_dhcp_server_and_a_silent_dns_fail_in_bounded_time_and_a_retry_works(network, make_machine, tmp_path,
                                                                                image):
    machine = make_machine()
    machine.code.write_bytes(image["code"].read_bytes())
    board_offers_internet_update(machine)
    stack_on(machine)
    network.serve(dhcp=False, dns=True)
    open_connection_page(machine, tmp_path)
    cases = [("no DHCP server", dict(dhcp=False, dns=True)), ("a silent DNS server", dict(dhcp=True, dns=False))]
    for name, serving in cases:
        network.serve(**serving)
        failures = count(machine, CONNECTION_FAILED)
        started = time.monotonic()
        connect_by_dhcp(machine, tmp_path, name.replace(" ", "-"))
        elapsed = time.monotonic() - started
        assert count(machine, CONNECTION_FAILED) == failures + 1, f"{name}: {machine.log()}"
        assert elapsed < 90, f"{name} took {elapsed:.0f} s"
        back_to_the_connection_page(machine, tmp_path, name.replace(" ", "-"))
    # With the peers answering again, the next attempt gets the note.
    network.serve()
    connect_by_dhcp(machine, tmp_path, "retried")
    assert "update: connection frame note" in machine.log().splitlines(), machine.log()


def type_octets(machine, path, address):
    """Types an address into the four focused octet boxes, moving on with
    the field key after each."""
    for octet in address.split("."):
        for digit in octet:
            machine.send_keys(digit)
        press(machine, path, NEXT_FIELD)


def test_over_a_fixed_address_the_newer_release_is_flashed_and_runs(network, make_machine, tmp_path, image):
    machine = make_machine()
    machine.code.write_bytes(image["code"].read_bytes())
    board_offers_internet_update(machine)
    stack_on(machine)
    # No DHCP: the address is the one typed.
    network.serve(dhcp=False, dns=True)
    open_connection_page(machine, tmp_path)
    shot = tmp_path / "fixed.png"
    press(machine, shot, "right", "right", "ret", "ret")
    machine.wait_for("update: connection frame fixed")
    for address in ("10.0.2.77", "255.255.255.0", GATEWAY, GATEWAY):
        type_octets(machine, shot, address)
    machine.screenshot(tmp_path / "fixed-typed.png")
    press(machine, shot, *TO_FIXED_OK)
    machine.send_keys("ret")
    machine.wait_for("update: connection frame note", deadline_seconds=120)
    settle(machine, tmp_path / "fixed-note.png")
    # The name was asked from the typed address, of the typed DNS server.
    assert f"query[A] {HOSTS[0]} from 10.0.2.77" in network.dns_log.read_text()
    flash_offered_release(machine, tmp_path)
    assert_new_version_runs(machine, image, tmp_path)
