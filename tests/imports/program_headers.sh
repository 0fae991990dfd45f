# Sourced by the import checks: reads each program's headers with the mingw-w64 objdump
# and hands them to the check, so that a missing program or one objdump cannot read fails
# the same way in every check.
#   each_program_headers OBJDUMP CHECK PROGRAM...
# calls `CHECK PROGRAM HEADERS` for each program read, and returns 1 when any program was
# missing, unreadable or failed its check.
each_program_headers() {
  local objdump=$1 check=$2 failed=0 program headers
  shift 2
  for program in "$@"; do
    if [ ! -f "$program" ]; then
      echo "$program: missing (build it first)"
      failed=1
      continue
    fi
    if ! headers=$("$objdump" -p "$program" 2>&1); then
      echo "$program: $objdump cannot read it: $headers"
      failed=1
      continue
    fi
    "$check" "$program" "$(tr -d '\r' <<<"$headers")" || failed=1
  done
  return $failed
}
