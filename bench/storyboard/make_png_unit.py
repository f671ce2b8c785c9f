#!/usr/bin/python3
"""Writes a frame folder as a renderer does (8 orientation sub-folders of numbered RGBA PNG
frames, a figure on a transparent background), to time `korvane-cli single` on PNG frames
against the Pillow script of png-peers.sh.

    make_png_unit.py OUT [FRAMES [W [H [SEED]]]]     (defaults: 15 frames of 240 x 240)
"""
import os
import sys

import numpy as np
from PIL import Image


def main(out, frames=15, w=240, h=240, seed=1):
    rng = np.random.default_rng(seed)
    ys, xs = np.mgrid[0:h, 0:w]
    for o in ["S", "SE", "E", "NE", "N", "NW", "W", "SW"]:
        os.makedirs(os.path.join(out, o), exist_ok=True)
        for i in range(frames):
            a = np.zeros((h, w, 4), np.uint8)
            cx, cy = w // 2 + rng.integers(-w // 10, w // 10), h // 2 + rng.integers(-h // 10, h // 10)
            figure = ((xs - cx) ** 2) / 3 + (ys - cy) ** 2 < (min(w, h) * 0.3) ** 2
            a[figure, 0] = (80 + (xs[figure] + i) % 64).astype(np.uint8)
            a[figure, 1] = (60 + ys[figure] % 48).astype(np.uint8)
            a[figure, 2] = rng.integers(0, 255)
            a[figure, 3] = 255
            Image.fromarray(a, "RGBA").save(os.path.join(out, o, "Unit%04d.png" % i))


if __name__ == "__main__":
    main(sys.argv[1], *(int(x) for x in sys.argv[2:]))
