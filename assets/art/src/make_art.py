"""Generates every Plumora sprite and the manifest. Run: python3 assets/art/src/make_art.py"""
import sys, os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import cars
import hazards
import tiles
import bgs
import fx
import ui
import shop_ui
import logo
import startup_ui

cars.make_cars()
cars.make_wheels()
hazards.make_all()
tiles.make_all()
bgs.make_all()
fx.make_all()
ui.make_all()
shop_ui.make_all()
logo.make_all()
startup_ui.make_all()
common.save_manifest()
