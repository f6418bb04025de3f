#!/usr/bin/python3
"""The firmware composer: takes the base firmware's code flash, opens its
LZMA-compressed volume, turns the base firmware's own boot manager, setup and
logo drivers into pad files, appends our drivers to the DXE volume, and
compresses it all back into the same flash layout."""
import argparse
import lzma
import struct
import sys
import uuid
from dataclasses import dataclass
from pathlib import Path

import ffs
import volume as fv

# The base firmware's files that our drivers replace, by user-interface name.
REPLACED = ("BdsDxe", "UiApp", "SetupBrowser", "DisplayEngine", "LogoDxe", "BootGraphicsResourceTableDxe")

DRIVER_FILE = uuid.UUID("6b1e0f5c-3a27-4d9e-8c41-f2a7d05b9e13")
BOARD_FILE = uuid.UUID("c4d2a871-5e0b-4f63-9a1d-83b7e6f02c59")
# The update tool looks for the flash driver of a new image under this name.
FLASH_FILE = uuid.UUID("97af1d95-203c-42de-8d6b-d13eb7e5a55a")
SETUP_DATA_SUBTYPE = uuid.UUID("fe612b72-203c-47b1-8560-a66d946eb371")
# Pictures are freeform files with one raw section, found by their names.
TEXT_SCREEN_LOGO_FILE = uuid.UUID("63819805-67bb-46ef-aa8d-1524a19a01e4")
BOOT_LOGO_FILE = uuid.UUID("7bb28b99-61bb-11d5-9a5d-0090273fc14d")

HII_DATABASE_PROTOCOL = uuid.UUID("ef9fc172-a1b2-4693-b327-6d32fc416042")
VARIABLE_ARCH_PROTOCOL = uuid.UUID("1e5668e2-8481-11d4-bcf1-0080c73c8881")
VARIABLE_WRITE_ARCH_PROTOCOL = uuid.UUID("6441f818-6362-4e44-b570-7dba31dd2453")
# The driver reads variables and registers packages from its entry point.
DRIVER_DEPENDENCIES = (HII_DATABASE_PROTOCOL, VARIABLE_ARCH_PROTOCOL, VARIABLE_WRITE_ARCH_PROTOCOL)

GUID_SECTION_HEADER = struct.Struct("<16sHH")


@dataclass
class CompressedVolume:
    """Where the compressed DXE stream sits in the outer volume."""

    outer: fv.Volume
    file: fv.FfsFile
    section: fv.Section
    data_offset: int  # of the LZMA stream, within the outer volume
    guid_attributes: int

    @property
    def stream(self):
        return bytes(self.outer.data[self.data_offset : self.section.end])

    @property
    def room(self):
        """Bytes that the file may grow to: up to the end of the volume."""
        return self.outer.length - self.file.offset


def find_compressed_volume(flash):
    outer = fv.parse_volume(flash, 0)
    for candidate in fv.iter_files(outer):
        if candidate.type != fv.TYPE_VOLUME_IMAGE:
            continue
        for section in fv.file_sections(outer, candidate):
            if section.type != fv.SECTION_GUID_DEFINED:
                continue
            guid, data_offset, attributes = GUID_SECTION_HEADER.unpack_from(outer.data, section.data_offset)
            if uuid.UUID(bytes_le=guid) == fv.LZMA_SECTION_GUID:
                return CompressedVolume(outer, candidate, section, section.offset + data_offset, attributes)
    raise fv.FormatError("no LZMA-compressed volume in the flash image")


def decompress(stream):
    return bytearray(lzma.decompress(stream, format=lzma.FORMAT_ALONE))


def compress(data):
    """LZMA-alone with the real size in the header, as the base firmware's
    decompressor allocates its output from that size."""
    filters = [{"id": lzma.FILTER_LZMA1, "preset": 9, "dict_size": 1 << 24, "lc": 3, "lp": 0, "pb": 2}]
    stream = bytearray(lzma.compress(bytes(data), format=lzma.FORMAT_ALONE, filters=filters))
    struct.pack_into("<Q", stream, 5, len(data))
    return bytes(stream)


def last_volume(inner):
    """The offset and section of the last volume image in the decompressed
    stream: the DXE volume."""
    found = None
    for section in fv.iter_sections(inner, 0, len(inner)):
        if section.type == fv.SECTION_VOLUME_IMAGE:
            found = section
    if found is None:
        raise fv.FormatError("no volume in the decompressed stream")
    return found


def pad_out(dxe, names):
    """Turns the files with these user-interface names into pad files."""
    padded = []
    for file in list(fv.iter_files(dxe)):
        if file.type == fv.TYPE_PAD or fv.user_interface_name(dxe, file) not in names:
            continue
        header = dxe.data[file.offset : file.data_offset]
        header[18] = fv.TYPE_PAD
        fv.seal_file_header(header, dxe.data[file.data_offset : file.end], dxe.erase_byte)
        dxe.data[file.offset : file.data_offset] = header
        padded.append(fv.user_interface_name(dxe, file))
    return padded


def append_files(dxe, files):
    at = fv.free_space_start(dxe)
    for data in files:
        if at + len(data) > dxe.length:
            raise fv.FormatError("our files do not fit in the DXE volume")
        dxe.data[at : at + len(data)] = data
        at = fv.align(at + len(data), 8)
    return at


def extra_driver_file(name):
    """A file name of its own for a driver that only a test image carries,
    made from its user-interface name."""
    return uuid.uuid5(DRIVER_FILE, name)



def picture_file(name, picture, erase_byte):
    return ffs.ffs_file(name, fv.TYPE_FREEFORM, ffs.section(fv.SECTION_RAW, picture), erase_byte)


def our_files(driver, setup_data, board, flash, erase_byte, pictures=(), extra_drivers=()):
    extra = [(fv.SECTION_FREEFORM_SUBTYPE_GUID, ffs.freeform(SETUP_DATA_SUBTYPE, setup_data))]
    driver_body = ffs.driver_sections(driver, "NorvSetup", DRIVER_DEPENDENCIES, extra)
    board_body = ffs.driver_sections(board, "NorvBoard", ())
    flash_body = ffs.driver_sections(flash, "NorvFlash", ())
    files = [
        ffs.ffs_file(DRIVER_FILE, fv.TYPE_DRIVER, driver_body, erase_byte),
        ffs.ffs_file(BOARD_FILE, fv.TYPE_DRIVER, board_body, erase_byte),
        ffs.ffs_file(FLASH_FILE, fv.TYPE_DRIVER, flash_body, erase_byte),
        *(picture_file(name, picture, erase_byte) for name, picture in pictures),
    ]
    for name, image in extra_drivers:
        body = ffs.driver_sections(image, name, ())
        files.append(ffs.ffs_file(extra_driver_file(name), fv.TYPE_DRIVER, body, erase_byte))
    return files


def rebuild_outer(compressed, stream, flash):
    """The flash with the compressed file rewritten around the new stream."""
    outer = compressed.outer
    guid_header = compressed.data_offset - compressed.section.offset
    section_size = guid_header + len(stream)
    section = bytearray(outer.data[compressed.section.offset : compressed.data_offset]) + stream
    section[0:3] = section_size.to_bytes(3, "little")
    body_prefix = outer.data[compressed.file.data_offset : compressed.section.offset]
    body = bytes(body_prefix) + bytes(section)
    header = bytearray(outer.data[compressed.file.offset : compressed.file.data_offset])
    header[20:23] = (len(header) + len(body)).to_bytes(3, "little")
    fv.seal_file_header(header, body, outer.erase_byte)
    new_file = bytes(header) + body
    if len(new_file) > compressed.room:
        raise fv.FormatError(f"the compressed volume is {len(new_file) - compressed.room} bytes too large")
    out = bytearray(flash)
    start = compressed.file.offset
    out[start : start + compressed.room] = new_file + bytes([outer.erase_byte]) * (compressed.room - len(new_file))
    return out, compressed.room - len(new_file)


def compose(flash, driver, setup_data, board, flash_driver, pictures=(), extra_drivers=()):
    """`pictures`: (file name, picture) pairs; `extra_drivers`: (user-interface
    name, image) pairs, for test images."""
    compressed = find_compressed_volume(flash)
    inner = decompress(compressed.stream)
    dxe_section = last_volume(inner)
    dxe = fv.parse_volume(inner, dxe_section.data_offset)
    padded = pad_out(dxe, REPLACED)
    missing = set(REPLACED) - set(padded)
    if missing:
        raise fv.FormatError(f"not found in the DXE volume: {', '.join(sorted(missing))}")
    append_files(dxe, our_files(driver, setup_data, board, flash_driver, dxe.erase_byte, pictures, extra_drivers))
    inner[dxe_section.data_offset : dxe_section.end] = dxe.data
    stream = compress(inner)
    out, left = rebuild_outer(compressed, stream, flash)
    return out, {"stream": len(stream), "base_stream": len(compressed.stream), "left": left}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--base", required=True, help="the base firmware's code flash")
    parser.add_argument("--out", required=True)
    parser.add_argument("--driver", required=True, help="NorvSetup.efi")
    parser.add_argument("--setup-data", required=True, help="the setup data blob")
    parser.add_argument("--board", required=True, help="NorvBoard.efi")
    parser.add_argument("--flash-driver", required=True, help="NorvFlash.efi")
    parser.add_argument("--extra-driver", action="append", default=[],
                        help="a further driver, named for its file (test images only)")
    parser.add_argument("--room", help="where to write the room report")
    parser.add_argument("--text-screen-logo", help="the text POST screen's logo, a BMP file")
    parser.add_argument("--boot-logo", help="the boot logo, a BMP file")
    args = parser.parse_args(argv)
    read = lambda path: open(path, "rb").read()
    try:
        pictures = [
            (name, read(path))
            for name, path in ((TEXT_SCREEN_LOGO_FILE, args.text_screen_logo), (BOOT_LOGO_FILE, args.boot_logo))
            if path
        ]
        extra = [(Path(path).stem, read(path)) for path in args.extra_driver]
        out, room = compose(
            read(args.base), read(args.driver), read(args.setup_data), read(args.board), read(args.flash_driver), pictures, extra
        )
    except (fv.FormatError, lzma.LZMAError) as error:
        print(f"compose: {error}", file=sys.stderr)
        return 1
    with open(args.out, "wb") as handle:
        handle.write(out)
    report = (f"compressed volume: {room['stream']} bytes (base firmware {room['base_stream']}), "
              f"{room['left']} bytes of room left\n")
    if args.room:
        with open(args.room, "w") as handle:
            handle.write(report)
    print(report, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
