"""The composer on the base firmware's real code flash."""
import uuid

import pytest

import compose
import volume as fv

BASE = "/usr/share/OVMF/OVMF_CODE_4M.fd"


@pytest.fixture(scope="module")
def base_flash():
    return open(BASE, "rb").read()


def dxe_volume(flash):
    compressed = compose.find_compressed_volume(flash)
    inner = compose.decompress(compressed.stream)
    return fv.parse_volume(inner, compose.last_volume(inner).data_offset)


def names(volume, file_type=None):
    return {fv.user_interface_name(volume, f) for f in fv.iter_files(volume) if file_type in (None, f.type)}


def test_base_flash_parses_to_a_dxe_volume_with_the_replaced_drivers(base_flash):
    dxe = dxe_volume(base_flash)
    assert dxe.length == 12 * 1024 * 1024
    assert set(compose.REPLACED) <= names(dxe, fv.TYPE_DRIVER) | names(dxe, 0x09)


def test_composed_flash_carries_our_files_and_keeps_the_layout(base_flash):
    out, room = compose.compose(base_flash, b"MZ driver", b"setup blob", b"MZ board", b"MZ flash")
    assert len(out) == len(base_flash) and room["left"] > 0
    dxe = dxe_volume(out)
    assert dxe.length == 12 * 1024 * 1024
    assert not set(compose.REPLACED) & (names(dxe) - names(dxe, fv.TYPE_PAD))
    files = {f.name: f for f in fv.iter_files(dxe)}
    driver = files[compose.DRIVER_FILE]
    header = bytearray(dxe.data[driver.offset : driver.data_offset])
    header[17] = header[23] = 0  # the header checksum leaves out the file checksum and the state
    assert sum(header) % 256 == 0
    sections = {s.type: bytes(dxe.data[s.data_offset : s.end]) for s in fv.file_sections(dxe, driver)}
    assert sections[fv.SECTION_PE32] == b"MZ driver"
    assert sections[fv.SECTION_DXE_DEPEX].endswith(bytes([0x08]))
    assert sections[fv.SECTION_FREEFORM_SUBTYPE_GUID] == compose.SETUP_DATA_SUBTYPE.bytes_le + b"setup blob"
    assert fv.user_interface_name(dxe, files[compose.BOARD_FILE]) == "NorvBoard"
    assert fv.user_interface_name(dxe, files[compose.FLASH_FILE]) == "NorvFlash"


@pytest.mark.parametrize("damage", [lambda d: d[:0x20], lambda d: b"\0" * 0x40 + d[0x40:]])
def test_damaged_flash_is_refused(base_flash, damage):
    with pytest.raises(fv.FormatError):
        compose.compose(damage(base_flash), b"", b"", b"", b"")


def test_pictures_are_filed_as_raw_sections_under_their_names(base_flash):
    pictures = [(compose.TEXT_SCREEN_LOGO_FILE, b"BM text logo"), (compose.BOOT_LOGO_FILE, b"BM boot logo")]
    out, _ = compose.compose(base_flash, b"MZ driver", b"setup blob", b"MZ board", b"MZ flash", pictures)
    dxe = dxe_volume(out)
    files = {f.name: f for f in fv.iter_files(dxe)}
    for name, picture in pictures:
        file = files[name]
        assert file.type == fv.TYPE_FREEFORM
        sections = [(s.type, bytes(dxe.data[s.data_offset : s.end])) for s in fv.file_sections(dxe, file)]
        assert sections == [(fv.SECTION_RAW, picture)]
