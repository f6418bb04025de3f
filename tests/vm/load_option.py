"""Boot#### values as the variable store holds them: attributes, path
length, a NUL-terminated UCS-2 description, the device path, optional data."""
import struct

ACTIVE = 1
END_NODE = struct.pack("<BBH", 0x7F, 0xFF, 4)


def build(description, path, optional=b"", attributes=ACTIVE):
    return struct.pack("<IH", attributes, len(path)) + (description + "\0").encode("utf-16-le") + path + optional


def parse(data):
    """(description, device path, optional data) of a well-formed value."""
    _attributes, path_length = struct.unpack_from("<IH", data)
    end = data.index(b"\0\0", 6)
    while (end - 6) % 2:
        end = data.index(b"\0\0", end + 1)
    description = data[6:end].decode("utf-16-le")
    path = data[end + 2 : end + 2 + path_length]
    return description, path, data[end + 2 + path_length :]


def file_path_node(text):
    encoded = (text + "\0").encode("utf-16-le")
    return struct.pack("<BBH", 4, 4, 4 + len(encoded)) + encoded


def order(numbers):
    return struct.pack(f"<{len(numbers)}H", *numbers)


def read_order(data):
    return list(struct.unpack(f"<{len(data) // 2}H", data))
