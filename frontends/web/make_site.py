#!/usr/bin/env python3
"""Finishes the browser site: the web app manifest, its icons and the service
worker that keeps every file of this build for offline play.

Usage: make_site.py SITE_DIR

The icons are drawn here (a crop on a garden field, the game's own colours);
the service worker's cache is named after a hash of the site's files, so a
new build replaces the old copy on the player's next visit.
"""
import hashlib
import json
import math
import pathlib
import struct
import sys
import zlib

GRASS = (0x86, 0xCF, 0x5E)
FIELD = (0x9A, 0x62, 0x38)
CROP = (0xF2, 0xC4, 0x1C)
MARK = (0xFF, 0xFF, 0xFF)


def png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(u, v):
    """A yellow crop with its white triangle on a field; the field fits the
    safe zone of a maskable icon (the middle 80 %)."""
    du, dv = abs(u - 0.5), abs(v - 0.5)
    corner = math.hypot(max(du - 0.22, 0), max(dv - 0.22, 0))
    if corner > 0.08:
        return GRASS
    r = math.hypot(u - 0.5, v - 0.5)
    if r < 0.2:
        # The triangle: apex up, the mark every colour of crop carries.
        ty = (v - 0.38) / 0.2
        if 0 <= ty <= 1 and abs(u - 0.5) <= ty * 0.11:
            return MARK
        return CROP
    return FIELD


def main(site):
    site = pathlib.Path(site)
    for size in (192, 512):
        png(site / f"icon-{size}.png", size, icon)
    manifest = {
        "name": "Harvest Day",
        "short_name": "Harvest Day",
        "description": "A one-finger puzzle game: drag pairs of crops onto the garden.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#2f4a22",
        "theme_color": "#5a8f3c",
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any maskable"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any maskable"},
        ],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")

    files = ["./", "index.html", "harvestday-web.js", "harvestday.js", "harvestday.wasm", "harvestday.data",
             "manifest.webmanifest", "icon-192.png", "icon-512.png"]
    digest = hashlib.sha256()
    for name in files[1:]:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (pathlib.Path(__file__).with_name("service-worker.js").read_text()
              .replace("__CACHE__", "harvestday-" + digest.hexdigest()[:16])
              .replace("__FILES__", json.dumps(files)))
    (site / "service-worker.js").write_text(worker)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_site.py SITE_DIR")
    main(sys.argv[1])
