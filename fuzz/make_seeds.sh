#!/usr/bin/env bash
# Makes the seed corpus of each fuzz target from the project's own skins:
#   make_seeds.sh VKSKIN SOURCE_DIR OUT_DIR
set -euo pipefail
vkskin=$1 src=$2 out=$3
house="$src/skins/house"
rm -rf "$out"
mkdir -p "$out"/{fuzz_container,fuzz_definition,fuzz_values,fuzz_images,fuzz_drawing}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Containers: the house skin, and a minimal skin of one definition line.
[ -d "$house" ] && "$vkskin" pack "$house" "$out/fuzz_container/house.style" >/dev/null
mkdir -p "$tmp/mini"
printf '[File.Normal]\n' > "$tmp/mini/themes.ini"
printf '[Button.PushButton(Hot)]\nTextColor = 255 0 0\n' > "$tmp/mini/normal.ini"
"$vkskin" pack "$tmp/mini" "$out/fuzz_container/mini.style" >/dev/null

# Definitions: 12 bytes of lookup parameters, then the text as the container stores it.
utf16_crlf() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE; }
for ini in "$tmp/mini/normal.ini" "$house"/*.ini; do
  [ -f "$ini" ] || continue
  { printf '\x01\x00\x00\x00\x02\x00\x00\x00\x0e\x0e\x00\x00'; utf16_crlf "$ini"; } > "$out/fuzz_definition/$(basename "$ini")"
done

# Values: the kind (4 bytes), the property choice (4 bytes), the screen (1 byte), text.
i=0
while IFS='|' read -r kind text; do
  { printf "\\x$(printf %02x "$kind")\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x01"; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE; } > "$out/fuzz_values/v$i"
  i=$((i + 1))
done <<'VALUES'
1|IMAGES\BUTTON.PNG
2|0x1F
2|-2147483649
3|TRUE
4|255 0 0
4|255, 0, 0
5|1, 2, 3, 4
6|TAHOMA, 8, BOLD, ITALIC
6|SEGOE UI, 9
8|STRETCH
9|-5, 7
VALUES

# Images: the PNG and BMP files of the house skin, as a PNG and as a BITMAP resource.
for f in "$house"/*.png "$house"/*/*.png; do
  [ -f "$f" ] || continue
  { printf '\x01\x01'; cat "$f"; } > "$out/fuzz_images/$(basename "$f")"
  head -c 400 "$f" > "$out/fuzz_drawing/$(basename "$f")"
done
for f in "$house"/*.bmp "$house"/*/*.bmp; do
  [ -f "$f" ] || continue
  { printf '\x00\x01'; tail -c +15 "$f"; } > "$out/fuzz_images/$(basename "$f")"
done
printf '\x08\x00\x00\x00\x08\x00\x00\x00\x01' > "$out/fuzz_drawing/empty-8x8"
