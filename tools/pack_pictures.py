#!/usr/bin/python3
"""Renders the SVGs that assets/pictures/<area>/pictures.txt list. assets/pictures/README.md explains the format."""

import argparse
import bisect
import hashlib
import heapq
import io
import re
import struct
import subprocess
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path
from tempfile import NamedTemporaryFile

from build_cache import cached
from build_error import BuildError, run_tool, write_if_changed
from PIL import Image

LINE = re.compile(r"(?P<key>\S+)\s+(?P<name>[A-Z][A-Z0-9_]*)\s+(?P<file>\S+\.svg)(?P<options>(\s+\S+)*)")
GUID = re.compile(r"[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")
OPTIONS = {
    "size": r"[1-9]\d*x[1-9]\d*",
    "color": r"#[0-9A-Fa-f]{6}",
    "format": r"png|bmp|jpeg",
    "frames": r"[1-9]\d*",
    "turn": r"-?\d+",
}
SAVE_OPTIONS = {"bmp": {}, "jpeg": {"quality": 95, "subsampling": 0}}
# Frames that are made by turning are rendered this much larger first, to stay sharp.
TURN_OVERSAMPLING = 4
MAX_ID = 0xFFFF
# Must agree with board/image_resources.cpp.
PACK_SIGNATURE, PACK_HEADER, PACK_ENTRY = b"PICS", struct.Struct("<4sI"), struct.Struct("<III")
TOOL_SOURCE = Path(__file__).read_bytes()


@dataclass
class Picture:
    place: str
    area: str
    key: int | str  # The first id, or a file GUID.
    name: str
    svg: Path
    options: dict
    encoded: list = field(default_factory=list)

    @property
    def frames(self):
        return int(self.options.get("frames", 1))

    @property
    def keys(self):
        return [self.key] if isinstance(self.key, str) else list(range(self.key, self.key + self.frames))


def parse_key(text, place):
    if GUID.fullmatch(text.upper()):
        return text.upper()
    if re.fullmatch(r"[1-9]\d*|0x[0-9A-Fa-f]+", text) and 0 < int(text, 0) <= MAX_ID:
        return int(text, 0)
    raise BuildError(place, f"'{text}' is neither an id from 1 to {MAX_ID} nor a GUID")


def parse_line(line, manifest, place):
    if not (match := LINE.fullmatch(line)):
        raise BuildError(place, "expected an id or GUID, a NAME, an SVG file and options")
    options = dict(word.partition("=")[::2] for word in match["options"].split())
    for option, value in options.items():
        if option not in OPTIONS or not re.fullmatch(OPTIONS[option], value):
            raise BuildError(place, f"bad option {option}={value}")
    svg = manifest.parent / match["file"]
    if not svg.is_file():
        raise BuildError(place, f"there is no {svg}")
    picture = Picture(place, manifest.parent.name, parse_key(match["key"], place), match["name"], svg, options)
    if len(picture.keys) != picture.frames:
        raise BuildError(place, "only pictures with an id can have frames")
    return picture


def read_manifests(manifests):
    pictures, taken = [], {}
    for manifest in manifests:
        for number, line in enumerate(manifest.read_text().splitlines(), 1):
            if line := re.sub(r"(^|\s)#.*", "", line).strip():
                pictures.append(parse_line(line, manifest, f"{manifest}:{number}"))
    for picture in pictures:
        for key in [picture.name, *picture.keys]:
            if taken.setdefault(key, picture) is not picture:
                raise BuildError(picture.place, f"{key} is already used at {taken[key].place}")
    return pictures


def rasterize(picture, columns=1, zoom=1):
    """`columns` is the number of frames that lie side by side in the SVG."""
    if size := picture.options.get("size"):
        width, height = map(int, size.split("x"))
        scale = [f"--width={width * columns * zoom}", f"--height={height * zoom}"]
    else:
        scale = [f"--zoom={zoom}"]
    with NamedTemporaryFile("w", suffix=".css") as style:
        if color := picture.options.get("color"):
            print(f":root {{ color: {color} !important }}", file=style, flush=True)
        result = subprocess.run(["rsvg-convert", *scale, "--stylesheet", style.name, picture.svg], capture_output=True)
    if result.returncode != 0:
        raise BuildError(picture.place, result.stderr.decode().strip())
    return Image.open(io.BytesIO(result.stdout)).convert("RGBA")


def render_frame(picture, frame):
    if "turn" in picture.options:
        degrees = int(picture.options["turn"]) * frame / picture.frames
        large = rasterize(picture, zoom=TURN_OVERSAMPLING)
        return large.rotate(-degrees, Image.BICUBIC).reduce(TURN_OVERSAMPLING)
    strip = rasterize(picture, columns=picture.frames)
    width = strip.width // picture.frames
    return strip.crop((frame * width, 0, (frame + 1) * width, strip.height))


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


# Deflate as setup inflates it fastest. zlib's own encoder copies a run of one colour from the pixel just before, and a
# transparent run from the byte just before, and inflating such a copy waits on each byte that it has just written: the
# Advanced Mode's header came out at a sixth, and its icons at a quarter, of the speed of copies that read only what
# was written well before. Here a copy reaches back at least NEAREST_OVERLAP bytes, or at least as far as it is long;
# it is found among the rows above, distances that double, and the places where its first bytes were seen before. One
# block with codes of its own follows.
MAX_MATCH, MIN_MATCH, WINDOW = 258, 3, 32768
LENGTH_BASES = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195,
                227, 258]
DISTANCE_BASES = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073,
                  4097, 6145, 8193, 12289, 16385, 24577]
LENGTH_EXTRAS = [0] * 8 + [bits for bits in range(1, 6) for _ in range(4)] + [0]
DISTANCE_EXTRAS = [0] * 4 + [bits for bits in range(1, 14) for _ in range(2)]
CODE_LENGTH_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15]
END_OF_BLOCK, FIRST_LENGTH_CODE = 256, 257
LITERAL_LENGTH_SYMBOLS, DISTANCE_SYMBOLS, CODE_LENGTH_SYMBOLS = 286, 30, 19
LONGEST_CODE, LONGEST_CODE_LENGTH_CODE, FEWEST_CODE_LENGTH_CODES = 15, 7, 4
LAST_BLOCK_WITH_OWN_CODES = 0b101
ZLIB_HEADER = b"\x78\x01"  # deflate with a 32 KiB window, no dictionary
RECENT_PLACES = 16
NEAREST_OVERLAP = 64


def code_of(bases, extras, value):
    """The index of the code for a length or distance, the value of its extra bits and their number."""
    index = bisect.bisect_right(bases, value) - 1
    return index, value - bases[index], extras[index]


def common_length(data, at, back, limit):
    """How many bytes from `at` equal those from `at - back`, up to `limit`: all of them, as in a run, or found by
    halving."""
    limit = min(limit, len(data) - at)
    if data[at : at + limit] == data[at - back : at - back + limit]:
        return limit
    low, high = 0, limit - 1
    while low < high:
        middle = (low + high + 1) // 2
        if data[at : at + middle] == data[at - back : at - back + middle]:
            low = middle
        else:
            high = middle - 1
    return low


def far_matches(data, stride):
    """Yields literals (ints) and copies (length, distance), the longest at each place, greedily."""
    recent, at = {}, 0
    doubling = [4 << shift for shift in range(WINDOW.bit_length()) if 4 << shift <= WINDOW]
    while at < len(data):
        start = data[at : at + MIN_MATCH]
        best = (0, 0)
        for back in sorted({stride, 2 * stride, *doubling, *(at - place for place in recent.get(start, ()))}):
            if back > at or back > WINDOW or data[at - back : at - back + MIN_MATCH] != start:
                continue
            length = common_length(data, at, back, MAX_MATCH if back >= NEAREST_OVERLAP else min(MAX_MATCH, back))
            if length > best[0]:
                best = (length, back)
            if length == MAX_MATCH:
                break
        step = best[0] if best[0] >= MIN_MATCH else 1
        for place in range(at, at + step):
            seen = recent.setdefault(data[place : place + MIN_MATCH], [])
            seen.append(place)
            if len(seen) > RECENT_PLACES:
                del seen[0]
        yield best if step > 1 else data[at]
        at += step


def huffman_lengths(counts, longest):
    """Code lengths no longer than `longest` for symbols with these counts; halving the counts until they fit."""
    while True:
        heap = [(count, index, [index]) for index, count in enumerate(counts) if count]
        lengths = [0] * len(counts)
        if len(heap) == 1:
            lengths[heap[0][1]] = 1
            return lengths
        heapq.heapify(heap)
        while len(heap) > 1:
            first, second = heapq.heappop(heap), heapq.heappop(heap)
            for symbol in first[2] + second[2]:
                lengths[symbol] += 1
            heapq.heappush(heap, (first[0] + second[0], min(first[1], second[1]), first[2] + second[2]))
        if max(lengths) <= longest:
            return lengths
        counts = [(count + 1) // 2 if count else 0 for count in counts]


def canonical_codes(lengths):
    codes, code = [0] * len(lengths), 0
    for length in range(1, max(lengths) + 1):
        for symbol, symbol_length in enumerate(lengths):
            if symbol_length == length:
                codes[symbol] = code
                code += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.bytes, self.value, self.count = bytearray(), 0, 0

    def bits(self, value, count):
        self.value |= value << self.count
        self.count += count
        while self.count >= 8:
            self.bytes.append(self.value & 0xFF)
            self.value >>= 8
            self.count -= 8

    def code(self, codes, lengths, symbol):
        self.bits(int(f"{codes[symbol]:0{lengths[symbol]}b}"[::-1], 2), lengths[symbol])

    def finish(self):
        if self.count:
            self.bytes.append(self.value)
        return bytes(self.bytes)


def run_length_coded(lengths):
    """The code lengths as code-length symbols with their extra bits: 16 repeats the last, 17 and 18 give zeroes."""
    symbols, at = [], 0
    while at < len(lengths):
        run = 1
        while at + run < len(lengths) and lengths[at + run] == lengths[at]:
            run += 1
        if lengths[at] == 0 and run >= 3:
            run = min(run, 138)
            symbols.append((17, run - 3, 3) if run <= 10 else (18, run - 11, 7))
        elif lengths[at] != 0 and run >= 4:
            run = min(run, 7)
            symbols += [(lengths[at], 0, 0), (16, run - 4, 2)]
        else:
            run = 1
            symbols.append((lengths[at], 0, 0))
        at += run
    return symbols


def symbol_counts(tokens):
    """How often each literal/length symbol and each distance symbol is sent, the end of the block included."""
    literal_counts, distance_counts = [0] * LITERAL_LENGTH_SYMBOLS, [0] * DISTANCE_SYMBOLS
    for token in tokens:
        if isinstance(token, int):
            literal_counts[token] += 1
        else:
            literal_counts[FIRST_LENGTH_CODE + code_of(LENGTH_BASES, LENGTH_EXTRAS, token[0])[0]] += 1
            distance_counts[code_of(DISTANCE_BASES, DISTANCE_EXTRAS, token[1])[0]] += 1
    literal_counts[END_OF_BLOCK] += 1
    # A block with no copy still describes one distance code.
    if not any(distance_counts):
        distance_counts[0] = 1
    return literal_counts, distance_counts


def write_code_lengths(out, literal_lengths, distance_lengths):
    """The block's header after its first three bits: how many codes of each kind, and their lengths, run-length
    coded under a code of their own."""
    literals = max(i for i, length in enumerate(literal_lengths) if length) + 1
    distances = max(i for i, length in enumerate(distance_lengths) if length) + 1
    header = run_length_coded(literal_lengths[:literals] + distance_lengths[:distances])
    header_counts = [0] * CODE_LENGTH_SYMBOLS
    for symbol, _, _ in header:
        header_counts[symbol] += 1
    # A code of one symbol must still be complete for this kind of code.
    if sum(1 for count in header_counts if count) == 1:
        header_counts[header_counts.index(0)] = 1
    header_lengths = huffman_lengths(header_counts, LONGEST_CODE_LENGTH_CODE)
    header_codes = canonical_codes(header_lengths)
    sent = max(max(i for i, symbol in enumerate(CODE_LENGTH_ORDER) if header_lengths[symbol]) + 1,
               FEWEST_CODE_LENGTH_CODES)

    out.bits(literals - FIRST_LENGTH_CODE, 5)
    out.bits(distances - 1, 5)
    out.bits(sent - FEWEST_CODE_LENGTH_CODES, 4)
    for symbol in CODE_LENGTH_ORDER[:sent]:
        out.bits(header_lengths[symbol], 3)
    for symbol, extra, count in header:
        out.code(header_codes, header_lengths, symbol)
        out.bits(extra, count)


def write_tokens(out, tokens, literal_lengths, distance_lengths):
    literal_codes, distance_codes = canonical_codes(literal_lengths), canonical_codes(distance_lengths)
    for token in tokens:
        if isinstance(token, int):
            out.code(literal_codes, literal_lengths, token)
            continue
        for bases, extras, codes, lengths, value, first in (
            (LENGTH_BASES, LENGTH_EXTRAS, literal_codes, literal_lengths, token[0], FIRST_LENGTH_CODE),
            (DISTANCE_BASES, DISTANCE_EXTRAS, distance_codes, distance_lengths, token[1], 0),
        ):
            index, extra, count = code_of(bases, extras, value)
            out.code(codes, lengths, first + index)
            out.bits(extra, count)
    out.code(literal_codes, literal_lengths, END_OF_BLOCK)


def far_deflate(data, stride):
    """A zlib stream of `data`, whose rows are `stride` bytes long."""
    tokens = list(far_matches(data, stride))
    literal_counts, distance_counts = symbol_counts(tokens)
    literal_lengths = huffman_lengths(literal_counts, LONGEST_CODE)
    distance_lengths = huffman_lengths(distance_counts, LONGEST_CODE)
    out = BitWriter()
    out.bits(LAST_BLOCK_WITH_OWN_CODES, 3)
    write_code_lengths(out, literal_lengths, distance_lengths)
    write_tokens(out, tokens, literal_lengths, distance_lengths)
    stream = ZLIB_HEADER + out.finish() + struct.pack(">I", zlib.adler32(data))
    # The pixels must be the very ones that were rendered.
    if zlib.decompress(stream) != data:
        raise AssertionError("the deflated rows do not inflate to the picture")
    return stream


def encode_png(image):
    """Rows of red, green, blue and alpha without a filter, which setup unpacks fastest: drawn pictures are runs of one
    colour and rows that repeat, which deflate finds as long copies, and nothing is left to undo or fill in. Setup
    inflates such a picture in one go, straight into its bitmap."""
    pixels = image.convert("RGBA").tobytes()
    stride = image.width * 4
    rows = b"".join(b"\0" + pixels[at : at + stride] for at in range(0, len(pixels), stride))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    signature = b"\x89PNG\r\n\x1a\n"
    data = png_chunk(b"IDAT", far_deflate(rows, stride + 1))
    return signature + png_chunk(b"IHDR", header) + data + png_chunk(b"IEND", b"")


def encode_frame(picture, frame):
    image, kind = render_frame(picture, frame), picture.options.get("format", "png")
    if kind == "png":
        return encode_png(image)
    image = Image.alpha_composite(Image.new("RGBA", image.size, "black"), image).convert("RGB")
    output = io.BytesIO()
    image.save(output, kind, **SAVE_OPTIONS[kind])
    return output.getvalue()


def render(picture):
    inputs = (TOOL_SOURCE, picture.svg.read_bytes(), picture.options)
    for frame in range(picture.frames):
        picture.encoded.append(cached("pictures", (inputs, frame), lambda: encode_frame(picture, frame)))


def make_header(area, pictures):
    lines = [f"// Made from assets/pictures/{area}/pictures.txt.", "#pragma once", ""]
    lines += ['#include "platform/uefi/base.h"', ""]
    for picture in (picture for picture in pictures if picture.area == area):
        if isinstance(picture.key, str):
            lines.append(f'inline constexpr EFI_GUID PICTURE_{picture.name} = Guid("{picture.key}");')
        else:
            lines.append(f"inline constexpr uint16_t PICTURE_{picture.name} = {picture.key};")
        if picture.frames > 1:
            lines.append(f"inline constexpr int PICTURE_{picture.name}_FRAMES = {picture.frames};")
    return "\n".join(lines) + "\n"


def make_pack(images):
    """`images` is {id: bytes}. Identical pictures are stored once."""
    start = PACK_HEADER.size + PACK_ENTRY.size * len(images)
    table, body, offsets = bytearray(), bytearray(), {}
    for image_id, data in sorted(images.items()):
        if data not in offsets:
            offsets[data] = start + len(body)
            body += data
        table += PACK_ENTRY.pack(image_id, offsets[data], len(data))
    return PACK_HEADER.pack(PACK_SIGNATURE, len(images)) + table + body


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path, help="the folder of the areas")
    parser.add_argument("output", type=Path, help="gets <area>.h, gui.pack, files.manifest and files/")
    args = parser.parse_args()

    manifests = sorted(args.source.glob("*/pictures.txt"))
    pictures = read_manifests(manifests)
    with ThreadPoolExecutor() as pool:
        list(pool.map(render, pictures))

    for manifest in manifests:
        write_if_changed(args.output / f"{manifest.parent.name}.h", make_header(manifest.parent.name, pictures))
    images, files = {}, []
    for picture in pictures:
        if isinstance(picture.key, int):
            images.update(zip(picture.keys, picture.encoded))
            continue
        path = f"files/{picture.name.lower()}.{picture.options.get('format', 'png')}"
        write_if_changed(args.output / path, picture.encoded[0])
        # The digest makes the list change, and so the volume be packed again, when only a picture has.
        files.append(f"file {picture.key} raw pictures/{path}  # {hashlib.sha256(picture.encoded[0]).hexdigest()}\n")
    write_if_changed(args.output / "gui.pack", make_pack(images))
    write_if_changed(args.output / "files.manifest", "".join(files))


if __name__ == "__main__":
    run_tool(main)
