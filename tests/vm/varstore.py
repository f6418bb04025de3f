"""The variable file of the emulated board: a firmware volume that holds one
authenticated variable store. Reads the live variables and appends new
records, so that a scenario can seed variables before a boot and check them
after it."""
import struct
import uuid
from dataclasses import dataclass

AUTHENTICATED_STORE = uuid.UUID("aaf32c78-947b-439a-a180-2e144ec37792")
GLOBAL_VARIABLE = uuid.UUID("8be4df61-93ca-11d2-aa0d-00e098032b8c")
VOLUME_SIGNATURE = b"_FVH"
STORE_HEADER = struct.Struct("<16sIBBHI")
# StartId, State, Reserved, Attributes, MonotonicCount, TimeStamp,
# PubKeyIndex, NameSize, DataSize, VendorGuid.
RECORD_HEADER = struct.Struct("<HBBIQ16sIII16s")
START_ID = 0x55AA
VAR_ADDED = 0x3F
VAR_DELETED = 0xFD
VAR_IN_DELETED_TRANSITION = 0xFE
# The first state bit that a write clears: while it is set the header itself
# may be torn (a write cut short by a power loss), and the record is free
# space to the firmware.
HEADER_NOT_YET_VALID = 0x80
# A record being replaced is still the live one until its successor is added.
LIVE_STATES = (VAR_ADDED, VAR_ADDED & VAR_IN_DELETED_TRANSITION)
NON_VOLATILE_BOOT_RUNTIME = 0x07


class StoreError(ValueError):
    pass


@dataclass
class Variable:
    name: str
    guid: uuid.UUID
    attributes: int
    data: bytes
    offset: int  # of the record in the file


def _align4(value):
    return (value + 3) & ~3


def _store_bounds(image):
    if image[0x28:0x2C] != VOLUME_SIGNATURE:
        raise StoreError("the variable file holds no volume")
    (header_length,) = struct.unpack_from("<H", image, 0x30)
    signature, size, _format, _state, _, _ = STORE_HEADER.unpack_from(image, header_length)
    if uuid.UUID(bytes_le=signature) != AUTHENTICATED_STORE:
        raise StoreError("the variable store is not an authenticated one")
    start = header_length + STORE_HEADER.size
    end = header_length + size
    if end > len(image):
        raise StoreError("the variable store runs past the file")
    return start, end


def _records(image):
    """Every record, live or not, and the offset where free space begins."""
    at, end = _store_bounds(image)
    records = []
    while at + RECORD_HEADER.size <= end:
        fields = RECORD_HEADER.unpack_from(image, at)
        start_id, state, _, attributes, _, _, _, name_size, data_size, guid = fields
        if start_id != START_ID or state & HEADER_NOT_YET_VALID:
            break
        name_at = at + RECORD_HEADER.size
        data_at = name_at + name_size
        if data_at + data_size > end:
            raise StoreError(f"the record at {at:#x} runs past the store")
        name = bytes(image[name_at:data_at]).decode("utf-16-le").rstrip("\0")
        records.append((state, Variable(name, uuid.UUID(bytes_le=guid), attributes,
                                        bytes(image[data_at : data_at + data_size]), at)))
        at = _align4(data_at + data_size)
    return records, at, end


def read_variables(path):
    """The live variables, the newest record of each name winning."""
    image = open(path, "rb").read()
    live = {}
    records, _, _ = _records(image)
    for state, variable in records:
        if state in LIVE_STATES:
            live[(variable.name, variable.guid)] = variable
    return live


def read_variable(path, name, guid=GLOBAL_VARIABLE):
    variable = read_variables(path).get((name, guid))
    return None if variable is None else variable.data


def seed_variable(path, name, data, guid=GLOBAL_VARIABLE, attributes=NON_VOLATILE_BOOT_RUNTIME):
    """Writes a new record and retires the older ones of the same name, as
    the firmware itself would."""
    image = bytearray(open(path, "rb").read())
    records, free, end = _records(image)
    for state, variable in records:
        if variable.name == name and variable.guid == guid and state in LIVE_STATES:
            image[variable.offset + 2] = state & VAR_DELETED
    encoded_name = (name + "\0").encode("utf-16-le")
    header = RECORD_HEADER.pack(START_ID, VAR_ADDED, 0, attributes, 0, bytes(16), 0, len(encoded_name), len(data),
                                guid.bytes_le)
    record = header + encoded_name + data
    if free + len(record) > end:
        raise StoreError("the variable store is full")
    image[free : free + len(record)] = record
    open(path, "wb").write(image)
