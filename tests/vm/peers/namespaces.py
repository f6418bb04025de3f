"""Making a network namespace for a test's peers. Where this machine does not
let the tests make one (no privilege for `ip netns add`, no tap device), the
scenarios that need one are skipped with the reason, not failed."""
import subprocess

import pytest


def add_namespace(name):
    result = subprocess.run(["ip", "netns", "add", name], capture_output=True, text=True)
    if result.returncode != 0:
        pytest.skip(f"no private network namespace on this machine: {result.stderr.strip()}")
