"""Emulator scenarios: each test gets machines of its own, with fresh
copies of the firmware and the variable store."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "compose"))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "setup"))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "rescomp"))

from machine import FIRMWARE, Machine  # noqa: E402


@pytest.fixture
def make_machine(tmp_path):
    """Makes machines that are stopped when the test ends. Several may run
    at once."""
    machines = []

    def make(name="machine", image="code.fd"):
        """`image`: code.fd, the product, or code-inspect.fd, the product
        with the inspector driver added."""
        if not (FIRMWARE / image).exists():
            pytest.fail(f"build/firmware/{image} is missing; run ./run --build-only")
        machine = Machine(tmp_path / name, FIRMWARE / image)
        machines.append(machine)
        return machine

    yield make
    for machine in machines:
        machine.stop()
