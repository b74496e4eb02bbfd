"""The virtual board in QEMU: what ./run, tools/remote.py and the emulator tests have in common."""
