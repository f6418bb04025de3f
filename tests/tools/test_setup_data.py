"""The setup data blob, read back the way the engine reads it, and the
descriptions the builder refuses."""

import re
import struct
import uuid

import pytest

from conftest import ROOT, STRINGS, run_rescomp

DESCRIPTION = ROOT / "resources" / "setup_data" / "setup_data.toml"
SETUP_GUID = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
GLOBAL_GUID = uuid.UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")
MAIN_FORM_SET = uuid.UUID("7B59104A-C00D-4158-87FF-F04D6396A915")


def u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def guid_at(data, offset):
    return uuid.UUID(bytes_le=bytes(data[offset:offset + 16]))


def offset_table(data, table):
    return [table + u32(data, table + 4 + 4 * i) for i in range(u32(data, table))]


def parse_blob(data):
    """The engine's view: header offsets, then each table through them."""
    screen, page_table, _, variables, match, special, form_sets = (u32(data, 40 + 4 * i) for i in range(7))
    pages = []
    for position in range(u32(data, page_table)):
        page = u32(data, page_table + 4 + 4 * position)  # relative to the blob itself
        pages.append({"form_set": u16(data, page + 8), "form_id": u16(data, page + 10),
                      "index": u16(data, page + 16), "parent": u16(data, page + 18),
                      "handle": struct.unpack_from("<Q", data, page)[0], "controls": u32(data, page + 28)})
    records = []
    for record in offset_table(data, variables):
        name = bytes(data[record + 16:record + 96]).decode("utf-16-le").split("\0")[0]
        records.append({"guid": guid_at(data, record), "name": name, "attributes": u32(data, record + 96),
                        "varstore_id": u32(data, record + 100), "flags": u32(data, record + 104),
                        "size": u16(data, record + 120)})
    rows_start = form_sets + u32(data, form_sets + 4)
    rows = [(guid_at(data, rows_start + 20 * i), u16(data, rows_start + 20 * i + 16), u16(data, rows_start + 20 * i + 18))
            for i in range(u32(data, form_sets))]
    lengths = [u32(data, match + 8 * k) & 0xFFFFFF for k in range((special - match) // 8)]
    specials = [guid_at(data, row) for row in offset_table(data, special)]
    strings = [u16(data, screen + offset) for offset in (8, 10, 12)]
    return {"root": guid_at(data, 20), "strings": strings, "pages": pages, "variables": records,
            "form_sets": rows, "match_lengths": lengths, "specials": specials}


def build(tmp_path, description):
    output = tmp_path / "setup_data.bin"
    result = run_rescomp("setup-data", "--description", description, "--strings", STRINGS / "en-US.txt",
                         "--output", output)
    return result, output


@pytest.fixture(scope="module")
def blob(tmp_path_factory):
    result, output = build(tmp_path_factory.mktemp("blob"), DESCRIPTION)
    assert result.returncode == 0, result.stderr
    return parse_blob(output.read_bytes())


def test_pages_bind_the_main_form_set_as_a_known_one(blob):
    assert blob["root"] != uuid.UUID(int=0)
    assert blob["form_sets"][0][0] == blob["root"]
    assert blob["strings"] == [3, 4, 0x16]
    pages = blob["pages"]
    assert pages[0]["index"] == 0 and pages[0]["form_set"] == 0
    assert pages[1]["form_id"] == 10001
    assert all(page["index"] == position and page["handle"] == 0 and page["controls"] == 0
               for position, page in enumerate(pages))
    # Every static page of the main form set has a recorded length of 0, so
    # the engine parses the form set from the HII database.
    for page in pages[1:]:
        assert blob["form_sets"][page["form_set"]][0] == MAIN_FORM_SET
        assert blob["match_lengths"][page["form_set"] - 1] == 0
    assert len(blob["match_lengths"]) == len(blob["form_sets"]) - 1
    # The boot flow looks for form 0x2714 of class 1, subclass 0.
    assert any(page["form_id"] == 0x2714 and blob["form_sets"][page["form_set"]][1:] == (1, 0) for page in pages)


FIXED_VARIABLES = [
    # index, name, GUID (None: not checked), size (None: not checked), attributes, flags
    (0, "Setup", SETUP_GUID, 449, 7, None),
    (1, "PlatformLang", GLOBAL_GUID, None, 7, None),
    (2, "Timeout", GLOBAL_GUID, 2, 7, None),
    (5, "VTLQDMSetup", uuid.UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34"), 81, 3, None),
    (6, "IDESecDev", uuid.UUID("3DD0DE67-02D7-4129-914A-9F377CC34B0D"), 146, 2, None),
    (7, "BootOrder", GLOBAL_GUID, None, 7, None),
    (8, "LegacyDevOrder", uuid.UUID("A56074DB-65FE-45F7-BD21-2D2BDD8E9652"), None, 7, None),
    (11, "BootManager", uuid.UUID("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"), 2, 2, None),
    (12, "BootNowCount", uuid.UUID("052E6EB0-F240-42C5-8309-45874545C6B4"), 2, 2, None),
    (13, "PlatformLangCodes", GLOBAL_GUID, None, 6, 0x2),
    (15, "LegacyGroup", uuid.UUID("A56074DB-65FE-45F7-BD21-2D2BDD8E9652"), 2, 2, None),
    (18, "DynamicPageCount", uuid.UUID("B63BF800-F267-4F55-9217-E97FB3B69846"), 8, 2, 0x1000),
    (22, "DriverManager", uuid.UUID("C0B4FB05-15E5-4588-9FE9-B3D39C067715"), 2, 2, None),
    (23, "DriverOrder", GLOBAL_GUID, None, 7, None),
    (27, "SetupExitAction", uuid.UUID("9D3E2B71-46A8-4C0F-B51E-7A62C408D93B"), 2, 0, 0x6),
]


def test_variable_table_keeps_the_fixed_indices(blob):
    variables = blob["variables"]
    # Fewer entries would put other drivers' stores on 47-54, which the
    # engine reads and writes as UEFI variables.
    assert len(variables) >= 55
    for index, name, guid, size, attributes, flags in FIXED_VARIABLES:
        record = variables[index]
        assert record["name"] == name and record["attributes"] == attributes, record
        assert guid is None or record["guid"] == guid
        assert size is None or record["size"] == size
        assert flags is None or record["flags"] == flags
    assert variables[3]["name"] and variables[3]["flags"] & 0x2 == 0
    options = [i for i, record in enumerate(variables) if record["varstore_id"] == 0xF017]
    assert len(options) == 1 and 26 <= options[0] <= 30
    named = {i for i, *_ in FIXED_VARIABLES} | {3} | set(options)
    fillers = [record for i, record in enumerate(variables) if i not in named]
    assert fillers and all(record["flags"] == 0x6 and record["name"] == "" for record in fillers)


def test_no_special_row_carries_the_setup_guid(blob):
    assert SETUP_GUID not in blob["specials"]


MINIMAL = """\
root_form_set_guid = "3A11B512-1A2C-4ADC-8051-9761D44AEE72"
special_variables = [SPECIAL]
[screen_strings]
setup_title = "SetupTitle"
version_line = "VersionLine"
banner_line = "BannerLine"
[[form_sets]]
name = "root"
guid = "3A11B512-1A2C-4ADC-8051-9761D44AEE72"
class = 0
subclass = 0
[[pages]]
index = 0
form_set = "root"
form_id = 0
title_line = 0
title = 0
parent = 0
flags = 0
[variables]
count = 4
filler_flags = 6
[[variables.record]]
index = 0
name = "Setup"
guid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
attributes = 7
varstore_id = 0
flags = 0x1000
size = 449
"""
SETUP_ROW = '{ name = "Setup", guid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9", flags = 1, kind = 2 }'


@pytest.mark.parametrize("change, message", [
    (("SPECIAL", ""), None),
    (("SPECIAL", SETUP_ROW), r'special_variables\[0\]: carries the GUID of "Setup"'),
    (("index = 0\nname", "index = 4\nname"), r"variables.record\[0\]: index 4 is outside 0..3"),
    (("size = 449", "size = 449\n[[variables.record]]\nindex = 0\nname = \"X\"\nguid = \"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9\"\n"
      "attributes = 7\nvarstore_id = 0\nflags = 0\nsize = 1"), r"index 0 is already used"),
    (('name = "Setup"', 'name = "' + "N" * 40 + '"'), r"at most 39 characters"),
    (("size = 449", "size = 70000"), r"70000 is not a 16-bit"),
    (("form_id = 0\n", ""), r"pages\[0\]: missing fields \['form_id'\]"),
    (("flags = 0\n[variables]", "flags = 0\ncontrols = 1\n[variables]"), r"unknown fields \['controls'\]"),
    (('form_set = "root"', 'form_set = "main"'), r"unknown form set 'main'"),
    (('setup_title = "SetupTitle"', 'setup_title = "Nothing"'), r"no string named 'Nothing'"),
    (('root_form_set_guid = "3A11B512-1A2C-4ADC-8051-9761D44AEE72"',
      'root_form_set_guid = "00000000-0000-0000-0000-000000000000"'), r"must not be zero"),
    (("count = 4", "count = 301"), r"outside 1..300"),
])
def test_malformed_descriptions_are_refused(tmp_path, change, message):
    description = tmp_path / "description.toml"
    text = MINIMAL.replace("SPECIAL", "") if change[0] != "SPECIAL" else MINIMAL
    description.write_text(text.replace(*change), encoding="utf-8")
    result, output = build(tmp_path, description)
    if message is None:
        assert result.returncode == 0, result.stderr
        assert len(parse_blob(output.read_bytes())["variables"]) == 4
    else:
        assert result.returncode == 1 and re.search(message, result.stderr), result.stderr
        assert not output.exists()
