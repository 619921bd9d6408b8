#!/usr/bin/env python3
"""Makes the game sounds of the game hub and its quick games.

Each sound is synthesised here from enveloped tones and filtered noise, so
the sounds are the project's own. The WAVE files (mono, 16 bit, 22050 Hz)
are written into a folder; the committed copies live in
resources/games/sounds and are built into pm_games.

    make_game_sounds.py [--out DIR]     (default: resources/games/sounds)
    make_game_sounds.py --list

The output is the same on every run (the noise comes from a fixed seed).
"""
import argparse
import math
import os
import random
import struct

RATE = 22050


def buffer(seconds):
    return [0.0] * int(seconds * RATE)


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def envelope(i, n, attack, release, decay=None):
    """Attack and release ramps in samples; an optional exponential decay."""
    t = i / RATE
    a = min(1.0, i / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / release) if release > 0 else 1.0
    d = math.exp(-t / decay) if decay else 1.0
    return a * r * d


def tone(buf, start, dur, f0, vol, harmonics=(1.0,), attack=0.005, release=0.03, decay=None,
         slide=None, vibrato=0.0):
    """A tone with harmonics; `slide` glides the pitch to that frequency."""
    s0 = int(start * RATE)
    n = int(dur * RATE)
    phase = 0.0
    for i in range(n):
        if s0 + i >= len(buf):
            break
        f = f0 if slide is None else f0 + (slide - f0) * (i / n)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += 2 * math.pi * f / RATE
        v = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics))
        buf[s0 + i] += vol * v * envelope(i, n, attack * RATE, release * RATE, decay)


def noise(buf, start, dur, vol, rng, lowpass=1.0, highpass=0.0, attack=0.002, release=0.02,
          decay=None, swell=None):
    """Noise through a one-pole low-pass (coefficient 0-1, 1 = open) and an
    optional one-pole high-pass; `swell` is a function of time 0-1."""
    s0 = int(start * RATE)
    n = int(dur * RATE)
    lp = 0.0
    hp_prev_in = 0.0
    hp = 0.0
    for i in range(n):
        if s0 + i >= len(buf):
            break
        x = rng.uniform(-1.0, 1.0)
        lp += lowpass * (x - lp)
        y = lp
        if highpass:
            hp = highpass * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        e = envelope(i, n, attack * RATE, release * RATE, decay)
        if swell:
            e *= swell(i / n)
        buf[s0 + i] += vol * y * e


BRASS = dict(harmonics=(1.0, 0.55, 0.4, 0.25, 0.15), attack=0.015, release=0.04, vibrato=0.003)
BELL = dict(harmonics=(1.0, 0.45, 0.2, 0.1), attack=0.003, release=0.05, decay=0.3)


def opening(rng):
    """A short fanfare that opens a game."""
    buf = buffer(1.9)
    beat = 0.14
    lead = [(67, 1), (72, 1), (76, 1), (79, 2), (76, 1), (79, 5)]
    t = 0.0
    for n, b in lead:
        tone(buf, t, b * beat * 0.95, note(n), 0.22, **BRASS)
        t += b * beat
    for n, start, b in [(48, 0.0, 3), (55, 3 * beat, 3), (60, 6 * beat, 5)]:
        tone(buf, start, b * beat, note(n), 0.16, harmonics=(1.0, 0.3), attack=0.01, release=0.05)
    noise(buf, 6 * beat, 0.5, 0.08, rng, lowpass=0.6, highpass=0.9, decay=0.15)  # cymbal
    return buf


def change(rng):
    """Two rising chimes: the sides change."""
    buf = buffer(0.7)
    tone(buf, 0.0, 0.35, note(76), 0.3, **BELL)
    tone(buf, 0.16, 0.5, note(83), 0.3, **BELL)
    return buf


def kick(rng):
    """The thump of a kicked ball."""
    buf = buffer(0.3)
    tone(buf, 0.0, 0.18, 170.0, 0.7, slide=55.0, attack=0.001, release=0.02, decay=0.06)
    noise(buf, 0.0, 0.05, 0.45, rng, lowpass=0.5, decay=0.012)
    return buf


def tackle(rng):
    """The keeper's dive and catch: a rustle and a dull blow."""
    buf = buffer(0.45)
    noise(buf, 0.0, 0.18, 0.25, rng, lowpass=0.25, attack=0.03, release=0.05)
    tone(buf, 0.14, 0.25, 120.0, 0.6, slide=45.0, attack=0.001, decay=0.07)
    noise(buf, 0.14, 0.08, 0.5, rng, lowpass=0.35, decay=0.02)
    return buf


def kansei(rng):
    """A crowd cheering: swelling filtered noise, voices and claps."""
    buf = buffer(2.2)
    swell = lambda x: min(1.0, x * 4) * (1.0 - 0.6 * max(0.0, x - 0.5) * 2)
    noise(buf, 0.0, 2.2, 0.35, rng, lowpass=0.22, highpass=0.97, attack=0.05, release=0.4, swell=swell)
    for _ in range(14):
        start = rng.uniform(0.0, 1.5)
        f = rng.uniform(380.0, 720.0)
        tone(buf, start, rng.uniform(0.3, 0.6), f, 0.035, harmonics=(1.0, 0.5, 0.3),
             attack=0.06, release=0.1, slide=f * rng.uniform(1.05, 1.25), vibrato=0.02)
    for _ in range(40):
        start = rng.uniform(0.1, 1.9)
        noise(buf, start, 0.025, rng.uniform(0.12, 0.25), rng, lowpass=0.7, highpass=0.8,
              attack=0.001, release=0.002, decay=0.006)
    return buf


def pistol(rng):
    """The starter's pistol: a crack and its echo."""
    buf = buffer(0.8)
    noise(buf, 0.0, 0.06, 0.95, rng, lowpass=0.9, attack=0.0005, release=0.005, decay=0.012)
    tone(buf, 0.0, 0.08, 90.0, 0.4, attack=0.0005, decay=0.03)
    noise(buf, 0.02, 0.75, 0.18, rng, lowpass=0.3, attack=0.01, release=0.1, decay=0.18)
    return buf


def kokeru(rng):
    """A stumble: a falling whistle and a bump."""
    buf = buffer(0.75)
    tone(buf, 0.0, 0.45, 1200.0, 0.25, slide=300.0, harmonics=(1.0, 0.2), attack=0.01, release=0.05)
    tone(buf, 0.45, 0.25, 110.0, 0.6, slide=50.0, attack=0.001, decay=0.06)
    noise(buf, 0.45, 0.12, 0.4, rng, lowpass=0.3, decay=0.03)
    return buf


def hurdle(rng):
    """A hurdle knocked: a wooden clack."""
    buf = buffer(0.35)
    for f, v in [(620.0, 0.4), (910.0, 0.25), (1370.0, 0.15)]:
        tone(buf, 0.0, 0.2, f, v, attack=0.0005, decay=0.035)
    noise(buf, 0.0, 0.03, 0.4, rng, lowpass=0.6, highpass=0.6, decay=0.006)
    tone(buf, 0.09, 0.15, 540.0, 0.2, attack=0.0005, decay=0.03)
    return buf


def golfin(rng):
    """The ball drops into the cup: rattles and a bright ding."""
    buf = buffer(1.0)
    for k, t in enumerate([0.0, 0.07, 0.12, 0.155, 0.18]):
        tone(buf, t, 0.05, 1500.0 - 120 * k, 0.3 - 0.04 * k, attack=0.0005, decay=0.01)
        noise(buf, t, 0.015, 0.2, rng, lowpass=0.7, decay=0.004)
    tone(buf, 0.25, 0.7, note(88), 0.25, **BELL)
    tone(buf, 0.25, 0.7, note(95), 0.12, **BELL)
    return buf


def golfpat(rng):
    """A soft putt."""
    buf = buffer(0.25)
    tone(buf, 0.0, 0.12, 820.0, 0.45, harmonics=(1.0, 0.3), attack=0.0005, decay=0.02)
    noise(buf, 0.0, 0.02, 0.25, rng, lowpass=0.5, decay=0.005)
    return buf


def whistle(rng):
    """The referee's whistle: a trilled pea whistle, one blast."""
    buf = buffer(0.7)
    tone(buf, 0.0, 0.6, 2900.0, 0.35, harmonics=(1.0, 0.25, 0.08), attack=0.01, release=0.06,
         vibrato=0.045)
    noise(buf, 0.0, 0.6, 0.05, rng, lowpass=0.8, highpass=0.9, attack=0.01, release=0.06)
    return buf


def whistle3(rng):
    """Three blasts of the whistle: the end of the match."""
    buf = buffer(1.9)
    for start, dur in [(0.0, 0.35), (0.45, 0.35), (0.9, 0.9)]:
        tone(buf, start, dur, 2900.0, 0.35, harmonics=(1.0, 0.25, 0.08), attack=0.01,
             release=0.06, vibrato=0.045)
        noise(buf, start, dur, 0.05, rng, lowpass=0.8, highpass=0.9, attack=0.01, release=0.06)
    return buf


def goalpost(rng):
    """The ball rings off the post: a metallic clang."""
    buf = buffer(0.9)
    for f, v in [(523.0, 0.35), (1187.0, 0.22), (1873.0, 0.14), (2741.0, 0.08)]:
        tone(buf, 0.0, 0.85, f, v, attack=0.0005, release=0.05, decay=0.22)
    noise(buf, 0.0, 0.03, 0.35, rng, lowpass=0.6, decay=0.006)
    return buf


def bant(rng):
    """A bunt: the ball dabbed with the bat, a short wooden knock."""
    buf = buffer(0.3)
    for f, v in [(480.0, 0.35), (760.0, 0.2)]:
        tone(buf, 0.0, 0.15, f, v, attack=0.0005, decay=0.03)
    noise(buf, 0.0, 0.02, 0.3, rng, lowpass=0.5, decay=0.005)
    return buf


def batting(rng):
    """A full swing that meets the ball: a sharp crack of wood."""
    buf = buffer(0.6)
    noise(buf, 0.0, 0.05, 0.9, rng, lowpass=0.85, attack=0.0003, release=0.005, decay=0.01)
    for f, v in [(820.0, 0.35), (1460.0, 0.25), (2330.0, 0.12)]:
        tone(buf, 0.0, 0.3, f, v, attack=0.0003, decay=0.05)
    noise(buf, 0.02, 0.5, 0.1, rng, lowpass=0.3, attack=0.01, release=0.1, decay=0.12)
    return buf


def goalfilebgm(rng):
    """A short bright tune under the replays of old goals (played in a loop)."""
    buf = buffer(2.8)
    beat = 0.175
    melody = [(72, 1), (76, 1), (79, 1), (84, 2), (81, 1), (79, 2), (76, 1), (77, 1), (79, 2), (74, 1), (76, 2)]
    t = 0.0
    for n, b in melody:
        tone(buf, t, b * beat * 0.9, note(n), 0.2, harmonics=(1.0, 0.35, 0.15), attack=0.01, release=0.04)
        t += b * beat
    for k, n in enumerate([48, 55, 53, 55, 48, 55, 50, 55]):
        tone(buf, k * 2 * beat, 1.8 * beat, note(n), 0.16, harmonics=(1.0, 0.4), attack=0.005, release=0.05)
    for k in range(16):
        noise(buf, k * beat, 0.03, 0.05, rng, lowpass=0.7, highpass=0.9, decay=0.01)
    return buf


SOUNDS = {
    "OPENING": opening,
    "CHANGE": change,
    "KICK": kick,
    "TACKLE": tackle,
    "KANSEI": kansei,
    "PISTOL": pistol,
    "KOKERU": kokeru,
    "HURDLE": hurdle,
    "GOLFIN": golfin,
    "GOLFPAT": golfpat,
    "WHISTLE": whistle,
    "WHISTLE3": whistle3,
    "GOALPOST": goalpost,
    "BANT": bant,
    "BATTING": batting,
    "GOALFILEBGM": goalfilebgm,
}


def wave_bytes(buf):
    peak = max(1e-9, max(abs(x) for x in buf))
    scale = 0.89 / peak if peak > 0.89 else 1.0
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x * scale)) * 32767)) for x in buf)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources", "games", "sounds"))
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SOUNDS))
        return
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        rng = random.Random(name)
        with open(os.path.join(args.out, name + ".wav"), "wb") as f:
            f.write(wave_bytes(make(rng)))


if __name__ == "__main__":
    main()
