#!/usr/bin/python3
# The page's typeface: DejaVu Sans with only the characters the game can show, a tenth of the
# whole font's size (the whole one has six thousand glyphs, Arabic to Tifinagh, that no text of the
# game uses). Kept: Latin-1 and Latin Extended-A (every European player name and key name),
# punctuation, currency, arrows and geometric shapes, and every character the content's files
# and the game's sources hold, so a new text never meets a missing glyph. The glyphs kept are
# the font's own, with their hinting, kerning and layout tables: the texts are drawn to the
# same pixels as with the whole font.
#   font_subset.py FONT OUT CONTENT_DIR SOURCE_DIR
import os
import sys

from fontTools import subset

RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2190, 0x21FF),
          (0x2212, 0x2212), (0x25A0, 0x25FF), (0xFFFD, 0xFFFD)]


def characters_in(folder, endings):
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith(endings):
                with open(os.path.join(root, name), encoding='utf-8', errors='replace') as f:
                    found.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return found


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: font_subset.py FONT OUT CONTENT_DIR SOURCE_DIR')
    font, out, content, sources = sys.argv[1:]
    wanted = set()
    for lo, hi in RANGES:
        wanted.update(range(lo, hi + 1))
    wanted |= characters_in(content, ('.json', '.txt'))
    wanted |= characters_in(sources, ('.cpp', '.h'))
    options = subset.Options()
    options.layout_features = ['*']
    options.legacy_kern = True          # SDL_ttf without HarfBuzz kerns from the 'kern' table
    options.hinting = True
    options.notdef_outline = True
    options.recommended_glyphs = True
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.name_legacy = True
    options.glyph_names = True
    options.drop_tables += ['FFTM', 'MATH']  # FontForge's time stamps, formulae's layout
    f = subset.load_font(font, options)
    s = subset.Subsetter(options)
    s.populate(unicodes=sorted(wanted))
    s.subset(f)
    subset.save_font(f, out + '.part', options)
    os.replace(out + '.part', out)


if __name__ == '__main__':
    main()
