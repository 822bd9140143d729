"""The notes of a MIDI file as Debian's midicsv shows them, timed exactly.

midicsv's CSV events are paired into notes here (per track, channel and key,
first in first out) and their ticks turned into exact real milliseconds with
the file's tempo map, independently of midinote. Shared by the cross-check of
midinote and by the playback length test of the converter.
"""

import collections
import csv
import math
import subprocess
from fractions import Fraction

DEFAULT_US_PER_QUARTER = 500000  # 120 bpm


def read_csv(midicsv, path):
    """midicsv's rows for a file, or None when midicsv rejects it."""
    run = subprocess.run([midicsv, path], capture_output=True)
    if run.returncode != 0:
        return None
    text = run.stdout.decode("latin-1")
    return [[field.strip() for field in row] for row in csv.reader(text.splitlines(), skipinitialspace=True)]


class TempoMap:
    """Exact milliseconds of ticks for one sequence, and its opening tempo."""

    def __init__(self, division, tempos):
        tempos = sorted(tempos, key=lambda t: t[0])
        # Of several tempos at tick 0 the last one holds.
        self.opening_us = ([us for tick, us in tempos if tick == 0] or [DEFAULT_US_PER_QUARTER])[-1]
        if division < 0:
            raw = division & 0xFFFF
            fps, ticks_per_frame = 256 - (raw >> 8), raw & 0xFF
            frame_ms = Fraction(1001, 30) if fps == 29 else Fraction(1000, fps)
            self.segments = [(0, Fraction(0), frame_ms / ticks_per_frame)]
            return
        self.segments = [(0, Fraction(0), Fraction(DEFAULT_US_PER_QUARTER, 1000 * division))]
        for tick, us in tempos:
            start, ms, per_tick = self.segments[-1]
            new_per_tick = Fraction(us, 1000 * division)
            if tick == start:
                self.segments[-1] = (start, ms, new_per_tick)
            else:
                self.segments.append((tick, ms + (tick - start) * per_tick, new_per_tick))

    def ms(self, tick):
        start, ms, per_tick = [s for s in self.segments if s[0] <= tick][-1]
        return ms + (tick - start) * per_tick


class Song:
    """What the rows say: every note as (track, key, start ms, end ms), and
    the song's opening tempo (of the first sequence) in us per quarter note."""

    def __init__(self, rows):
        header = next(row for row in rows if row[2] == "Header")
        file_format, division = int(header[3]), int(header[5])
        tracks = collections.defaultdict(list)
        for row in rows:
            if int(row[0]) > 0:
                tracks[int(row[0])].append(row)
        by_channel = file_format == 0 and len(tracks) == 1
        tempos = {number: [(int(r[1]), int(r[3])) for r in events if r[2] == "Tempo"]
                  for number, events in tracks.items()}
        shared = TempoMap(division, [t for number in sorted(tempos) for t in tempos[number]])
        maps = {number: TempoMap(division, tempos[number]) if file_format == 2 else shared
                for number in tracks}
        self.opening_us = maps[min(maps)].opening_us if maps else DEFAULT_US_PER_QUARTER
        self.notes = []
        for number, events in tracks.items():
            tempo_map = maps[number]
            for channel, key, start, end in _paired_notes(events):
                self.notes.append((channel + 1 if by_channel else number, key,
                                   tempo_map.ms(start), tempo_map.ms(end)))


def _paired_notes(events):
    """(channel, key, start tick, end tick) of the notes of one track's rows;
    notes still sounding at the end of the track end there."""
    sounding = collections.defaultdict(collections.deque)
    end_tick = 0
    for row in events:
        tick, kind = int(row[1]), row[2]
        end_tick = tick
        if kind not in ("Note_on_c", "Note_off_c"):
            continue
        channel, key, velocity = int(row[3]), int(row[4]), int(row[5])
        queue = sounding[(channel, key)]
        if kind == "Note_on_c" and velocity > 0:
            queue.append(tick)
        elif queue:
            yield channel, key, queue.popleft(), tick
    for (channel, key), queue in sounding.items():
        for start in queue:
            yield channel, key, start, end_tick


def listing_whole_bpm(opening_us):
    """W, the whole beats per minute that midinote's "Tempo" lines show for
    an opening tempo: tenths rounded half up, 1000 bpm and more shown as
    999.0; a W of 0 would stop the time base, so it stays 120 then."""
    tenths = math.floor(Fraction(600_000_000, opening_us) + Fraction(1, 2))
    whole = 999 if tenths > 9999 else tenths // 10
    return whole or 120
