"""Levels 21 to 30 and bonus level 3 (it follows level 29), their solutions and the
tempting lines that lose. make_levels.py imports this module; see its notes on world units."""
from level_kit import *  # noqa: F401,F403
