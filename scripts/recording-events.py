#!/usr/bin/env python3
"""Prints what a recording holds: its frame count, one line per event ("frame 12 inactive",
"frame 40 key 13 shift 2") and, with --runs, one line per run of frames that read the same
input ("frames 1-20 cursor 400 300 keys 2"), for the scripts that check a session's
recording."""
import struct
import sys

KINDS = {1: "key", 2: "inactive", 3: "active"}


def varint(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def zigzag(value):
    return (value >> 1) ^ -(value & 1)


def main(path, show_runs):
    data = open(path, "rb").read()
    if data[:4] != b"OvRc":
        sys.exit(f"{path}: not a recording")
    (version,) = struct.unpack_from("<H", data, 4)
    if version == 1:
        frames, runs, events = struct.unpack_from("<III", data, 14)
        at = 26
    else:
        # Version 2: the counts, then the data files (name, size, content hash).
        frames, runs, events, _checks = struct.unpack_from("<IIII", data, 6)
        at = 23
        for _ in range(data[22]):
            at += 1 + data[at] + 4 + 8
    print(f"frames {frames}")
    first = 1
    x = y = 0
    for _ in range(runs):
        length, at = varint(data, at)
        dx, at = varint(data, at)
        dy, at = varint(data, at)
        x += zigzag(dx)
        y += zigzag(dy)
        keys = data[at]
        at += 1
        if show_runs:
            print(f"frames {first}-{first + length - 1} cursor {x} {y} keys {keys}")
        first += length
    frame = 0
    for _ in range(events):
        step, at = varint(data, at)
        frame += step
        kind = data[at]
        at += 1
        if kind == 1:
            print(f"frame {frame} key {data[at]} shift {data[at + 1]}")
            at += 2
        else:
            print(f"frame {frame} {KINDS.get(kind, kind)}")


if __name__ == "__main__":
    args = sys.argv[1:]
    try:
        main(args[-1], "--runs" in args)
    except (IndexError, struct.error):
        sys.exit(f"{args[-1]}: cut short")
