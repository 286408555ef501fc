#!/usr/bin/env python3
"""Generates the game's sounds into content/sounds/ (mono 16-bit WAV).

Only Python's standard library is used, and the random numbers are seeded,
so running it again gives the same files byte for byte:

    python3 scripts/make-sounds.py            # writes content/sounds/*.wav
    python3 scripts/make-sounds.py OUT_DIR    # somewhere else

Loops (engines, wind, stall warning, music) end where they begin, so they can
repeat without a click: noises are cross-faded over their ends and tones hold
whole periods.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def write(path, samples, rate=RATE):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.89 / peak if peak > 0.89 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff, rate=RATE):
    """One-pole low-pass, run twice around so it is seamless for loops."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / rate)
    y, out = 0.0, [0.0] * len(x)
    for _ in range(2):
        for i, v in enumerate(x):
            y += a * (v - y)
            out[i] = y
    return out


def loop_crossfade(x, fade):
    """Makes x loopable: its last `fade` samples are blended into its start."""
    body = x[:-fade]
    tail = x[-fade:]
    for i in range(fade):
        t = i / fade
        body[i] = body[i] * t + tail[i] * (1.0 - t)
    return body


def envelope(n, attack, release):
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [min(1.0, i / a, (n - i) / r) for i in range(n)]


def piston(rng):
    # A four-cylinder at about 2400 rpm: 80 firing pulses per second, with a
    # slower rocking from the uneven firing; 1 s holds whole periods of both.
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        phase = (t * 80.0) % 1.0
        pulse = math.exp(-phase * 9.0)
        body = 0.6 * math.sin(2 * math.pi * 80 * t) + 0.3 * math.sin(2 * math.pi * 160 * t + 0.5)
        rock = 1.0 + 0.25 * math.sin(2 * math.pi * 20 * t)
        out.append((pulse * 0.8 + body * 0.5) * rock)
    grit = lowpass(noise(n, rng), 1800)
    return [o + 0.25 * g for o, g in zip(out, grit)]


def jet(rng):
    n = 2 * RATE
    fade = RATE // 4
    roar = lowpass(noise(n + fade, rng), 900)
    hiss = noise(n + fade, rng)
    hiss = [h - l for h, l in zip(hiss, lowpass(hiss, 3000))]
    mix = [r * 1.0 + h * 0.25 for r, h in zip(roar, hiss)]
    mix = loop_crossfade(mix, fade)
    # A turbine whine that fits the loop: whole periods of 1500 Hz in 2 s.
    return [m + 0.12 * math.sin(2 * math.pi * 1500 * i / RATE) for i, m in enumerate(mix)]


def rotor(rng):
    # Two blades at 5 turns per second: ten slaps a second over a low drone.
    n = RATE
    thump = lowpass(noise(n, rng), 400)
    out = []
    for i in range(n):
        t = i / RATE
        phase = (t * 10.0) % 1.0
        slap = math.exp(-phase * 14.0)
        out.append(slap * thump[i] * 3.0 + 0.25 * math.sin(2 * math.pi * 30 * t))
    return out


def wind(rng):
    n = 3 * RATE
    fade = RATE // 2
    x = lowpass(noise(n + fade, rng), 500)
    gust = [0.6 + 0.4 * math.sin(2 * math.pi * i / (n + fade) * 2) for i in range(n + fade)]
    return loop_crossfade([a * g for a, g in zip(x, gust)], fade)


def stall_warning(rng):
    # 880 Hz beeping, 0.25 s on and 0.25 s off, with soft edges.
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        ph = (t * 2.0) % 1.0
        on = min(1.0, ph / 0.02, max(0.0, (0.5 - ph) / 0.02)) if ph < 0.5 else 0.0
        out.append(on * (math.sin(2 * math.pi * 880 * t) + 0.3 * math.sin(2 * math.pi * 1760 * t)))
    return out


def boom_burst(rng, seconds, low_cut, mid_cut, low_gain, mid_gain, decay, boom, onset=0.0):
    """A noise burst over a falling boom; boom = (start Hz, fall Hz/s, decay 1/s, gain)."""
    n = int(seconds * RATE)
    x = noise(n, rng)
    low = lowpass(x, low_cut)
    mid = lowpass(x, mid_cut)
    f0, fall, boom_decay, boom_gain = boom
    out = []
    for i in range(n):
        t = i / RATE
        rise = min(1.0, t / onset) if onset > 0 else 1.0
        b = math.sin(2 * math.pi * (f0 - fall * t) * t) * math.exp(-t * boom_decay)
        out.append((mid[i] * mid_gain + low[i] * low_gain) * math.exp(-t * decay) * rise + b * boom_gain)
    return out


def crash(rng):
    return boom_burst(rng, 1.6, 300, 2500, 1.5, 0.8, 2.2, (55, 20, 3.0, 0.8))


def gun_shot(rng):
    n = int(0.14 * RATE)
    x = noise(n, rng)
    body = lowpass(x, 1800)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * 120 * t) * math.exp(-t * 40.0)
        out.append(x[i] * 0.6 * math.exp(-t * 90.0) + body[i] * 1.2 * math.exp(-t * 30.0) + thump * 0.7)
    return out


def explosion(rng):
    return boom_burst(rng, 1.2, 200, 1200, 2.0, 0.6, 3.0, (45, 15, 4.0, 1.0), onset=0.004)


def gear(rng):
    n = int(1.3 * RATE)
    out = []
    grit = lowpass(noise(n, rng), 2000)
    for i in range(n):
        t = i / RATE
        motor = math.sin(2 * math.pi * (180 + 40 * t) * t) * (1.0 if t < 1.0 else 0.0)
        clunk = 0.0
        if t >= 1.0:
            u = t - 1.0
            clunk = (math.sin(2 * math.pi * 90 * u) + grit[i] * 2.0) * math.exp(-u * 18.0)
        out.append(motor * 0.35 + grit[i] * 0.15 * (t < 1.0) + clunk)
    env = envelope(n, 0.05, 0.05)
    return [o * e for o, e in zip(out, env)]


def coin(rng):
    n = int(0.45 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        f = 988.0 if t < 0.08 else 1319.0
        tt = t if t < 0.08 else t - 0.08
        out.append(math.sin(2 * math.pi * f * t) * math.exp(-tt * 9.0) + 0.2 * math.sin(4 * math.pi * f * t) * math.exp(-tt * 14.0))
    return out


def button_click(rng):
    n = int(0.05 * RATE)
    x = noise(n, rng)
    return [(0.6 * x[i] + math.sin(2 * math.pi * 1200 * i / RATE)) * math.exp(-i / RATE * 120.0) for i in range(n)]


def music(rng):
    # Eight bars of a calm progression (C, Am, F, G) at 120 bpm: 16 s, arpeggios over pads.
    rate = 16000
    beat = 0.5
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63), (196.00, 246.94, 293.66)]
    bars = 8
    n = int(bars * 4 * beat * rate)
    out = [0.0] * n
    for bar in range(bars):
        chord = chords[bar % 4]
        start = int(bar * 4 * beat * rate)
        length = int(4 * beat * rate)
        for i in range(length):
            t = i / rate
            pad = sum(math.sin(2 * math.pi * f * t) for f in chord) / 3.0
            env = min(1.0, t / 0.3, (4 * beat - t) / 0.3)
            out[start + i] += 0.35 * pad * env
            bass = math.sin(2 * math.pi * chord[0] / 2 * t)
            out[start + i] += 0.3 * bass * env
        for k in range(8):  # eighth-note arpeggio
            f = chord[k % 3] * (2 if k >= 3 else 1)
            s0 = start + int(k * beat / 2 * rate)
            for i in range(int(beat / 2 * rate)):
                t = i / rate
                out[s0 + i] += 0.25 * math.sin(2 * math.pi * f * t) * math.exp(-t * 6.0)
    return out, rate


SOUNDS = [
    ("engine_piston.wav", piston),
    ("engine_jet.wav", jet),
    ("engine_rotor.wav", rotor),
    ("wind.wav", wind),
    ("stall_warning.wav", stall_warning),
    ("crash.wav", crash),
    ("gear.wav", gear),
    ("gun_shot.wav", gun_shot),
    ("explosion.wav", explosion),
    ("coin.wav", coin),
    ("button_click.wav", button_click),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS:
        rng = random.Random(name)
        write(os.path.join(out_dir, name), make(rng))
    samples, rate = music(random.Random("music"))
    write(os.path.join(out_dir, "music.wav"), samples, rate)
    print("make-sounds: wrote %d files to %s" % (len(SOUNDS) + 1, os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
