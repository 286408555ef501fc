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


def piston_engine(rng, fire_hz, body_gain, grit_cut, rock_hz=5):
    """A piston engine's firing: pulses at fire_hz over two harmonics, a rocking
    at rock_hz and filtered grit. 1 s holds whole periods (integer Hz)."""
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        phase = (t * fire_hz) % 1.0
        pulse = math.exp(-phase * 7.0)
        body = 0.6 * math.sin(2 * math.pi * fire_hz * t) + 0.3 * math.sin(2 * math.pi * 2 * fire_hz * t + 0.5)
        rock = 1.0 + 0.2 * math.sin(2 * math.pi * rock_hz * t)
        out.append((pulse * 0.8 + body * body_gain) * rock)
    grit = lowpass(noise(n, rng), grit_cut)
    return [o + 0.3 * g for o, g in zip(out, grit)]


def turbine_engine(rng, whine_hz, roar_cut, roar_gain, slap_hz=0):
    """A turbine: low-passed roar, a compressor whine at whine_hz and, for a
    helicopter, blade slaps at slap_hz. 1 s loop, cross-faded."""
    n = RATE
    fade = RATE // 5
    roar = loop_crossfade(lowpass(noise(n + fade, rng), roar_cut), fade)
    out = []
    for i in range(n):
        t = i / RATE
        whine = 0.25 * math.sin(2 * math.pi * whine_hz * t) + 0.1 * math.sin(2 * math.pi * 2 * whine_hz * t)
        slap = 0.0
        if slap_hz:
            slap = math.exp(-((t * slap_hz) % 1.0) * 12.0) * 0.9
        out.append(roar[i] * roar_gain * (1.0 + slap) + whine)
    return out


def muffled(make, cutoff=500):
    """The cockpit version of an engine sound: the cabin cuts its highs."""
    return lambda rng: lowpass(make(rng), cutoff)


# The hangar's engines: idle is played from pitch 1 upwards, full from pitch 0.5
# up to 1 (propellers) or 1.25 (turbines), so full holds the high-power sound.
ENGINES = {
    "trainer": (lambda r: piston_engine(r, 30, 0.5, 900), lambda r: piston_engine(r, 90, 0.4, 2200)),
    "aerobatic": (lambda r: piston_engine(r, 36, 0.4, 1200), lambda r: piston_engine(r, 110, 0.35, 2800)),
    "bushplane": (lambda r: piston_engine(r, 27, 0.8, 700, 3), lambda r: piston_engine(r, 75, 0.7, 1600, 3)),
    "waterbomber": (lambda r: turbine_engine(r, 700, 500, 1.0), lambda r: turbine_engine(r, 1400, 1400, 1.2)),
    "helicopter": (lambda r: turbine_engine(r, 900, 350, 0.8, 6), lambda r: turbine_engine(r, 1600, 900, 1.0, 9)),
}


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


def gear_start(rng):
    # The pump spinning up: a rising whine over 0.4 s.
    n = int(0.4 * RATE)
    grit = lowpass(noise(n, rng), 2500)
    out = [math.sin(2 * math.pi * (120 + 150 * i / n) * i / RATE) * 0.4 * (i / n) + grit[i] * 0.1 for i in range(n)]
    return [o * e for o, e in zip(out, envelope(n, 0.02, 0.02))]


def gear_motor(rng):
    # The gear's motor running: 1 s of 180 Hz hum with a 6 Hz ripple (whole periods) and grit.
    n = RATE
    grit = loop_crossfade(lowpass(noise(n + RATE // 10, rng), 2000), RATE // 10)
    return [(math.sin(2 * math.pi * 180 * i / RATE) * 0.35 + grit[i] * 0.15) *
            (1.0 + 0.2 * math.sin(2 * math.pi * 6 * i / RATE)) for i in range(n)]


def gear_end(rng):
    # The legs locking: a clunk.
    n = int(0.35 * RATE)
    grit = lowpass(noise(n, rng), 2000)
    return [(math.sin(2 * math.pi * 90 * i / RATE) + grit[i] * 2.0) * math.exp(-i / RATE * 18.0) for i in range(n)]


def crash_water(rng):
    # A splash: a bright noise burst that dies into bubbling.
    n = int(1.4 * RATE)
    x = noise(n, rng)
    hi = [a - b for a, b in zip(x, lowpass(x, 1500))]
    low = lowpass(x, 600)
    out = []
    for i in range(n):
        t = i / RATE
        bubble = math.sin(2 * math.pi * (300 + 200 * math.sin(2 * math.pi * 7 * t)) * t) * 0.2 * math.exp(-t * 2.0)
        out.append(hi[i] * 1.2 * math.exp(-t * 6.0) + low[i] * 1.5 * math.exp(-t * 3.0) + bubble * (t > 0.2))
    return [o * e for o, e in zip(out, envelope(n, 0.005, 0.2))]


def chime(freqs, step, decay):
    def make(rng):
        n = int((step * len(freqs) + 0.4) * RATE)
        out = [0.0] * n
        for k, f in enumerate(freqs):
            s0 = int(k * step * RATE)
            for i in range(n - s0):
                t = i / RATE
                out[s0 + i] += (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)) * math.exp(-t * decay)
        return out
    return make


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
    ("gear_start.wav", gear_start),
    ("gear_motor.wav", gear_motor),
    ("gear_end.wav", gear_end),
    ("crash_water.wav", crash_water),
    ("checkpoint.wav", chime((784.0, 1175.0), 0.09, 8.0)),
    ("star.wav", chime((1047.0, 1319.0, 1568.0, 2093.0), 0.07, 7.0)),
]
for _plane, (_idle, _full) in ENGINES.items():
    SOUNDS += [
        ("engine_%s_idle.wav" % _plane, _idle),
        ("engine_%s_full.wav" % _plane, _full),
        ("engine_%s_inside.wav" % _plane, muffled(_full)),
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
