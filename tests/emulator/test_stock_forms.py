"""The engine over forms that others wrote: those of the stock firmware's drivers."""

from emulator.board import program

# A hub with nothing else on it: the network drivers start, and no packet goes anywhere.
ADAPTER = ["-netdev", "hubport,id=net,hubid=0", "-device", "virtio-net-pci,netdev=net,romfile="]
NAME = "iqn.2026-01.test.setup:one"


def test_stock_forms_parse_and_keep_a_changed_value(machine):
    machine.use_empty_volume()
    machine.programs = [program("stock_forms")]
    machine.extra_arguments = ADAPTER
    machine.start().wait_log("stock: done")

    for line in (
        "opening: EFI_SUCCESS",
        "listed form set Secure Boot Configuration",
        "unlisted form set File Explorer",
        # This driver answers CHANGING with EFI_UNSUPPORTED, and greys DHCP out until it is configured.
        "edited Configured [1]",
        "edited Enable DHCP [1]",
        "found iSCSI Initiator Name []",
        "saving IP4_CONFIG2_IFR_NVDATA: EFI_SUCCESS",
        "saving ISCSI_CONFIG_IFR_NVDATA: EFI_SUCCESS",
    ):
        assert f"stock: {line}" in machine.log

    machine.reset()
    parsed, published = machine.wait_log(r"stock: (\d+) of (\d+) packages parsed").groups()
    assert int(parsed) == int(published) >= 13
    assert machine.wait_log(r"stock: found iSCSI Initiator Name \[(.*)\]")[1] == NAME
    machine.wait_log("stock: done")
