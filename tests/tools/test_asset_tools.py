"""The picture packer and the font cutter."""

import io
import zlib

import pytest
from fontTools.ttLib import TTFont
from PIL import Image

import build_cache
import make_fonts
import pack_pictures
from build_error import BuildError

# Its left half is in the current colour, its right half blue.
HALVES = """<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 2 2" preserveAspectRatio="none"
  color="red"><path d="M0 0h1v2H0z" fill="currentColor"/><path d="M1 0h1v2H1z" fill="blue"/></svg>"""
RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
GUID = "11111111-2222-3333-4444-555555555555"


@pytest.fixture(autouse=True)
def private_cache(tmp_path, monkeypatch):
    monkeypatch.setattr(build_cache, "CACHE", tmp_path / "cache")


def render(folder, lines, svg=HALVES):
    (folder / "a.svg").write_text(svg)
    (folder / "pictures.txt").write_text(lines)
    pictures = pack_pictures.read_manifests([folder / "pictures.txt"])
    for picture in pictures:
        pack_pictures.render(picture)
    return [Image.open(io.BytesIO(data)) for picture in pictures for data in picture.encoded]


@pytest.mark.parametrize(
    "line, kind, size, lower_lefts",
    [
        ("7 A a.svg  # A comment.", "PNG", (16, 16), [RED]),
        ("7 A a.svg size=40x20 color=#00FF00", "PNG", (40, 20), [GREEN]),
        ("7 A a.svg frames=2", "PNG", (8, 16), [RED, BLUE]),
        ("7 A a.svg frames=2 size=12x12", "PNG", (12, 12), [RED, BLUE]),
        ("7 A a.svg frames=4 turn=360", "PNG", (16, 16), [RED, BLUE, BLUE, RED]),
        (f"{GUID} A a.svg format=bmp", "BMP", (16, 16), [RED]),
    ],
)
def test_options_shape_the_picture(tmp_path, line, kind, size, lower_lefts):
    frames = render(tmp_path, line)
    assert {(frame.format, frame.size) for frame in frames} == {(kind, size)}
    assert [frame.getpixel((1, size[1] - 2))[:3] for frame in frames] == lower_lefts


# A band over a gradient, on which a filter would pay; translucent where the gradient is.
BANDED = """<svg xmlns="http://www.w3.org/2000/svg" width="24" height="8"><linearGradient id="g"><stop offset="0"
  stop-color="#102030"/><stop offset="1" stop-color="#E5383B"/></linearGradient><rect width="24" height="8" fill="url(#g)"
  fill-opacity="OPACITY"/><rect y="2" width="24" height="3" fill="white"/></svg>"""


@pytest.mark.parametrize("opacity", ["0.5", "1"])
def test_a_png_holds_the_rendered_pixels_in_rows_without_a_filter(tmp_path, opacity):
    svg = BANDED.replace("OPACITY", opacity)
    (picture,) = pack_pictures.read_manifests([_manifest(tmp_path, "7 A a.svg", svg)])
    pack_pictures.render(picture)
    data = picture.encoded[0]
    image = Image.open(io.BytesIO(data))
    assert image.mode == "RGBA"
    assert image.convert("RGBA").tobytes() == pack_pictures.render_frame(picture, 0).tobytes()
    rows = zlib.decompress(data[data.index(b"IDAT") + 4 : data.index(b"IEND") - 8])
    stride = 1 + image.width * 4
    assert {rows[at] for at in range(0, len(rows), stride)} == {0}


@pytest.mark.parametrize(
    "data, stride",
    [
        (b"\0" + bytes(4 * 300), 1 + 4 * 300),  # one transparent row
        ((b"\0" + b"\x10\x20\x30\xff" * 70) * 90, 1 + 4 * 70),  # one colour over many rows, past the window
        (bytes(range(256)) * 3 + bytes((x * 37 + x * x) % 251 for x in range(5000)), 97),  # little to copy
        (b"".join(bytes([period]) * 3 + bytes(range(period)) * 9 for period in range(1, 90)), 33),  # short periods
    ],
)
def test_deflated_rows_inflate_to_the_pixels_and_copy_only_what_was_written_well_before(data, stride):
    assert zlib.decompress(pack_pictures.far_deflate(data, stride)) == data
    copies = [token for token in pack_pictures.far_matches(data, stride) if isinstance(token, tuple)]
    assert copies
    assert all(distance >= pack_pictures.NEAREST_OVERLAP or length <= distance for length, distance in copies)


def test_codes_stay_within_their_longest_length_and_are_complete():
    fibonacci = [1, 1]
    while len(fibonacci) < 30:
        fibonacci.append(fibonacci[-1] + fibonacci[-2])
    for longest in (7, 15):
        lengths = pack_pictures.huffman_lengths(fibonacci + [0, 5], longest)
        assert max(lengths) == longest and lengths[-2] == 0
        assert sum(2.0 ** -length for length in lengths if length) == 1


def test_a_run_of_one_colour_takes_few_copies():
    row = b"\0" + b"\x10\x20\x30\xff" * 1024
    tokens = list(pack_pictures.far_matches(row, len(row)))
    assert len(tokens) < 4 + 4 * 1024 // 258 + 8


def _manifest(folder, lines, svg):
    (folder / "a.svg").write_text(svg)
    (folder / "pictures.txt").write_text(lines)
    return folder / "pictures.txt"


def test_an_edited_drawing_is_not_served_from_the_cache(tmp_path):
    render(tmp_path, "7 A a.svg")
    assert render(tmp_path, "7 A a.svg", HALVES.replace("red", "lime"))[0].getpixel((1, 1))[:3] == GREEN


@pytest.mark.parametrize(
    "lines, reason",
    [
        ("7 A a.svg frames=3\n9 B a.svg", ":2: error: 9 is already used"),
        ("7 A a.svg\n8 A a.svg", "A is already used"),
        ("0 A a.svg", "neither an id"),
        ("7 A b.svg", "there is no"),
        ("7 A a.svg size=big", "bad option"),
        (f"{GUID} A a.svg frames=2", "only pictures with an id"),
    ],
)
def test_mistakes_are_reported(tmp_path, lines, reason):
    with pytest.raises(BuildError, match=reason):
        render(tmp_path, lines)


def test_a_translation_brings_its_characters_in_its_own_forms(tmp_path):
    def outline(language):
        (tmp_path / f"{language}.po").write_text('msgstr "直설ș"', encoding="utf-8")
        make_fonts.write_files(tmp_path, [tmp_path / f"{language}.po"])
        font = TTFont(tmp_path / "han.ttf")
        return list(font["glyf"][font.getBestCmap()[ord("直")]].coordinates)

    assert outline("ja-JP") != outline("zh-CN")
    assert ord("설") in TTFont(tmp_path / "hangul.ttf").getBestCmap()
    assert ord("ș") in TTFont(tmp_path / "european.ttf").getBestCmap()
