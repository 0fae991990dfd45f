#!/usr/bin/env bash
# Builds and runs every benchmark, and prints one table of figures and ratios at the end:
# the pixel kernels against pixman and memcpy (host), reading a definition against inih
# (host), and one full repaint of the skinned main dialog against the system's look under
# Wine, for each Windows build this machine can run, and vkskin preview
# (bench/preview_bench.sh). Where the 32-bit build runs under qemu-i386, its figures are
# shown as such and compared with nothing. Benchmarks are not tests: nothing
# here is part of the test run. Each program's whole output goes to build/bench/.
#   scripts/bench.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
export LC_ALL=C.UTF-8
out=build/bench
mkdir -p "$out"

scripts/setup.sh >/dev/null
scripts/build.sh --program >/dev/null
cmake --build build/host -j"${VK_JOBS:-$(nproc)}" --target bench_drawing bench_definition >/dev/null

echo "bench: host kernels"
build/host/bench/bench_drawing --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 >"$out/drawing.txt"
echo "bench: definition reading"
build/host/bench/bench_definition --benchmark_repetitions=5 --benchmark_format=json \
  --benchmark_out="$out/definition.json" >"$out/definition.txt"

source scripts/virtual_display.sh
display_if_none
export WINEPREFIX="$top/build/wineprefix" VELKARIS_WINEPREFIX32="$top/build/wineprefix32"
builds=(win64)
rm -f "$out/win32.emulated"
if route=$(scripts/wine32_root.sh usable); then
  builds=(win32 win64)
  if [ "$route" = emulated ]; then
    # qemu-i386 runs the 32-bit build here: its times say how fast the emulator is, not
    # how fast the program is on Windows, so the table shows them and compares none.
    echo "bench: the 32-bit build runs under qemu-i386 here; its figures do not measure speed on Windows and are compared with nothing"
    touch "$out/win32.emulated"
  fi
else
  echo "bench: no 32-bit run here: $route" > "$out/win32.txt"
fi
for b in "${builds[@]}"; do
  echo "bench: skinned repaint, $b"
  cmake --build "build/$b" -j"${VK_JOBS:-$(nproc)}" --target bench_skinned_paint vkskin_house >/dev/null
  wine=scripts/wine.sh; [ "$b" = win32 ] && wine=scripts/wine32.sh
  # It loads the house skin its build packed (build/$b/app/vk.style).
  "$wine" "build/$b/bench/win/bench_skinned_paint.exe" >"$out/$b.txt" 2>"$out/$b.log" || true
done
# The 64-bit build under the Debian 13 root's Wine too, natively, where the root can be
# entered.
if scripts/wine32_root.sh enter true 2>/dev/null; then
  echo "bench: skinned repaint, win64 under the Debian 13 Wine"
  WINEPREFIX="$top/build/wineprefix-debian13" scripts/wine32_root.sh enter scripts/wine.sh \
    build/win64/bench/win/bench_skinned_paint.exe >"$out/win64-debian13.txt" 2>"$out/win64-debian13.log" || true
fi

echo "bench: vkskin preview"
bench/preview_bench.sh 5 >"$out/preview.txt" 2>"$out/preview.log" || echo "failed: see $out/preview.log" >"$out/preview.txt"

python3 - "$out" <<'PY'
import json, os, re, sys
out = sys.argv[1]
rows = []  # (group, row, figure, ratio)

# Host kernels: bench_drawing's own summary (best of the repetitions; ratios of the best
# and of the medians).
text = open(os.path.join(out, 'drawing.txt')).read()
summary = text[text.find('destination Mpix/s'):] if 'destination Mpix/s' in text else ''
for line in summary.splitlines()[1:]:
    m = re.match(r'(.{40}) +(\d+) +(\d+) +([\d.]+)x +([\d.]+)x +([\d.]+)x', line)
    if m:
        rows.append(('kernels', m.group(1).strip(), f'{m.group(2)} Mpix/s', f'{m.group(4)}x pixman, {m.group(6)}x memcpy'))
    elif line.startswith('memcpy of the destination'):
        rows.append(('kernels', 'memcpy of the destination', line.split()[-1] + ' Mpix/s', ''))
kernels = text[text.find('row kernels'):] if 'row kernels' in text else ''
for line in kernels.splitlines()[1:]:
    m = re.match(r'(.{40}) +(\d+) +(\d+) +(\d+) +([\d.]+)x', line)
    if m:
        rows.append(('kernels', m.group(1).strip() + ', portable', f'{m.group(4)} Mpix/s', f'SSE2 {m.group(5)}x portable'))
    elif line.startswith('pixels differing'):
        rows.append(('kernels', 'pixels differing from pixman', line.split(':', 1)[1].strip(), ''))

# Definition reading: medians of the repetitions.
runs = json.load(open(os.path.join(out, 'definition.json')))['benchmarks']
median = {b['run_name']: b['real_time'] for b in runs if b.get('aggregate_name') == 'median'}
unit = {b['run_name']: b['time_unit'] for b in runs if b.get('aggregate_name') == 'median'}
read = median.get('BM_ReadProperties')
for name, label, base in (('BM_ReadProperties', 'ReadProperties, 100,000 lines', None),
                          ('BM_InihParse', 'inih, the same text', 'BM_ReadProperties'),
                          ('BM_CheckDefinition', 'vkskin check, the same text', 'BM_ReadProperties')):
    if name in median:
        ratio = f'{median[name] / median[base]:.2f}x ReadProperties' if base and median.get(base) else ''
        rows.append(('definition', label, f'{median[name]:.2f} {unit[name]}', ratio))

# Skinned repaint, per Windows build.
for b in ('win32', 'win64', 'win64-debian13'):
    path = os.path.join(out, b + '.txt')
    if not os.path.exists(path):
        continue
    t = open(path).read()
    if t.startswith('bench: no 32-bit run'):
        rows.append((b, 'skinned repaint', 'not run', t.split(': ', 2)[-1].strip()))
        continue
    if os.path.exists(os.path.join(out, b + '.emulated')):
        for label, m in (('skinned main dialog, full repaint', re.search(r'full repaint.*median ([\d.]+) us', t)),
                         ('system look, same repaint', re.search(r'system look.*median ([\d.]+) us', t))):
            if m:
                rows.append((b, label, m.group(1) + ' us', 'under qemu-i386: not a Windows speed, compared with nothing'))
        continue
    skinned = re.search(r'full repaint.*median ([\d.]+) us', t)
    system = re.search(r'system look.*median ([\d.]+) us', t)
    button = re.search(r'one push button ([\d.]+) us', t)
    buttonPrint = re.search(r'WM_PRINT of it ([\d.]+) us', t)
    screen = re.search(r'on screen.*skinned median ([\d.]+) us, system look median ([\d.]+) us', t)
    if skinned:
        ratio = f'{float(skinned.group(1)) / float(system.group(1)):.2f}x system' if system else ''
        rows.append((b, 'skinned main dialog, full repaint', skinned.group(1) + ' us', ratio))
    if system:
        rows.append((b, 'system look, same repaint', system.group(1) + ' us', ''))
    if button:
        rows.append((b, 'one skinned push button, drawn', button.group(1) + ' us', ''))
    if buttonPrint:
        rows.append((b, 'one skinned push button, WM_PRINT', buttonPrint.group(1) + ' us', 'unchanged: its kept pixels'))
    if screen:
        s, p = float(screen.group(1)), float(screen.group(2))
        rows.append((b, 'shown dialog, whole repaint on screen', f'{s:.1f} us', f'{s / p:.2f}x system ({p:.1f} us)'))
    if not skinned:
        rows.append((b, 'skinned repaint', 'failed', f'see {out}/{b}.log'))

# vkskin preview: bench/preview_bench.sh's rows, label and seconds (median, min-max).
for line in open(os.path.join(out, 'preview.txt')).read().splitlines()[1:]:
    m = re.match(r'(\S.{0,47}?) {2,}(\S.*)', line.strip())
    if line.startswith('failed'):
        rows.append(('preview', 'vkskin preview', 'failed', line.split(': ', 1)[1]))
    elif m and not line.startswith(' '):
        seconds = re.match(r'([\d.]+)(?: \(([\d.]+-[\d.]+)\))?$', m.group(2))
        if seconds:
            spread = f'runs {seconds.group(2)} s' if seconds.group(2) else ''
            rows.append(('preview', m.group(1), seconds.group(1) + ' s', spread))
        else:
            rows.append(('preview', m.group(1), '', m.group(2)))

w = [max(len(r[i]) for r in rows) for i in range(3)]
print()
print(f"{'':{w[0]}}  {'benchmark':{w[1]}}  {'figure':>{w[2]}}  ratio")
for g, r, f, q in rows:
    print(f'{g:{w[0]}}  {r:{w[1]}}  {f:>{w[2]}}  {q}')
PY
