"""Builds FFS files for a DXE volume: sections, dependency expressions and
files with their checksums."""
import struct
import uuid

import volume as fv

# Dependency expression opcodes.
DEP_PUSH = 0x02
DEP_AND = 0x03
DEP_TRUE = 0x06
DEP_END = 0x08


def section(section_type, payload):
    size = 4 + len(payload)
    if size >= 0xFFFFFF:
        return struct.pack("<I", 0xFFFFFF | (section_type << 24)) + struct.pack("<I", size + 4) + payload
    return size.to_bytes(3, "little") + bytes([section_type]) + payload


def depex(protocols):
    """A dependency expression: every protocol present, or TRUE for none.
    A driver file without one waits for boot-device selection."""
    if not protocols:
        return bytes([DEP_TRUE, DEP_END])
    code = b""
    for index, guid in enumerate(protocols):
        code += bytes([DEP_PUSH]) + guid.bytes_le
        if index:
            code += bytes([DEP_AND])
    return code + bytes([DEP_END])


def user_interface(name):
    return (name + "\0").encode("utf-16-le")


def freeform(subtype, data):
    return subtype.bytes_le + data


def driver_sections(image, name, dependencies, extra=()):
    """PE32, dependency and name sections of a driver, then `extra`
    (section type, payload) pairs."""
    parts = [
        (fv.SECTION_PE32, image),
        (fv.SECTION_DXE_DEPEX, depex(dependencies)),
        (fv.SECTION_USER_INTERFACE, user_interface(name)),
        *extra,
    ]
    body = b""
    for section_type, payload in parts:
        body += b"\0" * (fv.align(len(body), 4) - len(body))
        body += section(section_type, payload)
    return body


def ffs_file(name, file_type, body, erase_byte):
    """A file of `body`; the large-file header is used when the size needs it."""
    size = fv.FILE_HEADER_SIZE + len(body)
    if size <= 0xFFFFFF:
        header = bytearray(name.bytes_le + bytes([0, 0, file_type, 0]) + size.to_bytes(3, "little") + b"\0")
    else:
        header = bytearray(name.bytes_le + bytes([0, 0, file_type, fv.ATTRIB_LARGE_FILE]) + b"\0" * 4)
        header += struct.pack("<Q", fv.FILE_HEADER2_SIZE + len(body))
    fv.seal_file_header(header, body, erase_byte)
    return bytes(header) + body
