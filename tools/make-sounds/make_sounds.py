#!/usr/bin/env python3
"""Makes the program's built-in sounds.

Every effect sound and jingle that a file in "画像と音声" can replace is
synthesised here from notes, so the sounds are the project's own. The script
writes the WAVE files (mono, 16 bit, 22050 Hz) into a folder and a C++ source
that holds their bytes for pm_sound (BuiltinWave).

    make_sounds.py --wav-dir DIR --cpp FILE
    make_sounds.py --list
"""
import argparse
import math
import os
import struct

RATE = 22050


def freq(note):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((note - 69) / 12.0)


def render(length_s):
    return [0.0] * int(length_s * RATE)


def add_tone(buf, start_s, dur_s, f, volume, harmonics=(1.0,), attack=0.005, decay=None,
             release=0.03, vibrato=0.0, square=False):
    """Adds one note: a sum of harmonics with an attack, an optional
    exponential decay (bell-like) and a short release."""
    start = int(start_s * RATE)
    n = int(dur_s * RATE)
    rel = int(release * RATE)
    for i in range(n):
        if start + i >= len(buf):
            break
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if i > n - rel:
            env *= max(0.0, (n - i) / rel)
        ff = f * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        s = 0.0
        for k, h in enumerate(harmonics, start=1):
            ph = 2 * math.pi * ff * k * t
            if square:
                s += h * (1.0 if math.sin(ph) >= 0 else -1.0)
            else:
                s += h * math.sin(ph)
        buf[start + i] += volume * env * s


def melody(buf, notes, beat, start=0.0, volume=0.25, **tone):
    """notes: (midi note or None for a rest, beats)."""
    t = start
    for note, beats in notes:
        if note is not None:
            add_tone(buf, t, beats * beat * 0.95, freq(note), volume, **tone)
        t += beats * beat
    return t


BELL = dict(harmonics=(1.0, 0.5, 0.25, 0.12), decay=0.35, release=0.05)
BRASS = dict(harmonics=(1.0, 0.6, 0.45, 0.3, 0.2, 0.1), attack=0.02, release=0.04, vibrato=0.004)
PLUCK = dict(harmonics=(1.0, 0.4, 0.2), decay=0.18, release=0.02)


def testseikai():
    """The right answer: a bright two-tone chime, "ピンポーン"."""
    buf = render(1.1)
    add_tone(buf, 0.0, 0.35, freq(88), 0.35, **BELL)
    add_tone(buf, 0.22, 0.85, freq(84), 0.35, **dict(BELL, decay=0.45))
    return buf


def testmis():
    """The wrong answer: two low buzzes, "ブッブー"."""
    buf = render(0.75)
    buzz = dict(harmonics=(1.0, 0.5, 0.33), attack=0.004, release=0.02, square=True)
    add_tone(buf, 0.0, 0.16, 155.0, 0.12, **buzz)
    add_tone(buf, 0.22, 0.48, 146.8, 0.12, **buzz)
    return buf


def pin2():
    """A short high "ピン"."""
    buf = render(0.45)
    add_tone(buf, 0.0, 0.45, freq(93), 0.3, **dict(BELL, decay=0.15))
    return buf


def pin1():
    """PIN1: the exchange of extended measurements opens, a bright rising "ピンッ" of two bell notes."""
    buf = render(0.6)
    add_tone(buf, 0.0, 0.3, freq(88), 0.25, **dict(BELL, decay=0.1))
    add_tone(buf, 0.08, 0.5, freq(95), 0.3, **dict(BELL, decay=0.16))
    return buf


def fanfare(lead, bass, beat, length):
    buf = render(length)
    melody(buf, lead, beat, volume=0.16, **BRASS)
    melody(buf, bass, beat, volume=0.13, **PLUCK)
    return buf


def record_new():
    """110: the new record fanfare."""
    lead = [(67, 0.5), (67, 0.5), (67, 0.5), (72, 1.5), (None, 0.5), (71, 0.5), (72, 0.5), (74, 0.5),
            (76, 1), (74, 0.5), (76, 0.5), (79, 2.5)]
    bass = [(48, 1), (55, 1), (48, 1), (55, 1), (53, 1), (55, 1), (48, 1), (43, 1), (48, 2)]
    return fanfare(lead, bass, 0.19, 2.4)


def record_personal():
    """111: the personal best jingle."""
    lead = [(72, 0.5), (76, 0.5), (79, 0.5), (84, 1), (79, 0.5), (84, 2)]
    bass = [(48, 1), (52, 1), (55, 1), (48, 2)]
    return fanfare(lead, bass, 0.2, 1.4)


def tune_a():
    """101: a cheerful tune."""
    lead = [(72, 0.5), (74, 0.5), (76, 0.5), (77, 0.5), (79, 1), (76, 0.5), (72, 0.5),
            (77, 0.5), (76, 0.5), (74, 0.5), (71, 0.5), (72, 2)]
    bass = [(48, 1), (55, 1), (48, 1), (55, 1), (53, 1), (55, 1), (48, 2)]
    return fanfare(lead, bass, 0.21, 2.2)


def tune_b():
    """102: a second tune, skipping upwards."""
    lead = [(67, 0.5), (72, 0.5), (76, 0.5), (72, 0.5), (74, 0.5), (77, 0.5), (81, 1),
            (79, 0.5), (77, 0.5), (76, 0.5), (74, 0.5), (72, 2)]
    bass = [(48, 1), (48, 1), (50, 1), (53, 1), (55, 1), (55, 1), (48, 2)]
    return fanfare(lead, bass, 0.2, 2.1)


def mapwalk():
    """MAPWALK: one light footstep on the world map, "トッ"."""
    buf = render(0.12)
    add_tone(buf, 0.0, 0.1, freq(67), 0.3, **dict(PLUCK, decay=0.03))
    add_tone(buf, 0.0, 0.06, freq(43), 0.25, **dict(PLUCK, decay=0.02))
    return buf


def mapwalkstart():
    """MAPWALKSTART: setting out for the next place, a skipping "さあ行こう"."""
    buf = render(1.0)
    melody(buf, [(72, 0.5), (76, 0.5), (79, 0.5), (84, 1.5)], 0.13, volume=0.2, **BELL)
    melody(buf, [(48, 1), (55, 1), (60, 1.5)], 0.13, volume=0.12, **PLUCK)
    return buf


def kokeru():
    """KOKERU: a character stumbles, a falling "ひゅるる" and a bump."""
    buf = render(0.7)
    for i in range(10):
        add_tone(buf, i * 0.035, 0.05, freq(84 - i * 2), 0.12, **PLUCK)
    add_tone(buf, 0.4, 0.25, 90.0, 0.35, **dict(PLUCK, decay=0.08))
    return buf


def change():
    """CHANGE: a window opens, a quick rising sparkle."""
    buf = render(0.45)
    for i, n in enumerate((79, 83, 86, 91)):
        add_tone(buf, i * 0.05, 0.25, freq(n), 0.16, **dict(BELL, decay=0.12))
    return buf


def ruret():
    """RURET: one click of the slowing roulette, a short wooden tick."""
    buf = render(0.12)
    add_tone(buf, 0.0, 0.08, freq(88), 0.3, **dict(PLUCK, decay=0.02))
    add_tone(buf, 0.0, 0.06, freq(76), 0.15, **dict(PLUCK, decay=0.02))
    return buf


def ruret8():
    """RURET8: the spinning roulette, a fast rattling loop of ticks."""
    buf = render(0.8)
    for i in range(8):
        add_tone(buf, i * 0.1, 0.06, freq(86 if i % 2 == 0 else 81), 0.22, **dict(PLUCK, decay=0.025))
    return buf


def ruretchance():
    """RURETCHANCE: the roulette chance appears, a bright rising fanfare."""
    buf = render(1.6)
    melody(buf, [(72, 0.5), (76, 0.5), (79, 0.5), (84, 0.5), (79, 0.5), (84, 2.0)], 0.13, volume=0.22, **BRASS)
    melody(buf, [(60, 1), (64, 1), (67, 2.5)], 0.13, volume=0.12, **BELL)
    return buf


def zenkokuentry():
    """ZENKOKUENTRY: a chance or an entry comes again, a short two-note chime."""
    buf = render(0.9)
    melody(buf, [(84, 1), (91, 2.5)], 0.16, volume=0.22, **BELL)
    return buf


def maptrefind():
    """MAPTREFIND: the radar hits the treasure, a shining upward run and a chord."""
    buf = render(1.4)
    melody(buf, [(72, 0.25), (76, 0.25), (79, 0.25), (84, 0.25), (88, 0.25), (91, 0.25), (96, 2.0)], 0.09,
           volume=0.2, **BELL)
    melody(buf, [(None, 1.5), (60, 3.0)], 0.09, volume=0.12, **BRASS)
    melody(buf, [(None, 1.5), (64, 3.0)], 0.09, volume=0.1, **BRASS)
    melody(buf, [(None, 1.5), (67, 3.0)], 0.09, volume=0.1, **BRASS)
    return buf


def maptreshow():
    """MAPTRESHOW: the treasure rises into view, a festive little fanfare."""
    lead = [(67, 0.5), (72, 0.5), (76, 0.5), (79, 1.0), (76, 0.5), (79, 2.0)]
    bass = [(48, 1), (55, 1), (48, 1), (55, 2)]
    return fanfare(lead, bass, 0.17, 1.3)


def tackle():
    """TACKLE: a bump, a storm knocks the radar, a thud with a rattle."""
    buf = render(0.5)
    add_tone(buf, 0.0, 0.25, 70.0, 0.45, **dict(PLUCK, decay=0.07))
    for i in range(5):
        add_tone(buf, 0.05 + i * 0.05, 0.05, freq(79 - i * 3), 0.1, **dict(PLUCK, decay=0.02))
    return buf


def mapcitystory():
    """MAPCITYSTORY: a place's story, a gentle loop of a music box tune."""
    buf = render(3.2)
    melody(buf, [(72, 1), (76, 1), (79, 1), (76, 1), (74, 1), (77, 1), (81, 1), (77, 1),
                 (76, 1), (79, 1), (84, 1), (79, 1), (77, 1), (74, 1), (72, 2)], 0.2, volume=0.18, **BELL)
    melody(buf, [(48, 4), (53, 4), (55, 4), (48, 4)], 0.2, volume=0.1, **PLUCK)
    return buf


def mapcitygoal():
    """MAPCITYGOAL: home again, a festive marching loop."""
    lead = [(72, 0.5), (72, 0.5), (76, 0.5), (79, 0.5), (84, 1), (79, 0.5), (81, 0.5), (79, 0.5), (76, 0.5),
            (77, 0.5), (79, 0.5), (76, 1), (72, 2)]
    bass = [(48, 1), (55, 1), (48, 1), (55, 1), (53, 1), (55, 1), (48, 2)]
    return fanfare(lead, bass, 0.22, 2.0)


def whistle():
    """WHISTLE: the referee's whistle as the judging starts, a trilled "ピーッ"."""
    buf = render(0.7)
    add_tone(buf, 0.0, 0.12, 2900.0, 0.25, harmonics=(1.0, 0.15), attack=0.01, vibrato=0.03)
    add_tone(buf, 0.16, 0.5, 2900.0, 0.3, harmonics=(1.0, 0.15), attack=0.01, vibrato=0.05)
    return buf


def sucha1():
    """SUCHA1: a child catches the ball, a soft landing "スチャッ"."""
    buf = render(0.35)
    add_tone(buf, 0.0, 0.08, freq(88), 0.18, **dict(PLUCK, decay=0.02))
    add_tone(buf, 0.05, 0.25, freq(60), 0.3, **dict(PLUCK, decay=0.06))
    return buf


def piyo6():
    """PIYO6: the ball drops into the basket, a chirping rising "ぴよぴよ"."""
    buf = render(1.1)
    for i, n in enumerate((84, 88, 86, 91, 89, 96)):
        add_tone(buf, i * 0.15, 0.13, freq(n), 0.2, harmonics=(1.0, 0.3), attack=0.004, vibrato=0.02,
                 decay=0.08)
    return buf


def fan3():
    """FAN3: ranked in, a bright fanfare with a drum roll of a chord."""
    lead = [(72, 0.5), (72, 0.5), (72, 0.5), (77, 1.5), (81, 0.5), (84, 3)]
    bass = [(53, 1.5), (53, 1.5), (48, 1), (53, 3)]
    return fanfare(lead, bass, 0.16, 1.6)


SOUNDS = {
    "TESTSEIKAI": testseikai,
    "TESTMIS": testmis,
    "PIN1": pin1,
    "PIN2": pin2,
    "101": tune_a,
    "102": tune_b,
    "110": record_new,
    "111": record_personal,
    "MAPWALK": mapwalk,
    "MAPWALKSTART": mapwalkstart,
    "KOKERU": kokeru,
    "CHANGE": change,
    "RURET": ruret,
    "RURET8": ruret8,
    "RURETCHANCE": ruretchance,
    "ZENKOKUENTRY": zenkokuentry,
    "MAPTREFIND": maptrefind,
    "MAPTRESHOW": maptreshow,
    "TACKLE": tackle,
    "MAPCITYSTORY": mapcitystory,
    "MAPCITYGOAL": mapcitygoal,
    "WHISTLE": whistle,
    "SUCHA1": sucha1,
    "PIYO6": piyo6,
    "FAN3": fan3,
}


# Every sound is brought to one loudness: its loudest 50 ms reach this level
# (root mean square, -8 dB of full scale), as loud as the desktop's own
# sounds; its peak stays at nine tenths of full scale at most. Left as
# synthesised they came out between -3 and -13 dB of full scale at their
# peaks, the wrong answer's buzz 10 dB below the right answer's chime.
LOUDNESS = 10 ** (-8 / 20)
PEAK = 0.9


def loudest_rms(buf, window_s=0.05):
    window = max(1, int(RATE * window_s))
    squares = [s * s for s in buf]
    total = sum(squares[:window])
    loudest = total
    for i in range(window, len(squares)):
        total += squares[i] - squares[i - window]
        loudest = max(loudest, total)
    return math.sqrt(max(loudest, 0.0) / window)


def wave_bytes(buf):
    peak = max(1e-9, max(abs(s) for s in buf))
    scale = min(PEAK / peak, LOUDNESS / max(1e-9, loudest_rms(buf)))
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in buf)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    return header + frames


def write_cpp(path, waves):
    with open(path, "w", encoding="utf-8") as out:
        out.write("// Made by tools/make-sounds/make_sounds.py; do not edit.\n")
        out.write("#include <cstddef>\n\nnamespace pm::builtin_waves {\n\n")
        for i, (name, data) in enumerate(waves):
            out.write("static const unsigned char kData%d[] = {\n" % i)
            for k in range(0, len(data), 24):
                out.write(",".join(str(b) for b in data[k:k + 24]) + ",\n")
            out.write("};\n")
        out.write("\nstruct Entry {\n  const char* name;\n  const unsigned char* data;\n  std::size_t size;\n};\n")
        out.write("extern const Entry kEntries[];\nextern const std::size_t kCount;\n")
        out.write("const Entry kEntries[] = {\n")
        for i, (name, data) in enumerate(waves):
            out.write('  {"%s", kData%d, %d},\n' % (name, i, len(data)))
        out.write("};\nconst std::size_t kCount = %d;\n\n}  // namespace pm::builtin_waves\n" % len(waves))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wav-dir")
    parser.add_argument("--cpp")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SOUNDS))
        return
    waves = [(name, wave_bytes(make())) for name, make in SOUNDS.items()]
    if args.wav_dir:
        os.makedirs(args.wav_dir, exist_ok=True)
        for name, data in waves:
            with open(os.path.join(args.wav_dir, name + ".wav"), "wb") as f:
                f.write(data)
    if args.cpp:
        tmp = args.cpp + ".tmp"
        write_cpp(tmp, waves)
        os.replace(tmp, args.cpp)


if __name__ == "__main__":
    main()
