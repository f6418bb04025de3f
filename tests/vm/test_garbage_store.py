"""A variable store filled with garbage under the driver's own names: the
machine still starts, and setup opens and draws its frame. Each variable
gets random bytes of a size that its readers must refuse or bound: a byte,
an odd size, the size they expect (so that only the content is wrong), one
past it, and a page."""
import random
import uuid

import varstore
from test_setup import GROUND, open_setup, wait_for_pixels

SETUP = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
BOARD_ITEMS = uuid.UUID("0024fd50-3bc1-436c-bddd-2c92515c1285")
LEGACY_ORDER = uuid.UUID("a56074db-65fe-45f7-bd21-2d2bdd8e9652")
BOOT_MANAGER = uuid.UUID("b4909cf3-7b93-4751-9bd8-5ba8220b9bb2")
DRIVE_SECURITY = uuid.UUID("3dd0de67-02d7-4129-914a-9f377cc34b0d")
FRONT_PAGE_ORDER = uuid.UUID("4db88a62-6721-47a0-9082-280b00323594")
NETWORK_STACK = uuid.UUID("d1405d16-7afc-4695-bb12-41459d3695a2")
SECURE_PRESENT = uuid.UUID("7b59104a-c00d-4158-87ff-f04d6396a915")
LOG_AND_FAVOURITES = uuid.UUID("4034591c-48ea-4cdc-864f-e7cb61cfd0f2")
STANDARD_DEFAULTS = uuid.UUID("4599d26f-1a11-49b8-b91f-858745cff824")

# Name, vendor and the size that its readers expect.
VARIABLES = [
    ("Setup", SETUP, 449),
    ("Tavo", SETUP, 32),
    ("TavoConfig", SETUP, 128),
    ("SIBoardItemControl", BOARD_ITEMS, 32),
    ("LegacyDevOrder", LEGACY_ORDER, 16),
    ("DisabledDevs", BOOT_MANAGER, 16),
    ("IDESecDev", DRIVE_SECURITY, 146),
    ("FPLayoutOrder", FRONT_PAGE_ORDER, 5),
    ("NetworkStackVar", NETWORK_STACK, 8),
    ("SecureVarPresent", SECURE_PRESENT, 6),
    ("BiosEventLog", LOG_AND_FAVOURITES, 64),
    ("MyFav", LOG_AND_FAVOURITES, 64),
    ("StdDefaults", STANDARD_DEFAULTS, 512),
]
FRAME = {(760, 300): GROUND}


def garbage(generator, expected):
    size = generator.choice([1, 3, expected, expected + 1, 4096])
    return bytes(generator.randrange(256) for _ in range(size))


def test_a_store_of_garbage_under_our_names_still_starts_and_opens_setup(make_machine, tmp_path):
    for seed in (1, 2, 3):
        generator = random.Random(seed)
        machine = make_machine(f"seed{seed}")
        for name, vendor, expected in VARIABLES:
            varstore.seed_variable(machine.vars, name, garbage(generator, expected), vendor)
        machine.start()
        machine.wait_for("board: handshake 0x1", deadline_seconds=180)
        open_setup(machine, deadline_seconds=120)
        assert wait_for_pixels(machine, tmp_path / f"frame{seed}.png", FRAME, deadline_seconds=60) == FRAME
        machine.stop()
