#!/usr/bin/python3
"""A small DNS server for the PPPoE scenarios: it answers A queries for the
names it is given and refuses every other question, over UDP on one
address. Each question goes to the log file, one a line. It prints "ready"
once it listens."""
import argparse
import socket
import struct


def question(query):
    labels, at = [], 12
    while at < len(query) and query[at] != 0:
        length = query[at]
        labels.append(query[at + 1 : at + 1 + length].decode("ascii", "replace"))
        at += 1 + length
    kind, klass = struct.unpack("!HH", query[at + 1 : at + 5])
    return ".".join(labels), kind, klass, at + 5


def answer(query, names):
    name, kind, klass, end = question(query)
    (transaction,) = struct.unpack("!H", query[:2])
    address = names.get(name.lower()) if (kind, klass) == (1, 1) else None
    flags = 0x8180 if address else 0x8183  # a response, or a response with "no such name"
    header = struct.pack("!HHHHHH", transaction, flags, 1, 1 if address else 0, 0, 0)
    reply = header + query[12:end]
    if address:
        reply += struct.pack("!HHHIH", 0xC00C, 1, 1, 60, 4) + socket.inet_aton(address)
    return name, reply


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bind", required=True)
    parser.add_argument("--name", action="append", default=[], help="NAME=ADDRESS")
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    names = dict(entry.lower().split("=", 1) for entry in args.name)
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((args.bind, 53))
    log = open(args.log, "a", buffering=1, encoding="ascii")
    print("ready", flush=True)
    while True:
        query, client = server.recvfrom(512)
        if len(query) < 17:
            continue
        name, reply = answer(query, names)
        log.write(f"question {name} from {client[0]}\n")
        server.sendto(reply, client)


if __name__ == "__main__":
    main()
