#!/usr/bin/python3
"""Renders the SVGs that assets/pictures/<area>/pictures.txt list. assets/pictures/README.md explains the format."""

import argparse
import hashlib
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


def encode_png(image):
    """Rows of red, green, blue and alpha without a filter, which setup unpacks fastest: drawn pictures are runs of one
    colour and rows that repeat, which deflate finds as long matches, and nothing is left to undo or fill in."""
    pixels = image.convert("RGBA").tobytes()
    stride = image.width * 4
    rows = b"".join(b"\0" + pixels[at : at + stride] for at in range(0, len(pixels), stride))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    signature = b"\x89PNG\r\n\x1a\n"
    return signature + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b"")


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
