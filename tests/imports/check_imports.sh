#!/usr/bin/env bash
# Fails when a Windows program of ours imports a DLL that Windows itself does not ship.
# Wine brings DLLs of its own (zlib1.dll among them), so a program that imports one runs
# under Wine and is refused on Windows with "... was not found": only the import table
# tells. Reads each program's imports with the mingw-w64 objdump; no Wine is needed.
#   check_imports.sh OBJDUMP ALLOWED-LIST PROGRAM...
# ALLOWED-LIST names the DLLs Windows ships, one a line, any case; '#' starts a comment.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: check_imports.sh OBJDUMP ALLOWED-LIST PROGRAM..." >&2
  exit 2
fi
objdump=$1 list=$2
shift 2

if [ ! -r "$list" ]; then
  echo "check_imports: cannot read the list of Windows DLLs $list" >&2
  exit 2
fi
allowed=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$' | tr '[:upper:]' '[:lower:]')
if [ -z "$allowed" ]; then
  echo "check_imports: $list names no DLL" >&2
  exit 2
fi

# check_program PROGRAM HEADERS
check_program() {
  local program=$1 headers=$2 dlls outside=() dll
  # The import table lists each DLL as "DLL Name: NAME"; delay-loaded ones are listed
  # the same way in their own table.
  dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' |
         tr '[:upper:]' '[:lower:]' | sort -u)
  # Every Windows program imports at least kernel32: no name read means the output was
  # not understood, which must not pass as a clean table.
  if [ -z "$dlls" ]; then
    echo "$program: no imported DLL found in $objdump's output"
    return 1
  fi
  while IFS= read -r dll; do
    grep -qxF -- "$dll" <<<"$allowed" || outside+=("$dll")
  done <<<"$dlls"
  if [ ${#outside[@]} -gt 0 ]; then
    echo "$program: imports DLLs that Windows does not ship: ${outside[*]}"
    echo "  (link those libraries statically; a DLL Windows does ship belongs in $list)"
    return 1
  fi
  echo "$program: $(tr '\n' ' ' <<<"$dlls")"
}

source "$(dirname "$0")/program_headers.sh"
each_program_headers "$objdump" check_program "$@"
