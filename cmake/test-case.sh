#!/bin/sh
# test-case.sh PROGRAM RESULTS STEM: the outcome of one GoogleTest case, read from the file that
# the run of its program (the CTest test named after the program) left in RESULTS for it.
program=$1
base=$2/$3
for status in passed skipped failed crashed; do
  result=$base.$status
  [ -e "$result" ] || continue
  if [ "$program" -nt "$result" ]; then
    echo "The result of this case is older than $program: run its program's test again."
    exit 1
  fi
  case $status in
    passed) exit 0 ;;
    skipped) cat "$result"; echo "[  SKIPPED ]"; exit 0 ;;
    *) cat "$result"; exit 1 ;;
  esac
done
echo "No result: the run of $program did not reach this case (see that test's output)."
exit 1
