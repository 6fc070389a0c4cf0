#!/usr/bin/env python3
"""Synthesises the game's sound clips as 16-bit mono WAV files.

Every clip is built here from sine waves and seeded noise, so running the tool again writes the same files
byte for byte. Usage: tools/make_sounds.py [output folder]  (default: content/assets/audio of this tree)
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
MUSIC_RATE = 22050  # the music is long and soft: half the rate keeps its file small
SEED = 20240611
TWO_PI = 2.0 * math.pi


def pitch(midi_note):
    """The frequency in Hz of a MIDI note number (69 is A4, 440 Hz)."""
    return 440.0 * 2.0 ** ((midi_note - 69) / 12.0)


def soft_square(phase):
    """A square wave's first three odd harmonics: bright without harsh aliasing."""
    return math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5


def triangle(phase):
    return 2.0 / math.pi * math.asin(math.sin(phase))


def pluck(t, attack, decay):
    """A linear rise over `attack` seconds, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def blank(seconds, rate=RATE):
    return [0.0] * int(round(seconds * rate))


def add(buffer, start, samples, wrap=False):
    """Mixes `samples` into `buffer` from index `start`; with `wrap` what runs past the end continues at the
    start, so that a looped buffer has no seam."""
    n = len(buffer)
    for i, value in enumerate(samples):
        j = start + i
        if wrap:
            buffer[j % n] += value
        elif j < n:
            buffer[j] += value


def fade_out(samples, seconds=0.015, rate=RATE):
    """Brings the last `seconds` down to nothing, so that a clip never ends on a click."""
    n = min(len(samples), int(seconds * rate))
    for k in range(n):
        samples[len(samples) - n + k] *= (n - k) / n
    return samples


def tone(frequency, seconds, envelope, wave_shape=math.sin, rate=RATE):
    return [wave_shape(TWO_PI * frequency * i / rate) * envelope(i / rate) for i in range(int(seconds * rate))]


def click(rng):
    samples = blank(0.03)
    for i in range(len(samples)):
        t = i / RATE
        samples[i] = math.sin(TWO_PI * 2200 * t) * math.exp(-t / 0.004) + 0.5 * rng.uniform(-1, 1) * math.exp(
            -t / 0.0015)
    return fade_out(samples, 0.005)


def coin(_rng):
    samples = blank(0.32)
    add(samples, 0, fade_out(tone(pitch(83), 0.08, lambda t: pluck(t, 0.002, 0.05), soft_square), 0.004))
    add(samples, int(0.08 * RATE), tone(pitch(88), 0.24, lambda t: pluck(t, 0.002, 0.07), soft_square))
    return fade_out(samples)


def hit(rng):
    samples = blank(0.45)
    low = 0.0
    phase = 0.0
    for i in range(len(samples)):
        t = i / RATE
        low += 0.25 * (rng.uniform(-1, 1) - low)  # a one-pole low-pass takes the hiss off the noise
        phase += TWO_PI * 220 * (55 / 220) ** (t / 0.45) / RATE
        samples[i] = 1.2 * low * math.exp(-t / 0.06) + 0.8 * math.sin(phase) * pluck(t, 0.003, 0.15)
    return fade_out(samples)


def passthrough(rng):
    seconds = 0.5
    samples = blank(seconds)
    low = 0.0
    for i in range(len(samples)):
        t = i / RATE
        shape = math.sin(math.pi * t / seconds)
        cutoff = 250 + 1600 * shape  # the filter opens and closes with the swell
        low += (1 - math.exp(-TWO_PI * cutoff / RATE)) * (rng.uniform(-1, 1) - low)
        samples[i] = 0.6 * low * shape * shape
    return samples


def win(_rng):
    seconds = 1.6
    samples = blank(seconds)
    for k, midi_note in enumerate((72, 76, 79, 84)):
        decay = 0.35 if k == 3 else 0.2  # the top note rings on
        voice = tone(pitch(midi_note), seconds - 0.1 * k, lambda t, d=decay: pluck(t, 0.005, d), triangle)
        add(samples, int(0.1 * k * RATE), voice)
    return fade_out(samples)


def colorswitch(_rng):
    seconds = 0.16
    samples = blank(seconds)
    phase = 0.0
    for i in range(len(samples)):
        t = i / RATE
        phase += TWO_PI * 500 * 4 ** (t / seconds) / RATE
        level = min(1.0, t / 0.005) * (1 - t / seconds)
        samples[i] = (math.sin(phase) + 0.3 * math.sin(2 * phase)) * level
    return samples


def bell(frequency, seconds):
    """Inharmonic partials that die away faster the higher they are, as a struck metal bar does."""
    partials = ((1.0, 1.0, 0.6), (2.0, 0.5, 0.4), (2.76, 0.35, 0.25), (5.4, 0.15, 0.12))
    samples = blank(seconds)
    for i in range(len(samples)):
        t = i / RATE
        samples[i] = sum(amp * math.sin(TWO_PI * frequency * ratio * t) * math.exp(-t / decay)
                         for ratio, amp, decay in partials) * min(1.0, t / 0.002)
    return samples


def dailyreward(_rng):
    seconds = 2.2
    samples = blank(seconds)
    for k, midi_note in enumerate((79, 84, 88, 91)):
        add(samples, int(0.12 * k * RATE), bell(pitch(midi_note), seconds - 0.12 * k))
    return fade_out(samples)


def music(_rng):
    """Eight bars at 80 beats a minute (24 s) over I-vi-IV-V twice: a pad, a bass and a soft arpeggio. Every
    note's tail wraps round to the start, so the clip loops without a seam."""
    beat = 0.75
    bar = 4 * beat
    chords = ((60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)) * 2
    samples = blank(len(chords) * bar, MUSIC_RATE)

    def at(seconds):
        return int(round(seconds * MUSIC_RATE))

    for index, chord in enumerate(chords):
        start = index * bar
        for midi_note in chord:
            # Two slightly detuned voices per note make the pad breathe.
            for detune in (0.9985, 1.0015):
                length = bar + 0.8
                pad = tone(pitch(midi_note) * detune, length,
                           lambda t, n=length: min(1.0, t / 0.6) * min(1.0, (n - t) / 0.8), triangle, MUSIC_RATE)
                add(samples, at(start), [0.08 * x for x in pad], wrap=True)
        root = chord[0] - 24
        for half in range(2):
            bass = tone(pitch(root), 1.6, lambda t: pluck(t, 0.01, 0.5),
                        lambda p: math.sin(p) + 0.25 * math.sin(2 * p), MUSIC_RATE)
            add(samples, at(start + half * 2 * beat), [0.35 * x for x in bass], wrap=True)
        pattern = (chord[0], chord[1], chord[2], chord[0] + 12, chord[2], chord[1], chord[2], chord[0] + 12)
        for step, midi_note in enumerate(pattern):
            arp = tone(pitch(midi_note + 12), 0.7, lambda t: pluck(t, 0.004, 0.18), math.sin, MUSIC_RATE)
            accent = 1.0 if step % 2 == 0 else 0.7
            add(samples, at(start + step * beat / 2), [0.07 * accent * x for x in arp], wrap=True)
    return samples


CLIPS = (
    ("click", click, RATE, 0.7),
    ("coin", coin, RATE, 0.7),
    ("hit", hit, RATE, 0.8),
    ("passthrough", passthrough, RATE, 0.5),
    ("win", win, RATE, 0.75),
    ("colorswitch", colorswitch, RATE, 0.6),
    ("dailyreward", dailyreward, RATE, 0.7),
    ("music", music, MUSIC_RATE, 0.6),
)


def write_wav(path, samples, rate, peak):
    """Scales the loudest sample to `peak` of full scale and writes 16-bit mono PCM."""
    loudest = max(abs(x) for x in samples) or 1.0
    scale = peak * 32767 / loudest
    frames = struct.pack("<%dh" % len(samples), *(max(-32768, min(32767, round(x * scale))) for x in samples))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def main(argv):
    if len(argv) > 2:
        print("usage: make_sounds.py [output folder]", file=sys.stderr)
        return 2
    root = Path(__file__).resolve().parent.parent
    folder = Path(argv[1]) if len(argv) == 2 else root / "content" / "assets" / "audio"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make, rate, peak in CLIPS:
        # Each clip seeds its own noise, so adding or reordering clips leaves the others as they were.
        path = folder / (name + ".wav")
        write_wav(path, make(random.Random(SEED)), rate, peak)
        print("%s: %d bytes" % (path, path.stat().st_size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
