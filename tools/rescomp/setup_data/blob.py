"""Packs a checked description into the setup data blob: the header, then
the screen strings, the page table and pages, the (empty) static control
area, the variable table, the form-set match rows, the special-variable table
and the form-set table, each aligned to 8 bytes."""

from setup_data.layout import (
    FORM_SET_MATCH_ROW,
    FORM_SET_ROW,
    FORMAT_VERSION,
    PAGE_RECORD_HEAD,
    PAGE_RECORD_MIN_SIZE,
    RECORD_ALIGNMENT,
    SCREEN_STRINGS_RECORD,
    SETUP_DATA_HEADER,
    SIGNATURE,
    SPECIAL_VARIABLE_ROW,
    TABLE_COUNT,
    TABLE_OFFSET,
    VARIABLE_NAME_UNITS,
    VARIABLE_RECORD,
)


def _aligned(size):
    return (size + RECORD_ALIGNMENT - 1) // RECORD_ALIGNMENT * RECORD_ALIGNMENT


def _padded(data):
    return data + bytes(_aligned(len(data)) - len(data))


def _ucs2_name(name):
    return name.encode("utf-16-le").ljust(VARIABLE_NAME_UNITS * 2, b"\0")


def _offset_table(records, base):
    """count, offsets (each relative to the table start plus `base`), records."""
    head_size = _aligned(TABLE_COUNT.size + TABLE_OFFSET.size * len(records))
    offsets = []
    position = head_size
    for record in records:
        offsets.append(base + position)
        position += len(record)
    head = TABLE_COUNT.pack(len(records)) + b"".join(TABLE_OFFSET.pack(offset) for offset in offsets)
    return _padded(head) + b"".join(records)


def _page_record(page):
    head = PAGE_RECORD_HEAD.pack(hii_handle=0, control_count=0, **page)
    return _padded(head.ljust(PAGE_RECORD_MIN_SIZE, b"\0"))


def _variable_record(variable):
    return VARIABLE_RECORD.pack(
        guid=variable["guid"], name=_ucs2_name(variable["name"]), attributes=variable["attributes"],
        varstore_id=variable["varstore_id"], flags=variable["flags"], size=variable["size"])


def _special_row(row):
    return SPECIAL_VARIABLE_ROW.pack(guid=row["guid"], name=_ucs2_name(row["name"]), flags=row["flags"],
                                     kind=row["kind"])


class _BlobWriter:
    """Appends aligned sections behind the header and remembers their offsets."""

    def __init__(self):
        self.data = bytearray(_aligned(SETUP_DATA_HEADER.size))

    def append(self, section):
        offset = len(self.data)
        self.data += _padded(section)
        return offset


def build_blob(description):
    writer = _BlobWriter()
    offsets = {}
    offsets["screen_strings_offset"] = writer.append(SCREEN_STRINGS_RECORD.pack(**description.screen_strings))
    # Page offsets are relative to the blob itself: the table's own offset
    # is the base.
    pages = [_page_record(page) for page in description.pages]
    page_table_offset = len(writer.data)
    offsets["page_table_offset"] = writer.append(_offset_table(pages, base=page_table_offset))
    offsets["control_area_offset"] = writer.append(b"")
    variables = [_variable_record(variable) for variable in description.variables]
    offsets["variable_table_offset"] = writer.append(_offset_table(variables, base=0))
    match_rows = [FORM_SET_MATCH_ROW.pack(package_length=row["package_length"])
                  for row in description.form_sets[1:]]
    offsets["form_set_match_table_offset"] = writer.append(b"".join(match_rows))
    specials = [_special_row(row) for row in description.special_variables]
    offsets["special_variable_table_offset"] = writer.append(_offset_table(specials, base=0))
    rows = [FORM_SET_ROW.pack(guid=row["guid"], class_=row["class_"], subclass=row["subclass"])
            for row in description.form_sets]
    offsets["form_set_table_offset"] = writer.append(_offset_table(rows, base=0))
    header = SETUP_DATA_HEADER.pack(
        signature=SIGNATURE, format_version=FORMAT_VERSION, blob_size=len(writer.data),
        header_size=SETUP_DATA_HEADER.size, root_form_set_guid=description.root_form_set_guid, **offsets)
    writer.data[:len(header)] = header
    return bytes(writer.data)
