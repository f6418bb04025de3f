#!/usr/bin/python3
"""The update packer: wraps a composed code flash in the capsule header that
the update tool and the flash driver read, and signs it. The signature block
sits in the header's spare bytes and covers the header's first 32 bytes
(whose size field is the file's length) and the image. Signing is openssl's."""
import argparse
import struct
import subprocess
import sys
import tempfile
import uuid

CAPSULE_GUID = uuid.UUID("4a3ca68b-7723-48fb-803d-578cc1fec44d")
HEADER = struct.Struct("<16sIIIHH")
SIGNATURE_BLOCK = struct.Struct("<IHH")
SIGNATURE_MAGIC = 0x4749534E  # "NSIG"
ECDSA_P256_SHA256 = 1
MAX_SIGNATURE = 96
IMAGE_OFFSET = 0x100


def sign(message, key):
    with tempfile.NamedTemporaryFile() as handle:
        handle.write(message)
        handle.flush()
        done = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key, handle.name], capture_output=True)
    if done.returncode != 0:
        raise ValueError(f"openssl could not sign with {key}: {done.stderr.decode().strip()}")
    return done.stdout


def pack(image, key):
    size = IMAGE_OFFSET + len(image)
    header = HEADER.pack(CAPSULE_GUID.bytes_le, IMAGE_OFFSET, 0, size, IMAGE_OFFSET, 0)
    signature = sign(header + image, key)
    if len(signature) > MAX_SIGNATURE:
        raise ValueError("the signature does not fit its block; is the key a P-256 key?")
    block = SIGNATURE_BLOCK.pack(SIGNATURE_MAGIC, ECDSA_P256_SHA256, len(signature)) + signature
    spare = IMAGE_OFFSET - len(header) - len(block)
    return header + block + bytes(spare) + image


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--image", required=True, help="the composed code flash")
    parser.add_argument("--key", required=True, help="the PEM private key")
    parser.add_argument("--out", required=True, help="the .cap file")
    args = parser.parse_args(argv)
    try:
        data = pack(open(args.image, "rb").read(), args.key)
    except ValueError as error:
        print(f"pack: {error}", file=sys.stderr)
        return 1
    with open(args.out, "wb") as handle:
        handle.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
