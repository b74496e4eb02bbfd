"""The engine over the forms of option ROMs that nobody here wrote: those of Debian's iPXE."""

import pack_volume
from emulator.board import program

# iPXE publishes a form for each adapter. On e1000 it refuses every value; on rtl8139 it refuses an MTU but holds it
# all the same, until the next start.
TWO_ADAPTERS = ["-netdev", "hubport,id=a,hubid=0", "-device", "e1000,netdev=a",
                "-netdev", "hubport,id=b,hubid=0", "-device", "rtl8139,netdev=b"]
NAME = "iqn.2026-01.test.setup:peers"


def test_refused_settings_are_reported_and_keep_no_other_from_being_saved(machine, tmp_path):
    machine.volume = tmp_path / "empty.fv"
    machine.volume.write_bytes(pack_volume.encode_volume([]))
    machine.programs = [program("peer_forms")]
    machine.extra_arguments = TWO_ADAPTERS
    machine.start().wait_log("peers: done")
    assert "peers: refused mtu: EFI_UNSUPPORTED" in machine.log
    assert "peers: refused mtu: EFI_PROTOCOL_ERROR" in machine.log
    assert machine.log.count("peers: refused") == 2

    machine.reset()
    assert machine.wait_log(r"peers: found iSCSI Initiator Name \[(.*)\]")[1] == NAME
    machine.wait_log("peers: done")
