"""A private network namespace for one test: its links exist only inside
it, the programs a test starts there are ended when it closes, and the
namespace is deleted then. Nothing in it reaches the machine's own network."""
import itertools
import os
import signal
import subprocess
import time

from peers.namespaces import add_namespace

_numbers = itertools.count()


class Namespace:
    def __init__(self):
        self.name = f"norv-{os.getpid()}-{next(_numbers)}"
        self.processes = []
        add_namespace(self.name)
        self.run("ip", "link", "set", "lo", "up")

    def command(self, *args):
        return ["ip", "netns", "exec", self.name, *args]

    def run(self, *args):
        return subprocess.run(self.command(*args), check=True, capture_output=True, text=True).stdout

    def start(self, *args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=None):
        process = subprocess.Popen(self.command(*args), stdin=stdin, stdout=stdout, stderr=stderr, text=True,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def add_veth(self, one, other):
        self.run("ip", "link", "add", one, "type", "veth", "peer", "name", other)
        for link in (one, other):
            self.quiet(link)
            self.run("ip", "link", "set", link, "up")

    def add_tap(self, name):
        self.run("ip", "tuntap", "add", "dev", name, "mode", "tap")
        self.quiet(name)
        self.run("ip", "link", "set", name, "up")

    def quiet(self, link):
        # No IPv6 chatter of the kernel's own on the test's links.
        self.run("sysctl", "-q", "-w", f"net.ipv6.conf.{link}.disable_ipv6=1")

    def stop(self, process, deadline_seconds=5):
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(deadline_seconds)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()

    def close(self):
        for process in reversed(self.processes):
            self.stop(process)
        subprocess.run(["ip", "netns", "del", self.name], check=False)


def wait_for_line(path, text, deadline_seconds=30):
    """Waits until the file holds a line with `text`; returns all its lines."""
    deadline = time.monotonic() + deadline_seconds
    while time.monotonic() < deadline:
        lines = path.read_text().splitlines() if path.exists() else []
        if any(text in line for line in lines):
            return lines
        time.sleep(0.1)
    raise AssertionError(f"no line with {text!r} in {path} after {deadline_seconds} s: "
                         f"{path.read_text() if path.exists() else '(no file)'}")
