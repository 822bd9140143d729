"""Small format 1 MIDI files for the bench scripts."""
import struct

TEMPO_120 = b"\xff\x51\x03\x07\xa1\x20"  # the tempo event of 500000 us a quarter note


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def track(events):
    """An MTrk chunk of (tick, bytes) events, in tick order (equal ticks
    keep the order they are given in)."""
    body, now = bytearray(), 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += vlq(tick - now) + data
        now = tick
    return chunk(b"MTrk", bytes(body + vlq(0) + b"\xff\x2f\x00"))


def write_song(path, tracks, ppq=480, tempo_track=True):
    """A format 1 file of `tracks` (made by track()), after a track that sets
    120 bpm unless tempo_track is false (MIDI's default tempo is the same)."""
    if tempo_track:
        tracks = [track([(0, TEMPO_120)])] + list(tracks)
    with open(path, "wb") as out:
        out.write(chunk(b"MThd", struct.pack(">HHH", 1, len(tracks), ppq)) + b"".join(tracks))
