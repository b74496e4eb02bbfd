"""The graphical framework on the stock firmware's display, keyboard and tablet."""

from emulator.board import BUILD, program

GROUND, CARD, YELLOW, CYAN = (0x3C, 0x40, 0x48), (0x20, 0x21, 0x24), (0xFF, 0xF1, 0x00), (0x08, 0xE0, 0xE0)
TEXTS, JPEG, TRACK, FREE_SPACE = (46, 46, 466, 306), (46, 406, 754, 480), (46, 496, 754, 546), (700, 90, 732, 122)


def colors(image, box):
    return set(image.crop(box).getdata())


def test_scene_is_drawn_animated_and_follows_the_pointer(machine):
    machine.programs = [program("gui_scene")]
    machine.start().wait_log("scene: ready")
    first = machine.screenshot()
    assert first.width >= 800 and first.height >= 600
    assert {YELLOW, CYAN} <= colors(first, TEXTS)
    assert len(colors(first, JPEG)) > 50
    assert first.getpixel((250, 30)) < GROUND, "a shadow"
    machine.wait_screen(lambda screen: screen.crop(TRACK).tobytes() != first.crop(TRACK).tobytes(), "the animation")

    machine.drag(680, 120, 680, 270)
    machine.wait_screen(lambda screen: colors(screen, FREE_SPACE) == {GROUND}, "the card to move")
    machine.move(*FREE_SPACE[:2])
    screen = machine.wait_screen(lambda screen: colors(screen, FREE_SPACE) != {GROUND}, "the cursor")
    screen.save(BUILD / "gui_scene.png")
    assert (screen.getpixel((600, 50)), screen.getpixel((600, 200))) == (GROUND, CARD)

    machine.press("esc")
    machine.wait_log("program 0 ended: EFI_SUCCESS")
