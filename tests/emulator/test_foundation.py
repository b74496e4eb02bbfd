"""The deliverables as drivers of the stock firmware."""

import pytest

import pack_volume
from emulator.board import BUILD, program, volume


def inspect(machine):
    """The handles of the post services, the form browser and the BGRT protocol, and one of the driver's strings."""
    machine.programs = [program("inspect")]
    machine.start()
    names = ("post services", "form browser", "BGRT invalidate")
    handles = [machine.wait_log(rf"inspect: {name} on(.*)\.")[1].split() for name in names]
    return *handles, machine.wait_log(r"inspect: string is (.*)\.")[1]


@pytest.mark.parametrize("hardware", ["real", "simulated"])
def test_driver_is_dispatched_and_publishes_itself(machine, deliverable, hardware):
    machine.volume = volume(deliverable, hardware)
    post_services, form_browsers, bgrt, string = inspect(machine)
    assert len(post_services) == 1
    assert post_services == form_browsers == bgrt
    assert string == "Enabled"
    machine.wait_log("board: starting the post flow")


def test_without_setup_data_the_entry_fails_and_leaves_nothing(machine, tmp_path):
    manifest = tmp_path / "bare.manifest"
    manifest.write_text("driver 7B2D41C8-5E96-4F03-B8A1-2C9D60E4F715 code SetupFront.efi")
    machine.volume = tmp_path / "bare.fv"
    machine.volume.write_bytes(pack_volume.pack(manifest, [BUILD]))

    post_services, form_browsers, bgrt, string = inspect(machine)
    assert "entry: EFI_NOT_FOUND" in machine.log
    assert (post_services, bgrt, string) == ([], [], "missing")
    assert len(form_browsers) == 1, "the stock firmware's own must stay"
    machine.wait_text("The system has halted.")
