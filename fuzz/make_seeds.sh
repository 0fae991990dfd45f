#!/usr/bin/env bash
# Makes the seed corpus of each fuzz target from the project's own skins:
#   make_seeds.sh VKSKIN SOURCE_DIR OUT_DIR
set -euo pipefail
vkskin=$1 src=$2 out=$3
house="$src/skins/house"
rm -rf "$out"
mkdir -p "$out"/{fuzz_container,fuzz_definition,fuzz_values,fuzz_images,fuzz_drawing,fuzz_background}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# BITMAP resources as the packer stores them (BITMAPINFOHEADER, colour table, rows),
# one of each depth the decoder reads; the house skin's images are all PNG.
python3 - "$tmp/dib" <<'PY'
import os, struct, sys
out = sys.argv[1]
os.makedirs(out)
for bits in (1, 4, 8, 16, 24, 32):
    w, h = 5, 4
    stride = (bits * w + 31) // 32 * 4
    table = b''.join(struct.pack('<I', (i * 0x3F1F0F) & 0xFFFFFF) for i in range(1 << bits)) if bits <= 8 else b''
    rows = bytes((x * 29 + y * 71 + (x * y) % 7 * 40) & 255 for y in range(h) for x in range(stride))
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(rows), 2835, 2835, 0, 0)
    with open(os.path.join(out, 'dib%d.dib' % bits), 'wb') as f:
        f.write(header + table + rows)
PY

# Containers: the house skin (its images are in skins/house/images), and a minimal skin
# of one section with a BITMAP image (the packer takes .bmp files: BITMAPFILEHEADER + DIB).
[ -d "$house" ] && "$vkskin" pack "$house" "$out/fuzz_container/house.style" >/dev/null
mkdir -p "$tmp/mini"
printf '[File.Normal]\n' > "$tmp/mini/themes.ini"
printf '[Button.PushButton(Hot)]\nTextColor = 255 0 0\nImageFile = back.bmp\nImageCount = 2\n' > "$tmp/mini/normal.ini"
dib="$tmp/dib/dib24.dib"
python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); sys.stdout.buffer.write(b"BM"+struct.pack("<IHHI",14+len(d),0,0,54)+d)' "$dib" > "$tmp/mini/back.bmp"
"$vkskin" pack "$tmp/mini" "$out/fuzz_container/mini.style" >/dev/null

# Definitions: 12 bytes of lookup parameters, then the text as the container stores it.
utf16_crlf() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE; }
for ini in "$tmp/mini/normal.ini" "$house"/*.ini; do
  [ -f "$ini" ] || continue
  name=$(basename "$(dirname "$ini")")-$(basename "$ini")
  { printf '\x01\x00\x00\x00\x02\x00\x00\x00\x0e\x0e\x00\x00'; utf16_crlf "$ini"; } > "$out/fuzz_definition/$name"
done

# Backgrounds: a layout byte and four picks (class, part, state, size flag, left, top,
# right, bottom as 16-bit numbers), then a definition. The picks name parts the house
# skin draws: Window.Caption, .CloseButton and .FrameLeft, Button.PushButton.
picks='\x00\x05\x01\x01\x00\x00\x00\x00\x00\x40\x00\x1a\x00'
picks+='\x05\x12\x02\x00\x04\x00\x04\x00\x18\x00\x16\x00'
picks+='\x05\x07\x01\x00\x00\x00\x00\x00\x04\x00\x30\x00'
picks+='\x06\x01\x03\x00\xf0\xff\x08\x00\x30\x00\x28\x00'
for ini in "$tmp/mini/normal.ini" "$house/normal.ini"; do
  [ -f "$ini" ] || continue
  name=$(basename "$(dirname "$ini")")-$(basename "$ini")
  { printf "$picks"; utf16_crlf "$ini"; } > "$out/fuzz_background/$name"
  { printf '\x01'; printf "${picks:4}"; utf16_crlf "$ini"; } > "$out/fuzz_background/rtl-$name"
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
for f in "$tmp"/dib/*.dib; do
  { printf '\x00\x01'; cat "$f"; } > "$out/fuzz_images/$(basename "$f")"
  { printf '\x00\x00'; cat "$f"; } > "$out/fuzz_images/stored-$(basename "$f")"
done
printf '\x08\x00\x00\x00\x08\x00\x00\x00\x01' > "$out/fuzz_drawing/empty-8x8"
