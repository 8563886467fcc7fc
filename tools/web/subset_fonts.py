#!/usr/bin/env python3
"""Cuts the page's two DejaVu Sans faces down to the characters the game can show.

    subset_fonts.py --out DIR [--src CHECKOUT]

The whole faces are 0.7 MB each and cover scripts the game never shows; a first visit on a phone
waits for them. Kept: printable ASCII, Latin-1 and Latin Extended-A (every accent a Portuguese
name or word takes, typed or shown), the common punctuation, and every character that appears in
the content files or in the game's sources (scene texts, the symbols drawn on buttons), with its
upper- and lower-case forms, since the games show words in capitals. A character outside the cut
still shows, in the browser's own face. Needs pyftsubset (Debian's fonttools; scripts/setup --web).
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import unicodedata

FACES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC), (0xFFFD, 0xFFFD)]


def characters(src: pathlib.Path) -> set[int]:
    chars = {c for a, b in RANGES for c in range(a, b + 1)}
    files = sorted((src / "assets/content").glob("*.json"))
    for folder in ("src/games", "src/engine", "src/run"):
        files += sorted((src / folder).rglob("*.cpp")) + sorted((src / folder).rglob("*.hpp"))
    for f in files:
        text = unicodedata.normalize("NFC", f.read_text(encoding="utf-8"))
        for ch in set(text):
            if ch.isprintable() or ch == " ":
                for form in {ch, ch.upper(), ch.lower()}:
                    chars.update(ord(c) for c in form)
    return chars


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--src", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    args = ap.parse_args()
    tool = shutil.which("pyftsubset")
    if not tool:
        print("subset_fonts: pyftsubset is missing (scripts/setup --web installs Debian's fonttools)", file=sys.stderr)
        return 1
    args.out.mkdir(parents=True, exist_ok=True)
    unicodes = ",".join(f"U+{c:04X}" for c in sorted(characters(args.src)))
    for face in FACES:
        out = args.out / face
        tmp = out.with_suffix(".tmp")
        # Kerning and the other layout features stay (the canvas lays text out with them); the
        # hinting goes: the page draws at the screen's own pixels, where it changes little.
        subprocess.run([tool, str(args.src / "assets/fonts" / face), f"--unicodes={unicodes}", f"--output-file={tmp}",
                        "--layout-features=*", "--no-hinting", "--name-IDs=*", "--name-languages=*", "--notdef-outline",
                        "--drop-tables+=FFTM"], check=True)
        tmp.replace(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
