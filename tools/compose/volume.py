"""Firmware volumes and the files in them, as the PI specification lays them
out: a volume header with a block map, then 8-byte aligned FFS files, each
with a 24-byte header (32 with a large-file size) and 4-byte aligned
sections. All parsing works on bytes and checks every length it reads."""
import struct
import uuid
from dataclasses import dataclass

VOLUME_SIGNATURE = b"_FVH"
ERASE_POLARITY = 0x00000800
FILE_HEADER_SIZE = 24
FILE_HEADER2_SIZE = 32
ATTRIB_LARGE_FILE = 0x01
ATTRIB_CHECKSUM = 0x40
FILE_CHECKSUM_NONE = 0xAA
STATE_VALID = 0x07  # header construction, header valid, data valid

TYPE_FREEFORM = 0x02
TYPE_DRIVER = 0x07
TYPE_VOLUME_IMAGE = 0x0B
TYPE_PAD = 0xF0

SECTION_GUID_DEFINED = 0x02
SECTION_PE32 = 0x10
SECTION_DXE_DEPEX = 0x13
SECTION_USER_INTERFACE = 0x15
SECTION_VOLUME_IMAGE = 0x17
SECTION_FREEFORM_SUBTYPE_GUID = 0x18
SECTION_RAW = 0x19

LZMA_SECTION_GUID = uuid.UUID("ee4e5898-3914-4259-9d6e-dc7bd79403cf")


class FormatError(ValueError):
    """The bytes are not the volume, file or section that they should be."""


def align(value, boundary):
    return (value + boundary - 1) & ~(boundary - 1)


def checksum8(data):
    return (-sum(data)) & 0xFF


def checksum16(data):
    words = struct.unpack(f"<{len(data) // 2}H", data)
    return (-sum(words)) & 0xFFFF


@dataclass
class Volume:
    data: bytearray
    header_length: int
    files_start: int
    erase_byte: int

    @property
    def length(self):
        return len(self.data)


def parse_volume(data, offset=0):
    """The volume at `offset`, as a mutable copy of its bytes."""
    if len(data) < offset + 0x38:
        raise FormatError("too short for a volume header")
    (length,) = struct.unpack_from("<Q", data, offset + 0x20)
    signature = bytes(data[offset + 0x28 : offset + 0x2C])
    attributes, header_length, _checksum, ext_offset = struct.unpack_from("<IHHH", data, offset + 0x2C)
    if signature != VOLUME_SIGNATURE:
        raise FormatError(f"no volume signature at {offset:#x}")
    if length > len(data) - offset or header_length < 0x38 or header_length > length:
        raise FormatError("volume lengths out of range")
    volume = bytearray(data[offset : offset + length])
    if checksum16(volume[:header_length]) != 0:
        raise FormatError("volume header checksum is wrong")
    files_start = header_length
    if ext_offset:
        if ext_offset + 20 > length:
            raise FormatError("extended header out of range")
        (ext_size,) = struct.unpack_from("<I", volume, ext_offset + 16)
        files_start = ext_offset + ext_size
    erase_byte = 0xFF if attributes & ERASE_POLARITY else 0x00
    return Volume(volume, header_length, align(files_start, 8), erase_byte)


@dataclass
class FfsFile:
    offset: int  # within the volume
    name: uuid.UUID
    type: int
    attributes: int
    size: int  # header included
    header_size: int

    @property
    def data_offset(self):
        return self.offset + self.header_size

    @property
    def end(self):
        return self.offset + self.size


def iter_files(volume):
    """The files of the volume, up to its free space."""
    at = volume.files_start
    data = volume.data
    while at + FILE_HEADER_SIZE <= volume.length:
        header = data[at : at + FILE_HEADER_SIZE]
        if header == bytes([volume.erase_byte]) * FILE_HEADER_SIZE:
            return
        name = uuid.UUID(bytes_le=bytes(header[:16]))
        file_type, attributes = header[18], header[19]
        size = int.from_bytes(header[20:23], "little")
        header_size = FILE_HEADER_SIZE
        if attributes & ATTRIB_LARGE_FILE:
            if at + FILE_HEADER2_SIZE > volume.length:
                raise FormatError("large file header out of range")
            (size,) = struct.unpack_from("<Q", data, at + FILE_HEADER_SIZE)
            header_size = FILE_HEADER2_SIZE
        if size < header_size or at + size > volume.length:
            raise FormatError(f"file at {at:#x} has a bad size")
        yield FfsFile(at, name, file_type, attributes, size, header_size)
        at = align(at + size, 8)


def free_space_start(volume):
    end = volume.files_start
    for ffs in iter_files(volume):
        end = align(ffs.end, 8)
    return end


@dataclass
class Section:
    offset: int  # within the buffer that was walked
    type: int
    size: int
    header_size: int

    @property
    def data_offset(self):
        return self.offset + self.header_size

    @property
    def end(self):
        return self.offset + self.size


def iter_sections(data, start, end):
    at = start
    while at + 4 <= end:
        size = int.from_bytes(data[at : at + 3], "little")
        section_type = data[at + 3]
        header_size = 4
        if size == 0xFFFFFF:
            if at + 8 > end:
                raise FormatError("extended section header out of range")
            (size,) = struct.unpack_from("<I", data, at + 4)
            header_size = 8
        if size < header_size or at + size > end:
            raise FormatError(f"section at {at:#x} has a bad size")
        yield Section(at, section_type, size, header_size)
        at = align(at + size, 4)


def file_sections(volume, ffs):
    return iter_sections(volume.data, ffs.data_offset, ffs.end)


def user_interface_name(volume, ffs):
    """The file's user-interface name, or None."""
    for section in file_sections(volume, ffs):
        if section.type == SECTION_USER_INTERFACE:
            raw = bytes(volume.data[section.data_offset : section.end])
            return raw.decode("utf-16-le").split("\0", 1)[0]
    return None


def set_file_state_valid(header, erase_byte):
    header[23] = STATE_VALID if erase_byte == 0 else (~STATE_VALID) & 0xFF


def seal_file_header(header, data, erase_byte):
    """Fills in both checksums and the state of a file header whose other
    fields are set; `data` is what follows the header."""
    header[16] = 0
    header[17] = 0
    header[23] = 0
    header[16] = checksum8(header)
    header[17] = checksum8(data) if header[19] & ATTRIB_CHECKSUM else FILE_CHECKSUM_NONE
    set_file_state_valid(header, erase_byte)
