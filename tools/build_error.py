"""How the build tools report a mistake in their input."""

import sys


class BuildError(Exception):
    """`place` is "file:line"."""

    def __init__(self, place, reason):
        super().__init__(f"{place}: error: {reason}")


def run_tool(main):
    try:
        main()
    except BuildError as error:
        sys.exit(str(error))


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so that nothing is compiled again for it."""
    data = data.encode() if isinstance(data, str) else bytes(data)
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)
