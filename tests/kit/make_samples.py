#!/usr/bin/python3
"""Writes pictures with Pillow, and what Pillow reads back from them, as the rows of tests/kit/sample_pictures.h."""

import io
import struct
import sys
import zlib
from pathlib import Path

from PIL import Image

# Neither side is a multiple of anything that the formats pad to.
WIDTH, HEIGHT = 37, 21


def scene():
    image = Image.new("RGBA", (WIDTH, HEIGHT))
    pixels = [(40 + 5 * x, 230 - 9 * y, 60 + 2 * x + 4 * y, 255 - 7 * x) for y in range(HEIGHT) for x in range(WIDTH)]
    image.putdata(pixels)
    return image


def checkers():
    """Sharp grey detail, which needs all of a JPEG block's coefficients."""
    image = Image.new("L", (WIDTH, HEIGHT))
    image.putdata([(x * x * 37 + y * y * 91 + x * y * 53) % 256 for y in range(HEIGHT) for x in range(WIDTH)])
    return image.convert("RGB")


def encode(image, kind, **options):
    output = io.BytesIO()
    image.save(output, kind, **options)
    return output.getvalue()


def four_bit_bmp(image):
    """Pillow reads these but does not write them."""
    indexed = image.quantize(16)
    palette = b"".join(bytes(indexed.getpalette()[3 * i : 3 * i + 3][::-1]) + b"\0" for i in range(16))
    rows = indexed.tobytes("raw", "P;4", (WIDTH * 4 + 31) // 32 * 4, -1)
    start = 54 + len(palette)
    return struct.pack("<2sI4xIIIIHH24x", b"BM", start + len(rows), start, 40, WIDTH, HEIGHT, 1, 4) + palette + rows


def with_restarts(image):
    """One row of five units, twice over with a restart between: Pillow has no option for them."""
    jpeg = encode(image.crop((0, 0, WIDTH, 8)), "jpeg", quality=95, subsampling=0)
    frame, scan = jpeg.index(b"\xff\xc0"), jpeg.index(b"\xff\xda")
    headers = jpeg[: frame + 5] + struct.pack(">H", 16) + jpeg[frame + 7 : scan] + b"\xff\xdd\0\4\0\5"
    return headers + jpeg[scan:-2] + b"\xff\xd0" + jpeg[scan + 14 :]


def samples():
    rgba, rgb = scene(), scene().convert("RGB")
    yield "1.bmp", encode(rgb.convert("1"), "bmp")
    yield "4.bmp", four_bit_bmp(rgb)
    yield "8.bmp", encode(rgb.quantize(200), "bmp")
    yield "24.bmp", encode(rgb, "bmp")
    yield "32.bmp", encode(rgba, "bmp")
    yield "444.jpg", encode(rgb, "jpeg", quality=95, subsampling=0)
    yield "420.jpg", encode(rgb, "jpeg", quality=95, subsampling=2, optimize=True)
    yield "detail.jpg", encode(checkers(), "jpeg", quality=98, subsampling=2)
    yield "restarts.jpg", with_restarts(rgb)
    yield "422.jpg", encode(rgb, "jpeg", subsampling=1)
    yield "progressive.jpg", encode(rgb, "jpeg", progressive=True)
    yield "grey.jpg", encode(rgb.convert("L"), "jpeg")
    yield "rgb.png", encode(rgb, "png")
    yield "rgba.png", encode(rgba, "png")
    yield "grey_alpha.png", encode(rgba.convert("LA"), "png")
    yield "palette.png", encode(rgb.quantize(16), "png", transparency=3)
    yield "1.png", encode(rgb.convert("1"), "png")
    yield "grey.png", encode(rgb.convert("L"), "png")
    yield "palette8.png", encode(rgb.quantize(200), "png")
    yield "palette2.png", encode(rgb.quantize(4), "png", bits=2)
    yield "raw.png", unfiltered_png(rgba)
    yield "raw_opaque.png", unfiltered_png(rgb.convert("RGBA"))
    yield "raw_split.png", unfiltered_png(rgba, chunk=100)
    yield "raw_one_sub.png", unfiltered_png(rgba, filtered_row=7)
    yield "raw_short.png", unfiltered_png(rgba, rows_short=1), rgba
    yield "interlaced.png", interlaced_png(rgba)
    grey = rgb.convert("L")
    yield "grey16.png", encode(sixteen_bit(grey), "png"), grey


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def unfiltered_png(image, filtered_row=None, chunk=None, rows_short=0):
    """Red, green, blue and alpha rows without a filter, as the build stores its pictures, which Pillow has no option
    for. The row `filtered_row` takes the filter that subtracts the pixel on the left instead; `chunk` splits the data
    into IDAT chunks of that many bytes; the stream may hold fewer rows than the header gives."""
    stride = image.width * 4
    pixels, rows = image.tobytes(), b""
    for at in range(0, len(pixels) - rows_short * stride, stride):
        row = pixels[at : at + stride]
        if at == (filtered_row or -1) * stride:
            rows += b"\1" + bytes((row[i] - (row[i - 4] if i >= 4 else 0)) % 256 for i in range(stride))
        else:
            rows += b"\0" + row
    data = zlib.compress(rows, 9)
    chunk = chunk or len(data)
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    idats = b"".join(png_chunk(b"IDAT", data[at : at + chunk]) for at in range(0, len(data), chunk))
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + idats + png_chunk(b"IEND", b"")


# Where each of the seven passes starts and how far it steps: x, y, step in x, step in y.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def interlaced_png(image):
    """The seven passes of an interlaced PNG, unfiltered, which Pillow does not write."""
    pixels = image.tobytes()
    rows = b""
    for left, top, across, down in ADAM7:
        for y in range(top, image.height, down):
            row = b"".join(pixels[(y * image.width + x) * 4 :][:4] for x in range(left, image.width, across))
            rows += b"\0" + row if row else b""
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 1)
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", header)
        + png_chunk(b"IDAT", zlib.compress(rows, 9))
        + png_chunk(b"IEND", b"")
    )


def sixteen_bit(grey):
    """Each level twice over, so that the high byte is the level; Pillow reads these back clipped, not scaled."""
    image = Image.new("I;16", grey.size)
    image.putdata([level * 257 for level in grey.getdata()])
    return image


def row(name, data, expected=None):
    image = (expected or Image.open(io.BytesIO(data))).convert("RGBA")
    colors = ",".join(f"0x{a:02X}{r:02X}{g:02X}{b:02X}" for r, g, b, a in image.getdata())
    return f'{{"{name}", {{{",".join(map(str, data))}}}, {image.width}, {image.height}, {{{colors}}}}},\n'


if __name__ == "__main__":
    Path(sys.argv[1]).write_text("".join(row(*sample) for sample in samples()))
