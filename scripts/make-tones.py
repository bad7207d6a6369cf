#!/usr/bin/env python3
"""Generates the small placeholder sounds of the default game into content/audio/.

Every sound is synthesised from sines, sweeps and seeded noise, so running the script again
writes byte-identical files. Effects are 16-bit mono at 22050 Hz, music loops 8-bit mono at
11025 Hz, which keeps every file below 50 KB.

    python3 scripts/make-tones.py [output-folder]
"""

import math
import os
import random
import struct
import sys
import wave

SFX_RATE = 22050
MUSIC_RATE = 11025
MAX_BYTES = 50 * 1024


def envelope(i, n, attack=0.01, release=0.3):
    """Linear attack, exponential-looking release, as a factor 0..1 for sample i of n."""
    t = i / n
    if t < attack:
        return t / attack
    tail = (t - attack) / max(1e-9, 1.0 - attack)
    return (1.0 - tail) ** (1.0 / max(release, 1e-3) * 0.5)


def tone(freqs, seconds, rate, volume=0.6, attack=0.01, release=0.3, sweep=1.0, noise=0.0, seed=0, wobble=0.0):
    """A sum of sines (optionally swept by the factor `sweep` over the sound) plus noise."""
    rng = random.Random(seed)
    n = max(1, int(seconds * rate))
    out = []
    phases = [0.0] * len(freqs)
    for i in range(n):
        t = i / n
        value = 0.0
        for k, f in enumerate(freqs):
            freq = f * (sweep ** t) * (1.0 + wobble * math.sin(2 * math.pi * 6 * i / rate))
            phases[k] += 2 * math.pi * freq / rate
            value += math.sin(phases[k])
        value /= max(1, len(freqs))
        if noise:
            value = value * (1.0 - noise) + rng.uniform(-1.0, 1.0) * noise
        out.append(value * volume * envelope(i, n, attack, release))
    return out


def sequence(parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def melody(notes, beat, rate, volume=0.45, seed=0):
    """Notes as (semitones from A4 or None for a rest, beats); a soft pluck per note."""
    out = []
    for k, (semi, beats) in enumerate(notes):
        seconds = beat * beats
        if semi is None:
            out.extend([0.0] * int(seconds * rate))
            continue
        f = 440.0 * 2 ** (semi / 12)
        out.extend(tone([f, f * 2, f * 0.5], seconds, rate, volume, attack=0.02, release=0.6, seed=seed + k))
    return out


def mix(a, b, gain_b=1.0):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0.0) + (b[i] * gain_b if i < len(b) else 0.0) for i in range(n)]


def write(folder, name, samples, rate, bits):
    path = os.path.join(folder, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        if bits == 16:
            frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
        else:
            frames = bytes(int((max(-1.0, min(1.0, s)) * 127) + 128) for s in samples)
        w.writeframes(frames)
    size = os.path.getsize(path)
    if size > MAX_BYTES:
        raise SystemExit(f"{name} is {size} bytes, above {MAX_BYTES}")
    return size


def effects():
    r = SFX_RATE
    return {
        "click.wav": tone([1800], 0.05, r, 0.5, attack=0.005, release=0.1),
        "click_error.wav": sequence([tone([220, 233], 0.12, r, 0.5), tone([196, 207], 0.16, r, 0.5)]),
        "click_stone.wav": tone([600, 900], 0.08, r, 0.5, noise=0.5, seed=1, release=0.1),
        "window_open.wav": tone([500], 0.18, r, 0.4, sweep=2.0),
        "window_close.wav": tone([1000], 0.18, r, 0.4, sweep=0.5),
        "coins.wav": sequence([tone([1320, 2640], 0.07, r, 0.4), tone([1760, 3520], 0.16, r, 0.4)]),
        "add_points.wav": tone([880, 1320], 0.12, r, 0.4, sweep=1.5),
        "building_build.wav": sequence([tone([110], 0.12, r, 0.6, noise=0.4, seed=2), tone([165], 0.12, r, 0.6, noise=0.4, seed=3),
                                        tone([220, 330], 0.25, r, 0.5)]),
        "building_collect.wav": tone([660, 990], 0.2, r, 0.45, sweep=1.3),
        "upgrade.wav": sequence([tone([523], 0.08, r), tone([659], 0.08, r), tone([784], 0.2, r)]),
        "upgrade_super.wav": sequence([tone([523, 1046], 0.08, r), tone([659, 1318], 0.08, r), tone([784, 1568], 0.08, r),
                                       tone([1046, 2093], 0.3, r)]),
        "level_up.wav": sequence([tone([392], 0.1, r), tone([523], 0.1, r), tone([659], 0.1, r), tone([784, 1046], 0.35, r)]),
        "reward.wav": sequence([tone([784, 1175], 0.12, r, 0.45), tone([1046, 1568], 0.3, r, 0.45)]),
        "quest_completed.wav": sequence([tone([659], 0.1, r), tone([880, 1318], 0.3, r)]),
        "research_completed.wav": tone([440, 660, 880], 0.4, r, 0.45, sweep=1.2),
        "explosion.wav": tone([60], 0.6, r, 0.8, noise=0.85, seed=4, release=0.8),
        "impact.wav": tone([90], 0.25, r, 0.8, noise=0.6, seed=5),
        "pop_1.wav": tone([700], 0.07, r, 0.5, sweep=1.8),
        "pop_2.wav": tone([820], 0.07, r, 0.5, sweep=1.8),
        "pop_3.wav": tone([950], 0.07, r, 0.5, sweep=1.8),
        "buff.wav": tone([330, 495], 0.35, r, 0.45, sweep=1.6, wobble=0.02),
        "splash_water.wav": tone([400], 0.3, r, 0.5, noise=0.9, seed=6, release=0.5),
        "splash_wood.wav": tone([250, 370], 0.2, r, 0.5, noise=0.5, seed=7),
        "splash_ground.wav": tone([120], 0.2, r, 0.6, noise=0.7, seed=8),
        "water_splash_big.wav": tone([200], 0.5, r, 0.6, noise=0.9, seed=9, release=0.7),
        "water_splash_small.wav": tone([500], 0.2, r, 0.4, noise=0.9, seed=10),
        "npc_hmm.wav": tone([180, 360], 0.4, r, 0.4, sweep=1.3, wobble=0.03),
        "whoosh.wav": tone([300], 0.3, r, 0.4, noise=0.8, seed=11, sweep=3.0, attack=0.3),
        "world_intro.wav": tone([262, 392, 523], 0.9, r, 0.4, attack=0.2, release=0.8),
        "mini_reward_show.wav": tone([1200, 1800], 0.2, r, 0.35, sweep=1.4, wobble=0.05),
        "mini_reward_pickup.wav": sequence([tone([988], 0.06, r), tone([1319], 0.16, r)]),
        "monster_die.wav": tone([300, 150], 0.6, r, 0.6, sweep=0.3, noise=0.3, seed=12),
        "expedition_start.wav": tone([196, 294], 0.7, r, 0.5, attack=0.1, release=0.6),
        "seagull.wav": tone([1400], 0.35, r, 0.35, sweep=0.7, wobble=0.08),
        "fishingrod_reel.wav": tone([2000], 0.3, r, 0.3, noise=0.6, seed=13, wobble=0.2),
        "arena_win_lose.wav": sequence([tone([392, 587], 0.2, r), tone([523, 784], 0.5, r)]),
    }


def music():
    r = MUSIC_RATE
    beat = 0.25
    # Pentatonic lines over a quiet drone: two island tracks, the arena and the monster fight.
    island_1 = mix(melody([(3, 2), (5, 2), (7, 2), (10, 2), (7, 2), (5, 2), (3, 4)], beat, r, seed=20),
                   tone([110, 165], 4.0, r, 0.15, attack=0.1, release=0.9))
    island_2 = mix(melody([(10, 2), (7, 2), (5, 1), (3, 1), (5, 2), (0, 4), (None, 4)], beat, r, seed=30),
                   tone([98, 147], 4.0, r, 0.15, attack=0.1, release=0.9))
    arena = mix(melody([(0, 1), (0, 1), (3, 2), (0, 1), (0, 1), (5, 2), (3, 4), (None, 4)], beat, r, seed=40),
                tone([55, 82], 4.0, r, 0.25, noise=0.2, seed=41, attack=0.05, release=0.9))
    fight = mix(melody([(0, 1), (1, 1), (0, 1), (1, 1), (3, 2), (1, 2)], beat, r, seed=50),
                tone([73], 2.0, r, 0.3, noise=0.3, seed=51, attack=0.01, release=0.95))
    return {
        "music_island_1.wav": island_1,
        "music_island_2.wav": island_2,
        "music_arena.wav": arena,
        "music_fight_loop.wav": fight,
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "audio")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, samples in effects().items():
        total += write(folder, name, samples, SFX_RATE, 16)
    for name, samples in music().items():
        total += write(folder, name, samples, MUSIC_RATE, 8)
    print(f"wrote {len(effects()) + len(music())} files, {total} bytes, to {folder}")


if __name__ == "__main__":
    main()
