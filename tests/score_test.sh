#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/score.sh over a three-sentence key and a fake front that prints fixed JSON: what it counts and lists.
# Usage: score_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
command -v python3 >/dev/null || { echo "python3 is missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' '# a tiny key' '他說中華民國。' $'他\tta1\the' $'說\tshuo1\tspeak' $'中華民國\tZhong1 hua2 Min2 guo2\tRepublic' \
  '' '綠色的地方' $'綠色\tlu:4 se4\tgreen' $'的\tde5\tof' $'地方\tdi4 fang5\tplace' \
  '家中' $'家\tjia1\thome' $'中\tzhong1\tin' > "$work/key.txt"
# Right: 他 (tone marks), 綠色 (ü, "Green" for green), 的 (no mark: fifth tone), 家. Wrong: 說 and 中華民國 (split), 地方 (the
# reading, and "place" is its fourth gloss), 中 ("in" only inside "within").
cat > "$work/front.sh" <<'EOF'
cat > /dev/null
word() { printf '{"text":"%s","start":%d,"end":%d,"line":%d,"match":"%s","readings":[{"pinyin":"%s","glosses":[%s]}]}\n' "$@"; }
word 他 0 1 1 他 tā '"he; him"'
word 說中 1 3 1 說中 "shuō zhòng" '"to hit the nail on the head"'
word 華 3 4 1 華 huá '"magnificent"'
word 民國 4 6 1 民國 "Mín guó" '"Republic of China"'
printf '{"text":"。","start":6,"end":7,"line":1,"match":null}\n'
word 綠色 0 2 2 綠色 "lǜ sè" '"Green"'
word 的 2 3 2 的 de "\"of; ~'s\""
word 地方 3 5 2 地方 "dì fāng" '"region","regional","local","place"'
word 家 0 1 3 家 jiā '"home","family"'
word 中 1 2 3 中 zhōng '"within; among"'
EOF

out=$(bash "$source_dir/bench/score.sh" --front "bash '$work/front.sh'" "$work/key.txt")
failed=0
expect() {
  if ! grep -qxF -- "$1" <<<"$out"; then echo "missing line: $1"; failed=1; fi
}
expect 'key: 8 words in 3 sentences'
expect 'right word     75.0%  (6 of 8)'
expect 'right reading  62.5%  (5 of 8)'
expect 'right sense    50.0%  (4 of 8)'
expect 'all three      50.0%  (4 of 8)'
expect 'misses: split 2, reading 1, sense 2 (readings and senses of the rightly split words)'
expect '  key.txt:2 說@1: split gives 說中'
expect '  key.txt:2 中華民國@2: split gives 說中|華|民國'
expect '  key.txt:7 地方@3: reading di4 fang1, wanted di4 fang5'
expect '  key.txt:7 地方@3: sense "place" not in: region / regional / local'
expect '  key.txt:11 中@1: sense "in" not in: within; among'
[[ $(grep -c '^  ' <<<"$out") -eq 5 ]] || { echo "other misses listed"; failed=1; }

# A key that leaves a Han character of its sentence without a word is refused.
printf '%s\n' '家中' $'家\tjia1\thome' > "$work/short.txt"
if bash "$source_dir/bench/score.sh" --front "bash '$work/front.sh'" "$work/short.txt" 2>"$work/err"; then
  echo "a key without 中 was scored"; failed=1
fi
grep -q 'short.txt:1: the key has no word for 中' "$work/err" || { echo "no cause given: $(cat "$work/err")"; failed=1; }

[[ $failed -eq 0 ]] || { echo "$out"; exit 1; }
