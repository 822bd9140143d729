#!/usr/bin/env python3
"""Writes the small MIDI files of testdata/golden/fixtures that the bundled
files do not cover. Usage: make_fixtures.py FOLDER"""
import os
import struct
import sys


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def song(fmt, tracks, ticks_per_quarter=96):
    header = chunk(b"MThd", struct.pack(">HHH", fmt, len(tracks), ticks_per_quarter))
    return header + b"".join(chunk(b"MTrk", b"".join(t) + b"\x00\xff\x2f\x00") for t in tracks)


def name(text, delta=0):
    return bytes([delta]) + b"\xff\x03" + bytes([len(text)]) + text


def tempo(us_per_quarter, delta=0):
    return bytes([delta]) + b"\xff\x51\x03" + us_per_quarter.to_bytes(3, "big")


# Middle C for one quarter note.
NOTE = [b"\x00\x90\x3c\x40", b"\x60\x80\x3c\x40"]

FIXTURES = {
    # The slowest tempo a file can set (16777215 us per quarter, 3.6 bpm):
    # the MIDI tempo reads 3 and the Tonkari tempo drops to 0 at large divisions.
    "tempo-slowest.mid": song(0, [[tempo(0xFFFFFF)] + NOTE]),
    # A tempo change to 1 us per quarter after the first note.
    "tempo-change-fastest.mid": song(0, [[tempo(500000)] + NOTE + [tempo(1)] + NOTE]),
    # Track 1 holds a name and the tempo, track 2 only a name, track 3 the note.
    "name-only-track.mid": song(1, [[name(b"Conductor"), tempo(500000)], [name(b"Empty")],
                                    [name(b"Piano")] + NOTE]),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for file_name, data in FIXTURES.items():
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
