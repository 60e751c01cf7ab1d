#!/bin/sh
# test-case.sh PROGRAM RESULTS CASE STEM RUN-ID: the outcome of one GoogleTest case. The run of its
# program in this CTest run (the test named after the program, which this test follows) left it
# in RESULTS/run-<id>/STEM.<status>, <id> being the one the file RUN-ID holds (the template's test
# gives each CTest run its own). When that run is not part of this CTest run (this test alone:
# ctest -R Suite.Case), the case runs here by itself, in a run of its program of its own.
program=$1
results=$2
case=$3
base=$results/run-$(cat "$5" 2>/dev/null || echo alone)/$4
found() {
  for status in passed skipped failed crashed; do
    if [ -e "$base.$status" ]; then
      echo "$status"
      return
    fi
  done
}
status=$(found)
code=0
if [ -z "$status" ]; then
  "$program" --medivane-run="$results" --medivane-case="$case" --medivane-run-id="$5" || code=$?
  status=$(found)
fi
case $status in
  passed)
    # Run here, the case passed but its program failed after it (its memory leaked, above).
    [ "$code" -eq 0 ] || exit 1
    exit 0 ;;
  skipped) cat "$base.$status"; echo "[  SKIPPED ]"; exit 0 ;;
  failed | crashed) cat "$base.$status"; exit 1 ;;
esac
echo "No result: the run of $program did not reach this case (exit code $code; see that test's output)."
exit 1
