"""The waterbomber's ten missions (table entries in scripts/make-missions.py)."""
from . import kit  # noqa: F401


def missions():
    """The ten "Mission N" root nodes, in table order (none written yet)."""
    return []
