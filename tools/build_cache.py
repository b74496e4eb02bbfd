"""Keeps the results of slow build steps outside the tree, named by a digest of all that went into them."""

import hashlib
import os
import tempfile
from pathlib import Path

CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "setupfront"


def cached(kind, inputs, make):
    """The bytes that `make()` gives, or gave before for the same `inputs` (anything with a stable repr)."""
    path = CACHE / kind / hashlib.sha256(repr(inputs).encode()).hexdigest()
    if not path.exists():
        data = make()
        path.parent.mkdir(parents=True, exist_ok=True)
        # Several builds may run at once, and none may see half a file.
        with tempfile.NamedTemporaryFile(dir=path.parent, delete=False) as partial:
            partial.write(data)
        os.replace(partial.name, path)
    return path.read_bytes()
