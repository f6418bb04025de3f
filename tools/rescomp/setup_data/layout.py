"""Binary layouts of the setup data blob. Each layout lists its fields with
the offset the engine reads them at; the offsets are checked when this module
loads, so a field that moves fails every build rather than the firmware."""

import struct


class Layout:
    """A little-endian record: fields (offset, name, struct code), in order."""

    def __init__(self, name, size, fields):
        self.name = name
        self.size = size
        self.fields = fields
        self.format = "<" + "".join(code for _, _, code in fields)
        position = 0
        for offset, field, code in fields:
            assert offset == position, f"{name}.{field} lies at {position}, not {offset}"
            position += struct.calcsize("<" + code)
        assert position == size, f"{name} is {position} bytes, not {size}"
        assert struct.calcsize(self.format) == size

    def pack(self, **values):
        unknown = set(values) - {field for _, field, _ in self.fields}
        assert not unknown, f"{self.name} has no field {sorted(unknown)}"
        ordered = [values.get(field, b"" if code.endswith("s") else 0) for _, field, code in self.fields]
        return struct.pack(self.format, *ordered)

    def offset_of(self, field):
        return next(offset for offset, name, _ in self.fields if name == field)


# The blob's own header. Bytes 0-19 and 36-39 are ours: the engine does not
# read them, so they carry a signature, the format version and sizes that
# make a blob recognisable in a firmware image.
SETUP_DATA_HEADER = Layout("SetupDataHeader", 68, [
    (0, "signature", "8s"),
    (8, "format_version", "I"),
    (12, "blob_size", "I"),
    (16, "header_size", "I"),
    (20, "root_form_set_guid", "16s"),
    (36, "reserved", "I"),
    (40, "screen_strings_offset", "I"),
    (44, "page_table_offset", "I"),
    (48, "control_area_offset", "I"),
    (52, "variable_table_offset", "I"),
    (56, "form_set_match_table_offset", "I"),
    (60, "special_variable_table_offset", "I"),
    (64, "form_set_table_offset", "I"),
])

SCREEN_STRINGS_RECORD = Layout("ScreenStringsRecord", 16, [
    (0, "reserved", "8s"),
    (8, "setup_title", "H"),
    (10, "version_line", "H"),
    (12, "banner_line", "H"),
    (14, "reserved_end", "H"),
])

# A page without controls still has room for one control offset.
PAGE_RECORD_HEAD = Layout("PageRecord", 32, [
    (0, "hii_handle", "Q"),
    (8, "form_set_index", "H"),
    (10, "form_id", "H"),
    (12, "title_line", "H"),
    (14, "title", "H"),
    (16, "page_index", "H"),
    (18, "parent", "H"),
    (20, "flags", "I"),
    (24, "reserved", "I"),
    (28, "control_count", "I"),
])
PAGE_RECORD_MIN_SIZE = 40

VARIABLE_NAME_UNITS = 40
VARIABLE_RECORD = Layout("VariableRecord", 128, [
    (0, "guid", "16s"),
    (16, "name", f"{VARIABLE_NAME_UNITS * 2}s"),
    (96, "attributes", "I"),
    (100, "varstore_id", "I"),
    (104, "flags", "I"),
    (108, "var_store_info", "H"),
    (110, "reserved", "H"),
    (112, "hii_handle", "Q"),
    (120, "size", "H"),
    (122, "reserved_end", "6s"),
])

# Rows of the special-variable table share the variable record's head: the
# vendor GUID and name; the engine reads the flags at 96 and the kind at 100.
SPECIAL_VARIABLE_ROW = Layout("SpecialVariableRow", 128, [
    (0, "guid", "16s"),
    (16, "name", f"{VARIABLE_NAME_UNITS * 2}s"),
    (96, "flags", "I"),
    (100, "kind", "I"),
    (104, "reserved", "24s"),
])

FORM_SET_ROW = Layout("FormSetRow", 20, [
    (0, "guid", "16s"),
    (16, "class_", "H"),
    (18, "subclass", "H"),
])

FORM_SET_MATCH_ROW = Layout("FormSetMatchRow", 8, [
    (0, "package_length", "I"),
    (4, "reserved", "I"),
])

TABLE_COUNT = struct.Struct("<I")
TABLE_OFFSET = struct.Struct("<I")

SIGNATURE = b"NORVSDAT"
FORMAT_VERSION = 1
RECORD_ALIGNMENT = 8
MAX_VARIABLES = 300
MAX_PACKAGE_LENGTH = (1 << 24) - 1
