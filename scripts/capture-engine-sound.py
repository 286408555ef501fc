#!/usr/bin/env python3
"""Records what the window client plays through OpenAL at idle and at full
throttle, and measures it: OpenAL Soft's wave-file writer backend
(ALSOFT_DRIVERS=wave, with a config file naming the output file) captures the
mixed output, and the last 5 s of each run are measured.

    python3 scripts/capture-engine-sound.py [BUILD_DIR [PLANE]]   # default build/release, 0 (trainer)

The game runs offscreen in free flight with a fresh data folder whose music is
muted (so only the aircraft sounds), the wheel brakes held. The full-throttle
run taps "0" (100 %) and waits 25 s, so the smoothed throttle of the sound
manager (a 5 s lag) stands within 1 % of full. Printed per run: the RMS level
(dBFS) and the strongest spectral lines between 20 and 200 Hz (the firing
rates of the engine clips as played at their pitch), and the spectral centroid
of that band. Writes the WAV files to out/engine-sound/.
"""
import math
import os
import sqlite3
import struct
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SCRIPT = """wait-scene Menu 5
click text "Free flight"
wait-scene Game 30
key press b
{throttle}
wait {seconds} real
quit
"""


def capture(exe, out, name, plane, throttle_keys, seconds):
    data = os.path.join(out, name + "-data")
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?)",
                   [("FirstStart", 1), ("Sound", 0.5), ("Music", 0.5), ("MusicBool", 1), ("executionCount", 0)])
    db.commit()
    db.close()
    wav = os.path.join(out, name + ".wav")
    conf = os.path.join(out, name + ".conf")
    with open(conf, "w") as f:
        f.write("[general]\ndrivers = wave\nfrequency = 44100\nchannels = mono\nsample-type = int16\n"
                "[wave]\nfile = %s\n" % wav)
    script = os.path.join(out, name + ".txt")
    with open(script, "w") as f:
        f.write(SCRIPT.format(throttle=throttle_keys, seconds=seconds))
    env = dict(os.environ, ALSOFT_CONF=conf, ALSOFT_DRIVERS="wave", SDL_VIDEODRIVER="offscreen")
    subprocess.run([exe, "--offscreen", "--script", script, "--data-dir", data, "--plane", str(plane),
                    "--width", "640", "--height", "360", "--content-dir", os.path.join(ROOT, "content")],
                   check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return wav


def last_seconds(path, seconds):
    """The last `seconds` of a 16-bit integer or 32-bit float file, mono, -1..1.
    The writer uses the extensible format header, which Python's wave module does not read."""
    with open(path, "rb") as f:
        blob = f.read()
    pos, channels, rate, bits, frames = 12, 1, 44100, 16, b""
    while pos + 8 <= len(blob):
        kind, size = blob[pos:pos + 4], struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        body = blob[pos + 8:pos + 8 + size]
        if kind == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if bits not in (16, 32):
                sys.exit("capture-engine-sound: %s holds %d-bit samples" % (path, bits))
        elif kind == b"data":
            frames = body
        pos += 8 + size + (size & 1)
    width = bits // 8
    code, scale = ("h", 32768.0) if bits == 16 else ("f", 1.0)
    samples = struct.unpack("<%d%s" % (len(frames) // width, code), frames[:len(frames) // width * width])
    mono = [sum(samples[i:i + channels]) / channels / scale for i in range(0, len(samples), channels)]
    return mono[-int(seconds * rate):], rate


def measure(x, rate):
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    step = rate // 2205  # decimate (box average) to about 2.2 kHz for the low band
    d = [sum(x[i:i + step]) / step for i in range(0, len(x) - step, step)]
    r = rate / step
    lines = []
    for f in range(20, 201):
        w = 2 * math.pi * f / r
        re = sum(v * math.cos(w * i) for i, v in enumerate(d))
        im = sum(v * math.sin(w * i) for i, v in enumerate(d))
        lines.append((math.hypot(re, im), f))
    total = sum(m for m, _ in lines)
    centroid = sum(m * f for m, f in lines) / total if total else 0
    strongest = []
    for m, f in sorted(lines, reverse=True):
        if all(abs(f - g) > 4 for g in strongest):
            strongest.append(f)
        if len(strongest) == 3:
            break
    return 20 * math.log10(max(rms, 1e-9)), strongest, centroid


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "release")
    plane = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    exe = os.path.join(ROOT, build, "apps", "windhop", "windhop")
    out = os.path.join(ROOT, "out", "engine-sound")
    os.makedirs(out, exist_ok=True)
    print("| run | RMS (dBFS) | strongest lines 20-200 Hz | centroid 20-200 Hz |")
    print("|---|---|---|---|")
    for name, keys, seconds in (("idle", "key tap delete", 12), ("full", "key tap 0", 25)):
        wav = capture(exe, out, name, plane, keys, seconds)
        x, rate = last_seconds(wav, 5)
        level, lines, centroid = measure(x, rate)
        print("| %s | %.1f | %s Hz | %.0f Hz |" % (name, level, ", ".join(str(f) for f in lines), centroid))


if __name__ == "__main__":
    main()
