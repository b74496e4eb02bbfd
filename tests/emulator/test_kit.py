"""The graphics kit, its fonts and the pictures under real firmware."""

from emulator.board import BUILD, program

WHITE, ESCAPE_YELLOW, ACCENT = (255, 255, 255), (255, 241, 0), (242, 183, 0)


def test_the_kit_draws_text_pictures_and_shapes(machine):
    machine.programs = [program("kit_scene")]
    machine.start()
    machine.wait_log("kit scene: drawn")
    assert "a cut PNG is refused" in machine.log

    screen = machine.screenshot(BUILD / "kit_scene.png")

    def colors(*box):
        return set(screen.crop(box).getdata())

    assert {WHITE, ESCAPE_YELLOW} <= colors(40, 40, 480, 560), "text"
    assert len(colors(540, 40, 980, 120)) > 20, "the JPEG"
    assert WHITE in colors(540, 130, 572, 162), "the cursor, a PNG from the image set"
    assert ACCENT in colors(600, 505, 700, 525), "the curve"
