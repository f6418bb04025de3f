#!/usr/bin/python3
"""A scripted PPPoE access concentrator for tests, on a raw packet socket
of one interface (run it in a network namespace of the test's own).

It answers discovery (PADO with an AC-Cookie, PADS, PADT either way), opens
LCP asking for PAP or CHAP with MD5, checks the login, gives the client an
address and a DNS server by IPCP, answers echo requests, and relays the
session's IPv4 through a TUN device, so that servers in the namespace answer
the client. Each event is one line of the log file; the password never is.

It falls silent on demand: SIGUSR1 silences it, SIGUSR2 lets it speak again
(and forgets --silent-after); --silent-after STAGE ignores a session once it
reached that stage (pads, lcp or auth). It prints "ready" once it listens.
"""

import argparse
import fcntl
import hashlib
import os
import random
import select
import signal
import socket
import struct
import subprocess
import sys

ETH_P_ALL = 0x0003
DISCOVERY = 0x8863
SESSION = 0x8864
PACKET_OUTGOING = 4
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
TAG_END, TAG_SERVICE, TAG_AC_NAME, TAG_HOST_UNIQ, TAG_COOKIE = 0x0000, 0x0101, 0x0102, 0x0103, 0x0104
LCP, PAP, CHAP, IPCP, IPV4 = 0xC021, 0xC023, 0xC223, 0x8021, 0x0021
CONF_REQ, CONF_ACK, CONF_NAK, CONF_REJ, TERM_REQ, TERM_ACK, CODE_REJ, PROTO_REJ, ECHO_REQ, ECHO_REP = range(1, 11)
TUNSETIFF = 0x400454CA
IFF_TUN, IFF_NO_PI = 0x0001, 0x1000
MRU = 1492


def mac_text(mac):
    return ":".join(f"{byte:02x}" for byte in mac)


def parse_tags(payload):
    tags = []
    while len(payload) >= 4:
        kind, length = struct.unpack("!HH", payload[:4])
        if kind == TAG_END or len(payload) < 4 + length:
            break
        tags.append((kind, payload[4 : 4 + length]))
        payload = payload[4 + length :]
    return tags


def tag(kind, value):
    return struct.pack("!HH", kind, len(value)) + value


def options(data):
    found = []
    while len(data) >= 2 and data[1] >= 2 and len(data) >= data[1]:
        found.append((data[0], data[2 : data[1]]))
        data = data[data[1] :]
    return found


def option(kind, value):
    return bytes([kind, len(value) + 2]) + value


class Session:
    def __init__(self, number, mac):
        self.number = number
        self.mac = mac
        self.stage = "pads"
        self.lcp_ours_acked = self.lcp_theirs_acked = False
        self.ipcp_ours_acked = self.ipcp_theirs_acked = False
        self.challenge = b""
        self.challenge_id = 0
        self.magic = random.getrandbits(32) or 1


class Concentrator:
    def __init__(self, args):
        self.args = args
        self.log_file = open(args.log, "a", buffering=1, encoding="ascii")
        self.socket = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
        self.socket.bind((args.interface, 0))
        with open(f"/sys/class/net/{args.interface}/address", encoding="ascii") as address:
            self.mac = bytes.fromhex(address.read().strip().replace(":", ""))
        self.secret = os.urandom(16)
        self.sessions = {}
        self.next_id = 1
        self.silent = False
        self.silent_after = args.silent_after
        self.tun = self.open_tun() if args.tun else None
        signal.signal(signal.SIGUSR1, lambda *_: self.set_silent(True))
        signal.signal(signal.SIGUSR2, lambda *_: self.set_silent(False))

    def log(self, text):
        self.log_file.write(text + "\n")

    def set_silent(self, silent):
        self.silent = silent
        if not silent:
            self.silent_after = None
        self.log("silent" if silent else "speaking")

    def open_tun(self):
        tun = os.open("/dev/net/tun", os.O_RDWR)
        fcntl.ioctl(tun, TUNSETIFF, struct.pack("16sH", self.args.tun.encode(), IFF_TUN | IFF_NO_PI))
        # The link's MTU keeps the servers' segments within one session frame.
        for command in (["ip", "addr", "add", self.args.local_ip, "peer", self.args.client_ip, "dev", self.args.tun],
                        ["ip", "link", "set", self.args.tun, "mtu", str(MRU), "up"]):
            subprocess.run(command, check=True)
        return tun

    def cookie(self, mac):
        return hashlib.sha256(self.secret + mac).digest()[: self.args.cookie_length]

    # Frames out.

    def send_discovery(self, destination, code, session, tags):
        payload = b"".join(tags)
        header = struct.pack("!6s6sHBBHH", destination, self.mac, DISCOVERY, 0x11, code, session, len(payload))
        self.socket.send(header + payload)

    def send_ppp(self, session, protocol, code, identifier, data):
        packet = struct.pack("!HBBH", protocol, code, identifier, len(data) + 4) + data
        self.send_session(session, packet)

    def send_session(self, session, payload):
        header = struct.pack("!6s6sHBBHH", session.mac, self.mac, SESSION, 0x11, 0, session.number, len(payload))
        self.socket.send(header + payload)

    # Discovery.

    def on_discovery(self, source, code, number, payload):
        tags = parse_tags(payload)
        services = [value for kind, value in tags if kind == TAG_SERVICE]
        uniq = [tag(TAG_HOST_UNIQ, value) for kind, value in tags if kind == TAG_HOST_UNIQ][:1]
        wanted = self.args.service.encode()
        if code == PADI:
            self.log(f"padi from {mac_text(source)}")
            if services and services[0] not in (b"", wanted):
                return self.log("padi for another service")
            self.send_discovery(source, PADO, 0, [tag(TAG_AC_NAME, self.args.ac_name.encode()), tag(TAG_SERVICE, wanted),
                                                  tag(TAG_COOKIE, self.cookie(source))] + uniq)
        elif code == PADR:
            cookies = [value for kind, value in tags if kind == TAG_COOKIE]
            if cookies != [self.cookie(source)]:
                return self.log("padr without our cookie")
            session = Session(self.next_id, source)
            self.next_id += 1
            self.sessions[session.number] = session
            self.send_discovery(source, PADS, session.number, [tag(TAG_SERVICE, wanted)] + uniq)
            self.log(f"pads session 0x{session.number:04x}")
            if not self.muted(session):
                self.send_lcp_request(session)
        elif code == PADT and number in self.sessions and self.sessions[number].mac == source:
            del self.sessions[number]
            self.log(f"padt from client session 0x{number:04x}")

    # PPP.

    def reached(self, session, stage):
        session.stage = stage
        self.log(stage.replace("-", " "))

    def muted(self, session):
        order = ["pads", "lcp", "auth", "ipcp"]
        return self.silent_after is not None and order.index(session.stage) >= order.index(self.silent_after)

    def send_lcp_request(self, session):
        auth = struct.pack("!H", PAP) if self.args.auth == "pap" else struct.pack("!HB", CHAP, 5)
        data = option(1, struct.pack("!H", MRU)) + option(3, auth) + option(5, struct.pack("!I", session.magic))
        self.send_ppp(session, LCP, CONF_REQ, 1, data)

    def send_ipcp_request(self, session):
        self.send_ppp(session, IPCP, CONF_REQ, 2, option(3, socket.inet_aton(self.args.local_ip)))

    def on_session(self, session, payload):
        if len(payload) < 2:
            return
        (protocol,) = struct.unpack("!H", payload[:2])
        if protocol == IPV4:
            return self.on_ipv4(session, payload[2:])
        if len(payload) < 6:
            return
        code, identifier, length = struct.unpack("!BBH", payload[2:6])
        data = payload[6 : 2 + length]
        handler = {LCP: self.on_lcp, PAP: self.on_pap, CHAP: self.on_chap, IPCP: self.on_ipcp}.get(protocol)
        if handler is None:
            self.log(f"protocol 0x{protocol:04x} from client")
            return
        handler(session, code, identifier, data)

    def on_lcp(self, session, code, identifier, data):
        if code == CONF_REQ:
            unknown = [kind for kind, _ in options(data) if kind not in (1, 2, 5)]
            if unknown:
                self.log(f"lcp options {unknown} rejected")
                return self.send_ppp(session, LCP, CONF_REJ, identifier, data)
            self.send_ppp(session, LCP, CONF_ACK, identifier, data)
            session.lcp_theirs_acked = True
        elif code == CONF_ACK and identifier == 1:
            session.lcp_ours_acked = True
        elif code in (CONF_NAK, CONF_REJ):
            self.log("lcp request refused by client")
            return
        elif code == ECHO_REQ:
            self.log("lcp echo")
            return self.send_ppp(session, LCP, ECHO_REP, identifier, struct.pack("!I", session.magic) + data[4:])
        elif code == TERM_REQ:
            self.log("lcp terminate")
            return self.send_ppp(session, LCP, TERM_ACK, identifier, b"")
        elif code in (CODE_REJ, PROTO_REJ):
            return self.log(f"lcp reject code {code} from client")
        if session.stage == "pads" and session.lcp_ours_acked and session.lcp_theirs_acked:
            self.reached(session, "lcp")
            if self.args.auth == "chap":
                session.challenge = os.urandom(16)
                session.challenge_id = random.randrange(256)
                value = bytes([len(session.challenge)]) + session.challenge + self.args.ac_name.encode()
                self.send_ppp(session, CHAP, 1, session.challenge_id, value)

    def authenticated(self, session, method, user, accepted):
        self.log(f"{method} {'accepted' if accepted else 'refused'} {user}")
        if accepted:
            self.reached(session, "auth")
            self.send_ipcp_request(session)

    def on_pap(self, session, code, identifier, data):
        if code != 1 or session.stage != "lcp" or self.args.auth != "pap" or not data:
            return
        user = data[1 : 1 + data[0]]
        rest = data[1 + data[0] :]
        password = rest[1 : 1 + rest[0]] if rest else b""
        accepted = user == self.args.user.encode() and password == self.args.password.encode()
        self.send_ppp(session, PAP, 2 if accepted else 3, identifier, b"\x00")
        self.authenticated(session, "pap", user.decode("ascii", "replace"), accepted)

    def on_chap(self, session, code, identifier, data):
        if code != 2 or session.stage != "lcp" or self.args.auth != "chap" or not data:
            return
        size = data[0]
        value, user = data[1 : 1 + size], data[1 + size :]
        expected = hashlib.md5(bytes([session.challenge_id]) + self.args.password.encode() + session.challenge).digest()
        accepted = identifier == session.challenge_id and value == expected and user == self.args.user.encode()
        self.send_ppp(session, CHAP, 3 if accepted else 4, identifier, b"Welcome" if accepted else b"Denied")
        self.authenticated(session, "chap", user.decode("ascii", "replace"), accepted)

    def on_ipcp(self, session, code, identifier, data):
        if session.stage not in ("auth", "ipcp"):
            return
        if code == CONF_REQ:
            wanted = {3: self.args.client_ip, 129: self.args.dns}
            naks, rejects = b"", b""
            for kind, value in options(data):
                if kind not in wanted:
                    rejects += option(kind, value)
                elif value != socket.inet_aton(wanted[kind]):
                    naks += option(kind, socket.inet_aton(wanted[kind]))
            if rejects:
                return self.send_ppp(session, IPCP, CONF_REJ, identifier, rejects)
            if naks:
                return self.send_ppp(session, IPCP, CONF_NAK, identifier, naks)
            self.send_ppp(session, IPCP, CONF_ACK, identifier, data)
            session.ipcp_theirs_acked = True
        elif code == CONF_ACK and identifier == 2:
            session.ipcp_ours_acked = True
        elif code == TERM_REQ:
            return self.send_ppp(session, IPCP, TERM_ACK, identifier, b"")
        if session.stage == "auth" and session.ipcp_ours_acked and session.ipcp_theirs_acked:
            session.stage = "ipcp"
            self.log(f"ipcp open {self.args.client_ip} dns {self.args.dns}")

    def on_ipv4(self, session, packet):
        if session.stage != "ipcp" or len(packet) < 20:
            return
        self.log(f"ipv4 from client {len(packet)} bytes to {socket.inet_ntoa(packet[16:20])}")
        if self.tun is not None:
            os.write(self.tun, packet)

    def from_tun(self):
        packet = os.read(self.tun, 65535)
        for session in self.sessions.values():
            if session.stage == "ipcp" and not self.silent and not self.muted(session):
                if len(packet) > MRU:
                    return self.log(f"ipv4 to client of {len(packet)} bytes is over the MTU")
                self.log(f"ipv4 to client {len(packet)} bytes")
                self.send_session(session, struct.pack("!H", IPV4) + packet)
                return

    def from_wire(self):
        frame, address = self.socket.recvfrom(65535)
        if address[2] == PACKET_OUTGOING or len(frame) < 20 or self.silent:
            return
        destination, source, kind, version_type, code, number, length = struct.unpack("!6s6sHBBHH", frame[:20])
        if kind not in (DISCOVERY, SESSION) or version_type != 0x11 or len(frame) < 20 + length:
            return
        if destination not in (self.mac, b"\xff" * 6):
            return
        payload = frame[20 : 20 + length]
        if kind == DISCOVERY:
            return self.on_discovery(source, code, number, payload)
        session = self.sessions.get(number)
        if session is None or session.mac != source or code != 0 or self.muted(session):
            return
        self.on_session(session, payload)

    def run(self):
        print("ready", flush=True)
        sources = [self.socket] + ([self.tun] if self.tun is not None else [])
        while True:
            try:
                ready, _, _ = select.select(sources, [], [], 1.0)
            except InterruptedError:
                continue
            for source in ready:
                if source is self.socket:
                    self.from_wire()
                else:
                    self.from_tun()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--interface", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--service", default="BIOS")
    parser.add_argument("--ac-name", default="norv-test-ac")
    parser.add_argument("--cookie-length", type=int, default=24)
    parser.add_argument("--auth", choices=("pap", "chap"), default="pap")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--local-ip", default="10.64.0.1")
    parser.add_argument("--client-ip", default="10.64.0.42")
    parser.add_argument("--dns", default="10.64.0.1")
    parser.add_argument("--tun", help="relay the session's IPv4 through a TUN device of this name")
    parser.add_argument("--silent-after", choices=("pads", "lcp", "auth"))
    args = parser.parse_args()
    Concentrator(args).run()


if __name__ == "__main__":
    sys.exit(main())
