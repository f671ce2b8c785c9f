#!/usr/bin/env bash
# Peak memory of korvane-cli on files that claim far more than the picture they show: the
# hostile fixtures, and large pictures drawn here (an 8000 x 8000 PNG interlaced and plain,
# long plain FLCs, an FLC of one tall picture). Each line: the command, its exit status and
# its maximum resident set size from /usr/bin/time -v.
#
#   bench/image/hostile-memory.sh [CLI]   (default: build/cli/korvane-cli)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:-$root/build/cli/korvane-cli}
fixtures=$root/tests/fixtures/hostile
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys, zlib
work = sys.argv[1]
def chunk(t, data):
    return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
sig = b'\x89PNG\r\n\x1a\n'
w = h = 8000
passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
for name, interlaced in (('interlaced-8000.png', 1), ('plain-8000.png', 0)):
    z = zlib.compressobj(9)
    data = b''
    for xs, ys, dx, dy in (passes if interlaced else [(0, 0, 1, 1)]):
        cols, rows = (w - xs + dx - 1) // dx, (h - ys + dy - 1) // dy
        row = b'\0' + b'\x40' * (cols * 3)
        for _ in range(rows):
            data += z.compress(row)
    data += z.flush()
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, interlaced)
    open(f'{work}/{name}', 'wb').write(sig + chunk(b'IHDR', ihdr) + chunk(b'IDAT', data) + chunk(b'IEND', b''))

def flic(name, frames, width, height):
    frame = struct.pack('<IHHHHHH', 22, 0xF1FA, 1, 0, 0, 0, 0) + struct.pack('<IH', 6, 13)  # one BLACK chunk
    header = bytearray(128)
    struct.pack_into('<IHHHHHHI', header, 0, 128 + len(frame) * frames, 0xAF12, frames, width, height, 8, 3, 100)
    struct.pack_into('<II', header, 80, 128, 128 + len(frame))
    open(f'{work}/{name}', 'wb').write(bytes(header) + frame * frames)
flic('9000-of-320x200.flc', 9000, 320, 200)
flic('1748-of-640x480.flc', 1748, 640, 480)
flic('one-of-4096x36864.flc', 1, 4096, 36864)
PY

run() {
    local status peak
    peak=$( { /usr/bin/time -v "$cli" -q "$@" >/dev/null 2>"$work/err"; } 2>&1; grep "Maximum resident" "$work/err" | awk '{print $NF}')
    status=$(grep -c "Exit status: 0" "$work/err" || true)
    printf '%-70s %s %8s KiB\n' "$*" "$([[ $status == 1 ]] && echo ok || echo refused)" "$peak"
}
run info "$fixtures/png-scal-chunk-of-1-gib.png"
run info "$fixtures/png-pcal-chunk-of-2-gib.png"
run convert "$work/interlaced-8000.png" "$work/out.bmp"
run convert "$work/plain-8000.png" "$work/out.bmp"
run info "$work/interlaced-8000.png"
run unflc "$fixtures/flc-1747-black-frames-of-640x480.flc" -o "$work/out.bmp"
run info "$fixtures/flc-1747-black-frames-of-640x480.flc"
run info "$work/9000-of-320x200.flc"
run convert --frame 0 "$work/9000-of-320x200.flc" "$work/out.bmp"
run info "$work/1748-of-640x480.flc"
run convert --frame 1747 "$work/1748-of-640x480.flc" "$work/out.bmp"
run info "$work/one-of-4096x36864.flc"
run convert "$fixtures/flc-black-frames-over-cap.flc" "$work/out.pcx"
