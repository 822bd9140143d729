"""MIDI files that repeat one event millions of times ("storms"): the
reader must keep its memory to what it lists and its warnings to a few
lines. Shared by scripts/fuzz-convert.py and bench/storms.sh.

  python3 scripts/lib/storms.py OUT_DIR [--scale F]   writes every storm
"""
import argparse
import struct
from pathlib import Path


def chunk(kind: bytes, data: bytes) -> bytes:
    return kind + struct.pack(">I", len(data)) + data


def header(tracks: int = 1) -> bytes:
    return chunk(b"MThd", struct.pack(">HHH", 1, tracks, 96))


def program_changes(count: int) -> bytes:
    """One track of program changes in running status, no note: nothing
    of it is listed."""
    events = b"\x00\xc0\x05" + b"\x00\x05" * (count - 1) + b"\x00\xff\x2f\x00"
    return header() + chunk(b"MTrk", events)


def empty_texts(count: int) -> bytes:
    """One track of empty text events, no note."""
    return header() + chunk(b"MTrk", b"\x00\xff\x01\x00" * count + b"\x00\xff\x2f\x00")


def bad_tempos(count: int) -> bytes:
    """Tempo events of no bytes, each a warning, before one note."""
    note = b"\x00\x90\x3c\x40\x60\x80\x3c\x40"
    return header() + chunk(b"MTrk", b"\x00\xff\x51\x00" * count + note + b"\x00\xff\x2f\x00")


def unknown_chunks(count: int) -> bytes:
    """Empty chunks of an unknown type, each a warning, before one track."""
    track = chunk(b"MTrk", b"\x00\x90\x3c\x40\x60\x80\x3c\x40\x00\xff\x2f\x00")
    return header() + chunk(b"Junk", b"") * count + track


# name: (writer, events at full size); full size stays below midinote's 64 MB limit.
STORMS = {
    "program-changes": (program_changes, 30_000_000),
    "empty-texts": (empty_texts, 16_000_000),
    "bad-tempos": (bad_tempos, 16_000_000),
    "unknown-chunks": (unknown_chunks, 8_000_000),
}


def write_storms(folder: Path, scale: float = 1.0) -> dict:
    """Writes every storm into `folder`; returns {name: (path, events)}."""
    folder.mkdir(parents=True, exist_ok=True)
    written = {}
    for name, (writer, events) in STORMS.items():
        count = max(1, int(events * scale))
        path = folder / f"storm-{name}.mid"
        path.write_bytes(writer(count))
        written[name] = (path, count)
    return written


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    for name, (path, count) in write_storms(Path(args.out), args.scale).items():
        print(f"{path}: {count:,} events, {path.stat().st_size:,} bytes")
