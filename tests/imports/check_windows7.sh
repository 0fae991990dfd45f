#!/usr/bin/env bash
# Fails when a Windows program of ours would not start on Windows 7 SP1: when it imports a
# function that is not in the list of those Windows 7 has (the loader refuses the program
# with "The procedure entry point ... could not be located"), or when its headers name a
# system other than Windows 7 (6.1) as the one it needs. Wine has every function of every
# Windows, so only the import table tells. Reads each program with the mingw-w64 objdump;
# no Wine is needed.
#   check_windows7.sh OBJDUMP FUNCTION-LIST PROGRAM...
# FUNCTION-LIST names one function a line as "DLL FUNCTION" (the DLL in any case, the
# function as exported); '#' starts a comment.
set -uo pipefail
export LC_ALL=C  # one order for sort and comm

if [ $# -lt 3 ]; then
  echo "usage: check_windows7.sh OBJDUMP FUNCTION-LIST PROGRAM..." >&2
  exit 2
fi
objdump=$1 list=$2
shift 2

if [ ! -r "$list" ]; then
  echo "check_windows7: cannot read the list of Windows 7's functions $list" >&2
  exit 2
fi
# "dll function", the DLL in lower case.
allowed=$(sed -e 's/#.*//' "$list" | awk 'NF == 2 { print tolower($1), $2 } NF != 2 && NF != 0 { exit 3 }' | sort -u)
if [ $? -ne 0 ]; then
  echo "check_windows7: $list has a line that is not \"DLL FUNCTION\"" >&2
  exit 2
fi
if [ -z "$allowed" ]; then
  echo "check_windows7: $list names no function" >&2
  exit 2
fi

# The header fields that name the system the program needs, and their value for Windows 7.
header_fields=(MajorSubsystemVersion:6 MinorSubsystemVersion:1 MajorOSystemVersion:6 MinorOSystemVersion:1)

# check_program PROGRAM HEADERS
check_program() {
  local program=$1 headers=$2 problems=() field name want value imports outside=() entry function
  for field in "${header_fields[@]}"; do
    name=${field%%:*} want=${field#*:}
    value=$(printf '%s\n' "$headers" | awk -v f="$name" '$1 == f { print $2; exit }')
    if [ -z "$value" ]; then
      problems+=("no $name in $objdump's output")
    elif [ "$value" != "$want" ]; then
      problems+=("$name is $value, not $want (Windows 7 is 6.1)")
    fi
  done

  # The import table lists each DLL as "DLL Name: NAME", then a heading and one line a
  # function. binutils before 2.43 (Debian 12) writes "vma Hint/Ord Member-Name": the
  # address, the hint and the name ("<none>" for one imported by ordinal); later ones
  # (Debian 13) "vma Ordinal Hint Member-Name": the ordinal column is "<none>" for one
  # imported by name, and the name is missing for one imported by ordinal.
  imports=$(printf '%s\n' "$headers" | awk '
    /^The Import Tables/ { on = 1; next }
    /^(The |PE File )/ { on = 0; dll = ""; next }
    on && /DLL Name:/ { dll = tolower($3); next }
    on && /Member-Name/ { column = ($0 ~ /Ordinal/) ? 4 : 3; next }
    on && dll != "" && /^\t[0-9a-fA-F]+[ \t]/ { print dll, (NF >= column ? $column : "<none>") }' | sort -u)
  # Every Windows program imports functions of kernel32: none read means the output was not
  # understood, which must not pass as a clean table.
  if [ -z "$imports" ]; then
    problems+=("no imported function found in $objdump's output")
  fi

  while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    if [ "${entry#* }" = "<none>" ]; then
      outside+=("${entry% *}!(by ordinal)")
    else
      outside+=("${entry% *}!${entry#* }")
    fi
  done < <(comm -23 <(printf '%s\n' "$imports") <(printf '%s\n' "$allowed"))

  for function in "${outside[@]}"; do
    problems+=("imports $function, which is not in the list of Windows 7's functions")
  done
  if [ ${#outside[@]} -gt 0 ]; then
    problems+=("(a function Windows 7 lacks is looked up at run time; one it has goes in $list with its page's minimum client)")
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    echo "$program:"
    printf '  %s\n' "${problems[@]}"
    return 1
  fi
  echo "$program: needs Windows 6.1; $(wc -l <<<"$imports") imported functions, all in Windows 7"
}

source "$(dirname "$0")/program_headers.sh"
each_program_headers "$objdump" check_program "$@"
