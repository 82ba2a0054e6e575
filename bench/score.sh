#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Scores a front's split, first reading and first senses against the hand-made key in bench/key/. Needs python3.
#
# Usage: bash bench/score.sh [--front COMMAND] [KEY_FILE]...
#   COMMAND  run with bash, the key's sentences on its standard input, one a line; it prints one JSON object a
#            line for each word, sign or run of other text, as `glossets-cli --json` does (text, start and end in
#            characters from the line's start, line from 1, readings, the first the one shown first). Default:
#            build/tools/cli/glossets-cli --data build/data --json, of this checkout.
#   KEY_FILE default: every bench/key/*.txt.
#
# A key file: `#` starts a comment line, blank lines are skipped; a line without a tab is a sentence, and each line
# after it up to the next sentence is one of its words in order: the word TAB its reading as CC-CEDICT writes it
# (tone numbers, `u:`, capitals of names) TAB a keyword of the sense meant. Every Han character of a sentence is
# in one of its words; signs, spaces and Latin runs are not scored.
#
# For each word of the key: the word is right when the front gives one word with exactly its start and end; the
# reading when that word's first reading, tone marks turned into numbers, is the key's; the sense when the
# keyword is a whole word (case aside) of that reading's first three glosses. A split miss is a miss of all
# three. Prints the percentages, then each miss with its cause. Exit status 0, or 2 for a damaged key or a
# front that failed or printed something other than JSON lines.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
front="'$root/build/tools/cli/glossets-cli' --data '$root/build/data' --json"
keys=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --front) front=$2; shift 2 ;;
    --front=*) front=${1#--front=}; shift ;;
    -h|--help) sed -n '3,21p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) keys+=("$1"); shift ;;
  esac
done
if [[ ${#keys[@]} -eq 0 ]]; then keys=("$root"/bench/key/*.txt); fi

exec python3 - "$front" "${keys[@]}" <<'PY'
import json, re, signal, subprocess, sys, unicodedata

# Output cut short (| head) ends the script quietly, as other commands do.
signal.signal(signal.SIGPIPE, signal.SIG_DFL)

front, key_files = sys.argv[1], sys.argv[2:]

def fail(message):
    print('score.sh: ' + message, file=sys.stderr)
    sys.exit(2)

def is_han(c):
    return '\u3400' <= c <= '\u9fff' or '\uf900' <= c <= '\ufaff' or '\U00020000' <= c <= '\U0003ffff'

# The key: sentences, each with its words as (start, end, word, reading, keyword), start and end in characters.
sentences = []
for path in key_files:
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            where = '%s:%d' % (path.rsplit('/', 1)[-1], number)
            if not line.strip() or line.startswith('#'):
                continue
            if '\t' not in line:
                sentences.append({'text': line, 'words': [], 'where': where, 'at': 0})
                continue
            fields = line.split('\t')
            if len(fields) != 3 or not all(fields) or not sentences:
                fail(where + ': a word line is word TAB reading TAB keyword, after its sentence')
            word, reading, keyword = fields
            s = sentences[-1]
            start = s['text'].find(word, s['at'])
            if start < 0:
                fail(where + ': ' + word + ' is not in the rest of the sentence')
            skipped = [c for c in s['text'][s['at']:start] if is_han(c)]
            if skipped:
                fail(where + ': the key has no word for ' + ''.join(skipped))
            s['at'] = start + len(word)
            s['words'].append((start, s['at'], word, reading, keyword))
for s in sentences:
    rest = [c for c in s['text'][s['at']:] if is_han(c)]
    if rest:
        fail(s['where'] + ': the key has no word for ' + ''.join(rest))

run = subprocess.run(['bash', '-c', front], input='\n'.join(s['text'] for s in sentences) + '\n',
                     capture_output=True, text=True)
if run.returncode != 0:
    fail('the front exited with %d: %s' % (run.returncode, run.stderr.strip()))
given = {}  # line number -> the front's objects of that line
for text in run.stdout.splitlines():
    try:
        o = json.loads(text)
        given.setdefault(int(o['line']), []).append(o)
    except (ValueError, KeyError, TypeError):
        fail('the front printed a line that is not a word object: ' + text[:80])

TONE_OF_MARK = {'\u0304': '1', '\u0301': '2', '\u030c': '3', '\u0300': '4'}

# Pinyin with tone marks as CC-CEDICT writes it with numbers: "lǜ sè" -> "lu:4 se4", "de" -> "de5".
def tone_numbers(pinyin):
    syllables = []
    for syllable in pinyin.split():
        tone, letters = '', ''
        for c in unicodedata.normalize('NFD', syllable):
            if c in TONE_OF_MARK:
                tone = TONE_OF_MARK[c]
            elif c == '\u0308':
                letters += ':'
            elif unicodedata.category(c) != 'Mn':
                letters += c
        if not tone and letters[-1:].isalpha():
            tone = '5'
        syllables.append(letters + tone)
    return ' '.join(syllables)

def has_word(keyword, glosses):
    pattern = re.compile(r'(?<!\w)' + re.escape(keyword) + r'(?!\w)', re.IGNORECASE)
    return any(pattern.search(g) for g in glosses)

counts = {'word': 0, 'reading': 0, 'sense': 0, 'all': 0}
misses, total = [], 0
for number, s in enumerate(sentences, 1):
    objects = given.get(number, [])
    for start, end, word, reading, keyword in s['words']:
        total += 1
        place = '%s %s@%d' % (s['where'], word, start)
        exact = [o for o in objects if o.get('start') == start and o.get('end') == end]
        if not exact:
            over = [o.get('text', '?') for o in objects if o.get('start', 0) < end and o.get('end', 0) > start]
            misses.append(('split', '%s: split gives %s' % (place, '|'.join(over) or 'nothing')))
            continue
        counts['word'] += 1
        readings = exact[0].get('readings') or [{}]
        first = readings[0]
        shown = tone_numbers(first.get('pinyin', ''))
        glosses = (first.get('glosses') or [])[:3]
        right_reading = shown == reading
        right_sense = has_word(keyword, glosses)
        counts['reading'] += right_reading
        counts['sense'] += right_sense
        counts['all'] += right_reading and right_sense
        if not right_reading:
            misses.append(('reading', '%s: reading %s, wanted %s' % (place, shown or 'none', reading)))
        if not right_sense:
            listed = ' / '.join(glosses)
            misses.append(('sense', '%s: sense "%s" not in: %s' % (
                place, keyword, (listed[:100] + '...') if len(listed) > 100 else listed or 'no glosses')))

if total == 0:
    fail('the key has no words')
print('key: %d words in %d sentences' % (total, len(sentences)))
for kind in ('word', 'reading', 'sense', 'all'):
    label = 'all three' if kind == 'all' else 'right ' + kind
    print('%-13s %5.1f%%  (%d of %d)' % (label, 100.0 * counts[kind] / total, counts[kind], total))
by_kind = {k: sum(1 for m in misses if m[0] == k) for k in ('split', 'reading', 'sense')}
print('misses: split %(split)d, reading %(reading)d, sense %(sense)d '
      '(readings and senses of the rightly split words)' % by_kind)
for _, text in misses:
    print('  ' + text)
PY
