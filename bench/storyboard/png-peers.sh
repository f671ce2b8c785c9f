#!/usr/bin/env bash
# What a user without Korvane runs to build one storyboard from a frame folder of RGBA PNG
# frames (make_png_unit.py): a Pillow script that makes every pixel of alpha below 128 magenta,
# resizes each frame to the cell with nearest-neighbour sampling and pastes it into the grid.
# Time it against `korvane-cli single UNIT/SW/Unit0000.png -o OUT/korvane.bmp`.
# Usage: png-peers.sh UNIT FRAMES W H OUT_DIR
set -euo pipefail
unit=$1; n=$2; w=$3; h=$4; out=$5
files=(); for o in SW S SE E NE N NW W; do for ((i=0;i<n;i++)); do printf -v f '%s/%s/Unit%04d.png' "$unit" "$o" "$i"; files+=("$f"); done; done
exec /usr/bin/python3 - "$out/pillow.bmp" "$n" "$w" "$h" "${files[@]}" <<'PY'
import sys
from PIL import Image
out, n, w, h, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:]
sheet = Image.new("RGB", (n * (w + 1) + 1, 8 * (h + 1) + 1))
for k, f in enumerate(files):
    frame = Image.open(f).convert("RGBA")
    see_through = frame.getchannel("A").point(lambda a: 255 if a < 128 else 0)
    flat = frame.convert("RGB")
    flat.paste((255, 0, 255), mask=see_through)
    sheet.paste(flat.resize((w, h), Image.NEAREST), ((k % n) * (w + 1) + 1, (k // n) * (h + 1) + 1))
sheet.save(out)
PY
