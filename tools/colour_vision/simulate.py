#!/usr/bin/env python3
"""Shows a screenshot as a player with a red-green colour vision deficiency sees it:
    python3 tools/colour_vision/simulate.py FRAME.png [...] [--out DIR]
writes FRAME-deuteranopia.png and FRAME-protanopia.png beside each frame (or into DIR).

The matrices are Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
Simulation of Color Vision Deficiency", IEEE TVCG 15(6), at severity 1.0; they act on linear RGB.
Standard library only: reads and writes 8-bit RGB and RGBA PNG files."""
import argparse
import pathlib
import struct
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    data = pathlib.Path(path).read_bytes()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, header = len(PNG_SIGNATURE), bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("%s: no IHDR chunk" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA without interlacing is read (depth %d, colour type %d)"
                         % (path, depth, colour))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(bytes(idat))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, row, previous, step)
        rows.append(row if step == 4 else with_alpha(row))
        previous = row
    return width, height, rows


def unfilter(kind, row, previous, step):
    for i in range(len(row)):
        left = row[i - step] if i >= step else 0
        up = previous[i]
        if kind == 1:
            row[i] = (row[i] + left) & 255
        elif kind == 2:
            row[i] = (row[i] + up) & 255
        elif kind == 3:
            row[i] = (row[i] + ((left + up) >> 1)) & 255
        elif kind == 4:
            corner = previous[i - step] if i >= step else 0
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        elif kind != 0:
            raise ValueError("unknown PNG filter %d" % kind)


def with_alpha(rgb):
    out = bytearray(len(rgb) // 3 * 4)
    out[0::4], out[1::4], out[2::4], out[3::4] = rgb[0::3], rgb[1::3], rgb[2::3], b"\xff" * (len(rgb) // 3)
    return out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    pathlib.Path(path).write_bytes(PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                                   chunk(b"IEND", b""))


def to_linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return round(v * 255.0)


LINEAR = [to_linear(float(i)) for i in range(256)]
SRGB_STEPS = 4096
SRGB = [to_srgb(i / (SRGB_STEPS - 1)) for i in range(SRGB_STEPS)]


def simulate(rows, matrix):
    (a, b, c), (d, e, f), (g, h, i) = matrix
    top = SRGB_STEPS - 1

    def encode(v):
        return SRGB[min(top, max(0, int(v * top + 0.5)))]
    out = []
    for row in rows:
        new = bytearray(row)
        for x in range(0, len(row), 4):
            r, gr, bl = LINEAR[row[x]], LINEAR[row[x + 1]], LINEAR[row[x + 2]]
            new[x] = encode(a * r + b * gr + c * bl)
            new[x + 1] = encode(d * r + e * gr + f * bl)
            new[x + 2] = encode(g * r + h * gr + i * bl)
        out.append(new)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("frames", nargs="+", type=pathlib.Path, help="PNG screenshots")
    parser.add_argument("--out", type=pathlib.Path, help="the folder to write into; default beside each frame")
    args = parser.parse_args()
    for frame in args.frames:
        width, height, rows = read_png(frame)
        folder = args.out or frame.parent
        folder.mkdir(parents=True, exist_ok=True)
        for name, matrix in MATRICES.items():
            target = folder / ("%s-%s.png" % (frame.stem, name))
            write_png(target, width, height, simulate(rows, matrix))
            print("wrote", target)


if __name__ == "__main__":
    main()
