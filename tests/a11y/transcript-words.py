#!/usr/bin/python3
# Words Orca spoke per player turn in transcripts of the Orca check
# (build/orca-transcript.txt), from the board's first reading to the result.
#   tests/a11y/transcript-words.py TRANSCRIPT...
import re, sys
def stats(path):
    lines = open(path, encoding='utf-8').read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith('tabuľka'))
    end = next((i for i, l in enumerate(lines) if re.search(r'(Vyhral|Remíza)', l)), len(lines))
    body = lines[start + 1:end + 1]
    spaces = sum(1 for l in body if l == '[medzera]')
    spoken = [l for l in body if not l.startswith('[')]
    words = sum(len(l.split()) for l in spoken)
    cells = sum(1 for l in spoken if l.startswith(('Rub karty', 'Nájdená')))
    turns = spaces // 2
    return turns, words, words / turns, cells, len(spoken)
for p in sys.argv[1:]:
    t, w, per, c, n = stats(p)
    print(f"{p}: {t} player turns, {n} utterances, {w} words, {per:.1f} words per turn, {c} cell readings ('Rub karty'/'Nájdená')")
