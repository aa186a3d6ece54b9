"""Levels 31 to 40 and bonus level 4 (it follows level 39), their solutions and the
tempting lines that lose. make_levels.py imports this module; see its notes on world units."""
from level_kit import *  # noqa: F401,F403
