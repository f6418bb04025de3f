"""HII package formats: the package list, string packages and the end
package, as the UEFI specification lays them out (little-endian)."""

import struct
import uuid

PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF

SIBT_END = 0x00
SIBT_STRING_UCS2 = 0x14
SIBT_SKIP2 = 0x21
SIBT_SKIP1 = 0x22

PACKAGE_LIST_HEADER_SIZE = 20
PACKAGE_HEADER_SIZE = 4
LANGUAGE_WINDOW_SIZE = 16 * 2
# Header, HdrSize, StringInfoOffset, LanguageWindow, LanguageName; the ASCII
# language code follows.
STRING_PACKAGE_FIXED_SIZE = PACKAGE_HEADER_SIZE + 4 + 4 + LANGUAGE_WINDOW_SIZE + 2
assert STRING_PACKAGE_FIXED_SIZE == 46

MAX_PACKAGE_LENGTH = (1 << 24) - 1
MAX_SKIP1 = 0xFF


def package_header(length, package_type):
    if length > MAX_PACKAGE_LENGTH:
        raise ValueError(f"package of {length} bytes exceeds the 24-bit length")
    return struct.pack("<I", length | (package_type << 24))


def _skip_blocks(count):
    blocks = bytearray()
    while count > 0:
        if count <= MAX_SKIP1:
            blocks += struct.pack("<BB", SIBT_SKIP1, count)
            count = 0
        else:
            step = min(count, 0xFFFF)
            blocks += struct.pack("<BH", SIBT_SKIP2, step)
            count -= step
    return blocks


def string_blocks(texts):
    """Blocks for {id: text}; ids without a text become skip blocks."""
    blocks = bytearray()
    next_id = 1
    for string_id in sorted(texts):
        blocks += _skip_blocks(string_id - next_id)
        blocks += bytes([SIBT_STRING_UCS2]) + (texts[string_id] + "\0").encode("utf-16-le")
        next_id = string_id + 1
    blocks.append(SIBT_END)
    return bytes(blocks)


def string_package(language, language_name_id, texts):
    code = language.encode("ascii") + b"\0"
    header_size = STRING_PACKAGE_FIXED_SIZE + len(code)
    blocks = string_blocks(texts)
    length = header_size + len(blocks)
    fixed = package_header(length, PACKAGE_STRINGS) + struct.pack(
        f"<II{LANGUAGE_WINDOW_SIZE}sH", header_size, header_size, b"", language_name_id
    )
    assert len(fixed) == STRING_PACKAGE_FIXED_SIZE
    return fixed + code + blocks


def end_package():
    return package_header(PACKAGE_HEADER_SIZE, PACKAGE_END)


def package_list(guid_text, packages):
    """A package list with the given GUID; the end package is appended."""
    body = b"".join(packages) + end_package()
    guid = uuid.UUID(guid_text).bytes_le
    return guid + struct.pack("<I", PACKAGE_LIST_HEADER_SIZE + len(body)) + body
