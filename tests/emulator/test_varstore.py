"""The engine against the stock firmware's config routing and drivers."""

from emulator.board import program


def test_a_stock_drivers_setting_is_read_routed_back_and_kept(machine):
    machine.programs = [program("edit_stock_varstore")]
    machine.extra_arguments = ["-netdev", "hubport,id=hub,hubid=0", "-device", "virtio-net-pci,netdev=hub,romfile="]
    for kept in (False, True):
        machine.start()
        assert (machine.wait_log(r"varstore: address is '(.*)'")[1] == "192.0.2.7") == kept
        # One stock driver refuses its own varstore, which must not fail the save.
        assert machine.wait_log(r"varstore: saved with (\w+)\.")[1] == "EFI_SUCCESS"
        machine.stop()
