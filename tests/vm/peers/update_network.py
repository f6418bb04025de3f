"""The internet update's network for the emulator: a private network
namespace that holds the emulator's card (a tap device), dnsmasq for DHCP and
DNS, and the HTTPS update server with certificates made at test time.
Nothing in the namespace reaches beyond it; it is removed when the network
is closed, and every process that it started is ended by its own id.

The namespace answers as 10.0.2.1 (gateway, DHCP, DNS and the update
server) and, while DNS is answered, as the build's fallback DNS server
192.0.2.53, where the update asks the name after DHCP.
"""
import itertools
import os
import secrets
import subprocess
import time
from pathlib import Path

from peers.namespaces import add_namespace

PEERS = Path(__file__).resolve().parent
GATEWAY = "10.0.2.1"
FALLBACK_DNS = "192.0.2.53"
HOSTS = ("preview.norv.example", "update.norv.example")
TAP = "tap0"
_serial = itertools.count()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_authority(folder, name="Norv Test Update Authority"):
    """A certificate authority (EC P-256): (certificate, key)."""
    folder.mkdir(parents=True, exist_ok=True)
    cert, key = folder / "ca.pem", folder / "ca.key"
    if not cert.exists():
        openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", str(key), "-out", str(cert), "-days", "3650", "-subj", f"/CN={name}",
                "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return cert, key


def make_server_certificate(folder, authority, names, stem):
    """A server certificate for `names`, signed by `authority`: (chain, key)."""
    folder.mkdir(parents=True, exist_ok=True)
    key, request, cert = folder / f"{stem}.key", folder / f"{stem}.csr", folder / f"{stem}.pem"
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", str(key), "-out", str(request), "-subj", f"/CN={names[0]}")
    extensions = folder / f"{stem}.ext"
    extensions.write_text("subjectAltName=" + ",".join(f"DNS:{name}" for name in names) + "\n"
                          "extendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", str(request), "-CA", str(authority[0]), "-CAkey", str(authority[1]),
            "-set_serial", f"0x{secrets.token_hex(8)}", "-out", str(cert), "-days", "30", "-extfile", str(extensions))
    return cert, key


class UpdateNetwork:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.www = self.folder / "www"
        self.www.mkdir(exist_ok=True)
        self.name = f"norv-update-{os.getpid()}-{next(_serial)}"
        self.requests = self.folder / "requests.log"
        self.dns_log = self.folder / "dnsmasq.log"
        self._dnsmasq = None
        self._server = None
        self._open = False

    # -- the namespace
    def ip(self, *args):
        subprocess.run(["ip", "-n", self.name, *args], check=True, capture_output=True)

    def command(self, *args):
        """A command line that runs inside the namespace."""
        return ["ip", "netns", "exec", self.name, *args]

    def open(self):
        add_namespace(self.name)
        self._open = True
        self.ip("link", "set", "lo", "up")
        self.ip("tuntap", "add", "dev", TAP, "mode", "tap")
        self.ip("addr", "add", f"{GATEWAY}/24", "dev", TAP)
        self.ip("link", "set", TAP, "up")
        return self

    def close(self):
        for process in (self._server, self._dnsmasq):
            self._end(process)
        self._server = self._dnsmasq = None
        if self._open:
            subprocess.run(["ip", "netns", "del", self.name], check=False, capture_output=True)
            self._open = False

    def __enter__(self):
        return self.open()

    def __exit__(self, *exc):
        self.close()

    @staticmethod
    def _end(process):
        if process is None or process.poll() is not None:
            return
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    # -- DHCP and DNS
    def serve(self, dhcp=True, dns=True):
        """(Re)starts dnsmasq: DHCP on the card's link, DNS for the update's
        host names. Without DNS the fallback server's address is not held,
        so that queries to it go unanswered, as to a silent server."""
        self._end(self._dnsmasq)
        self._dnsmasq = None
        held = subprocess.run(["ip", "-n", self.name, "-br", "addr", "show", "lo"], check=True,
                              capture_output=True, text=True).stdout
        if dns and FALLBACK_DNS not in held:
            self.ip("addr", "add", f"{FALLBACK_DNS}/32", "dev", "lo")
        if not dns and FALLBACK_DNS in held:
            self.ip("addr", "del", f"{FALLBACK_DNS}/32", "dev", "lo")
        if not dhcp and not dns:
            return
        args = ["dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
                "--bind-dynamic", f"--listen-address={GATEWAY}", "--user=root", "--group=root",
                f"--pid-file={self.folder / 'dnsmasq.pid'}", f"--log-facility={self.dns_log}", "--log-queries",
                "--log-dhcp", f"--dhcp-leasefile={self.folder / 'leases'}"]
        if dns:
            args.append(f"--listen-address={FALLBACK_DNS}")
            args += [f"--address=/{host}/{GATEWAY}" for host in HOSTS]
        else:
            args.append("--port=0")
        if dhcp:
            args += ["--dhcp-range=10.0.2.100,10.0.2.150,255.255.255.0,1h", f"--dhcp-option=3,{GATEWAY}",
                     f"--dhcp-option=6,{GATEWAY}", "--dhcp-authoritative"]
        self._dnsmasq = subprocess.Popen(self.command(*args), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=open(self.folder / "dnsmasq.err", "ab"))
        time.sleep(0.5)
        if self._dnsmasq.poll() is not None:
            raise RuntimeError((self.folder / "dnsmasq.err").read_text())

    # -- the update server
    def serve_https(self, chain, key):
        """(Re)starts the update server on ports 443 and 80 with the given
        certificate chain."""
        self._end(self._server)
        self._server = subprocess.Popen(
            self.command("/usr/bin/python3", str(PEERS / "https_server.py"), "--root", str(self.www),
                         "--cert", str(chain), "--key", str(key), "--bind", GATEWAY, "--https-port", "443",
                         "--http-port", "80", "--log", str(self.requests)),
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=open(self.folder / "https.err", "ab"), text=True)
        line = self._server.stdout.readline()
        if not line.startswith("https"):
            raise RuntimeError((self.folder / "https.err").read_text())

    def put(self, path, data):
        """A file the update server serves at `path`."""
        file = self.www / path.lstrip("/")
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(data)

    def requested(self):
        return self.requests.read_text().splitlines() if self.requests.exists() else []

    # -- the emulator's card
    def machine_arguments(self, args):
        """The emulator's command line with its card on the namespace's tap
        device, run inside the namespace."""
        args = list(args)
        at = args.index("user,id=net0,restrict=on")
        args[at] = f"tap,id=net0,ifname={TAP},script=no,downscript=no"
        return self.command(*args)
