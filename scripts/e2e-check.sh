#!/usr/bin/env bash
# End-to-end checks of the optimized Hospital (build-release-check/ by default) with a real X
# keyboard: an X server of its own (Xvfb, 1366x768) with a window manager (openbox), the program
# on Qt's xcb platform, and every key of the checked paths pressed with xdotool, which types
# through the X server as a keyboard does. The test driver (the generic plugin medivanedrive)
# logs in, opens the windows and reports what they show; it types no key of a checked path.
#
# The paths, a handful that the unit tests cannot see whole:
#   enter-save     a new product group typed, Enter to the focused Save, Enter saves it
#   viewer-keys    in each kind of window that shows a report, with the focus where the window
#                  left it: the document viewer over a patient's sheet, the Chart Of Accounts and
#                  the shown Cash Book (a report window), Ctrl+P opens the print dialog and Ctrl+S
#                  the save dialog (the Cash Book is saved as PDF), no menu item opening over the
#                  report, and Esc closes the window
#   ctrl-f4        Ctrl+F4 closes the Chart of Accounts and the chart's report window
#   date-by-enter  a date typed as digits into the Cash Book's From date, reached by Enter
#   exit           Shut Down (Ctrl+W) and Yes end the program with exit code 0
# Each checks the rows stored (sqlite3), the file written or what the windows show; a failure
# names its path, shows the driver's log and keeps the screenshots (MEDIVANE_E2E_KEEP=1 keeps
# them always). Exit 0 when all hold.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build-release-check}"
work="$(mktemp -d /tmp/medivane-e2e.XXXXXX)"
log="$work/drive.log"
pids=()
hospital=""
keep="${MEDIVANE_E2E_KEEP:-0}"
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  if [ "$keep" -eq 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "e2e-check: $1" >&2
  for f in drive.log hospital.out wizard.out; do
    if [ -s "$work/$f" ]; then
      echo "--- $f" >&2
      tail -n 30 "$work/$f" >&2
    fi
  done
  keep=1
  echo "e2e-check: the screenshots and logs are kept in $work" >&2
  exit 1
}
for tool in Xvfb openbox xdotool sqlite3 pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
for program in Zerv_Server_Config Hospital; do
  [ -x "$folder/apps/$program" ] || fail "$folder/apps/$program was not built"
done
plugin="$folder/tests/program/plugins"
[ -f "$plugin/generic/libmedivanedrive.so" ] || fail "the test driver was not built in $plugin"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

# The X server picks a free display and writes its number; the window manager runs on it.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >"$work/openbox.out" 2>&1 &
pids+=($!)
sleep 1

QT_QPA_PLATFORM=offscreen "$folder/apps/Zerv_Server_Config" --if-no-entry >"$work/wizard.out" 2>&1 </dev/null ||
  fail "Zerv_Server_Config --if-no-entry failed"
db="$HOME/.local/share/Medivane/Database/Hospital.db"
[ -f "$db" ] || fail "the wizard made no database"
sql() { sqlite3 -batch -noheader "$db" "$1"; }

# The driver's steps of the viewer-keys path in the window of `kind`: it says when each key may be
# pressed and waits for it, and logs what is active after it.
viewerSteps() {
  local step
  for step in print print-closed save save-closed esc; do
    steps+=("say|viewer-$1-$step" "until|$work/go.viewer-$1-$step")
    case $step in print | save | esc) steps+=("active") ;; esac
  done
}

password="First pass 1"
first="01$(date +%m%Y)"
firstShown="01-$(LC_ALL=C date +%b-%Y)"
pdf="$work/cashbook.pdf"
# The driver's script: one step a line, its fields separated by tabs (tests/program/driver).
steps=(
  "wait|frm_UserLogin/txt_LoginName"
  "type|frm_UserLogin/txt_LoginName|admin"
  "click|frm_UserLogin/cmd_OK"
  "type|frm_ChangePassword/txt_NewPassword|$password"
  "type|frm_ChangePassword/txt_ConfirmPassword|$password"
  "click|frm_ChangePassword/cmd_OK"
  "wait|frm_Main"
  "answer|Are You Sure to close the Current Session.|Yes"
  "type|FrmSessionClosing/dbc_Session|First Session"
  "click|FrmSessionClosing/CmdOk"
  "gone|FrmSessionClosing"
  "say|session" "until|$work/go.session"
  "open|mnuGenralGroupsInfo"
  "click|frm_GroupInfo/cmd_New"
  "waitshows|frm_GroupInfo/cmd_New|Save"
  "shot|$work/1-group-new.png"
  "say|enter-save" "until|$work/go.enter-save"
  "shot|$work/2-group-saved.png"
  "active"
  "shows|frm_GroupInfo/cmd_New"
  "closechild"
  "open|mnuAccCOA"
  "say|ctrl-f4-chart" "until|$work/go.ctrl-f4-chart"
  "active"
  "open|mnuRptAcc_COA"
  "waitshows|frm_rpt_COA/lbl_Page|Page 1 of"
  "say|ctrl-f4-report" "until|$work/go.ctrl-f4-report"
  "active"
  "open|mnuPatientInfo"
  "click|frm_PatientsInfo/cmd_Print"
  "waitshows|frm_ReportViewer/lbl_Page|Page 1 of"
  "shot|$work/3-viewer.png"
)
viewerSteps document
steps+=(
  "closechild"
  "open|mnuRptAcc_COA"
  "waitshows|frm_rpt_COA/lbl_Page|Page 1 of"
  "shot|$work/4-chart.png"
)
viewerSteps chart
steps+=(
  "open|mnuRptAcc_CashBook"
  "focus|frm_rpt_DayBookReport/dbc_BusinessUnit"
  "say|date-by-enter" "until|$work/go.date-by-enter"
  "shows|frm_rpt_DayBookReport/dtp_From"
  "click|frm_rpt_DayBookReport/cmd_Show"
  "waitshows|frm_rpt_DayBookReport/lbl_Page|Page 1 of"
  "shot|$work/5-cashbook.png"
)
viewerSteps report
steps+=(
  "answer|Are You Sure You Want to Exit.....|Yes"
  "say|exit"
)
printf '%s\n' "${steps[@]}" | tr '|' '\t' >"$work/drive.script"

QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$plugin" QT_QPA_GENERIC_PLUGINS=medivanedrive \
  MEDIVANE_DRIVE_SCRIPT="$work/drive.script" MEDIVANE_DRIVE_LOG="$log" \
  "$folder/apps/Hospital" >"$work/hospital.out" 2>&1 </dev/null &
hospital=$!
pids+=("$hospital")

# Waits for the driver to say `word` (it then waits for the go-ahead), at most 120 s.
waitFor() {
  for _ in $(seq 1200); do
    grep -qxF "say $1" "$log" 2>/dev/null && return 0
    kill -0 "$hospital" 2>/dev/null || fail "$1: Hospital ended before the path began"
    sleep 0.1
  done
  fail "$1: the driver never reached the path"
}
# The keys of a path are typed: the driver goes on once what they did has settled.
go() {
  sleep 1
  touch "$work/go.$1"
}
keys() { xdotool key --delay 120 "$@"; }
typeText() { xdotool type --delay 120 "$1"; }
# The first line of the driver's log beginning with `what` after it said `path`.
after() {
  local path="$1" what="$2" line
  for _ in $(seq 300); do
    line="$(sed -n "/^say $path\$/,\$p" "$log" | grep -m 1 "^$what" || true)"
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.1
  done
  fail "$path: the driver logged no \"$what\" line"
}

# A registered patient with a receipt of the first day, so that his sheet has a line to print.
waitFor session
sql "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address)
     VALUES (7, 'Sara', '20', 1, '35202', '0300', 'Street')"
sql "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, Amount,
     TotalAmount, NetAmount, Type) SELECT SessionFrom, 1, SessionID, 7, 50, 50, 50, 'REC'
     FROM SessionInfo WHERE CurrentSession = 1"
go session

# enter-save: the title, Enter, the remarks, Enter (to Save, which has the focus), Enter.
waitFor enter-save
typeText "Syrups"
keys Return
typeText "Bottled"
keys Return Return
go enter-save
state="$(after enter-save active)"
stored="$(sql "SELECT GroupTitle || '/' || Remarks FROM gen_GroupInfo ORDER BY GroupID DESC LIMIT 1")"
[ "$stored" = "Syrups/Bottled" ] ||
  fail "enter-save: the group stored is \"$stored\", not Syrups/Bottled ($state)"
[ "$(after enter-save 'shows frm_GroupInfo/cmd_New')" = "shows frm_GroupInfo/cmd_New | &New" ] ||
  fail "enter-save: the window is not back to browsing after the save ($state)"

# ctrl-f4: Ctrl+F4 at step `path` closes the child window `window`, the only one open, whatever
# control of it has the focus (the chart's tree, the report's zoom).
ctrlF4Closes() {
  local path="$1" window="$2" state
  waitFor "$path"
  keys ctrl+F4
  go "$path"
  state="$(after "$path" active)"
  case "$state" in
    "active frm_Main - "*" -") ;;
    *) fail "ctrl-f4: after Ctrl+F4 over $window the screen shows \"$state\", not the main window alone" ;;
  esac
}
ctrlF4Closes ctrl-f4-chart frm_HirearichalChartofAccounts
ctrlF4Closes ctrl-f4-report frm_rpt_COA

# viewer-keys in the window `window` of `kind`, showing `what`, with the focus where it is: Ctrl+P
# is its print dialog (Esc closes it), Ctrl+S its save dialog (`save` types into it: the file is
# written; else Esc closes it), neither a menu item's window, and Esc closes the window, back to
# `back` (the window that was active before it, "-" for none).
viewerKeys() {
  local kind="$1" window="$2" what="$3" back="$4" save="${5:-}" path state
  path="viewer-$kind-print"
  waitFor "$path"
  keys ctrl+p
  go "$path"
  state="$(after "$path" active)"
  case "$state" in
    *" $window "*" QPrintDialog:"*) ;;
    *) fail "viewer-keys: Ctrl+P over $what shows \"$state\", not its print dialog" ;;
  esac
  waitFor "$path-closed"
  keys Escape
  go "$path-closed"
  path="viewer-$kind-save"
  waitFor "$path"
  keys ctrl+s
  if [ -n "$save" ]; then
    sleep 1.5
    "$save"
  fi
  go "$path"
  state="$(after "$path" active)"
  if [ -n "$save" ]; then
    case "$state" in
      "active frm_Main $window "*" -") ;;
      *) fail "viewer-keys: after Ctrl+S over $what and its file the screen shows \"$state\"" ;;
    esac
  else
    case "$state" in
      *" $window "*" QFileDialog:SaveAsPdfDialog"*) ;;
      *) fail "viewer-keys: Ctrl+S over $what shows \"$state\", not its save dialog" ;;
    esac
  fi
  waitFor "$path-closed"
  [ -n "$save" ] || keys Escape
  go "$path-closed"
  path="viewer-$kind-esc"
  waitFor "$path"
  keys Escape
  go "$path"
  state="$(after "$path" active)"
  case "$state" in
    "active frm_Main $back "*" -") ;;
    *) fail "viewer-keys: after Esc over $what the screen shows \"$state\", not $back" ;;
  esac
}

# The Cash Book saved as PDF: the file's name typed into the save dialog.
saveCashBook() {
  keys ctrl+a
  typeText "$pdf"
  keys Return
  for _ in $(seq 100); do
    [ -s "$pdf" ] && break
    sleep 0.1
  done
  [ -s "$pdf" ] || fail "viewer-keys: Ctrl+S over the Cash Book wrote no PDF"
  text="$(pdftotext -layout "$pdf" - 2>/dev/null || true)"
  case "$text" in
    *"Book Report"*"$firstShown"*) ;;
    *) fail "viewer-keys: the PDF Ctrl+S wrote is not the Cash Book from $firstShown" ;;
  esac
}

# The document viewer over the patient's sheet; Esc brings back the patient's window.
viewerKeys document frm_ReportViewer "the patient's sheet" frm_PatientsInfo
# The Chart Of Accounts: nothing was open behind it.
viewerKeys chart frm_rpt_COA "the Chart Of Accounts" -

# date-by-enter: Enter from the business unit to the From date, the date as eight digits, Enter.
waitFor date-by-enter
keys Return
typeText "$first"
keys Return
go date-by-enter
shown="$(after date-by-enter 'shows frm_rpt_DayBookReport/dtp_From')"
[ "$shown" = "shows frm_rpt_DayBookReport/dtp_From | $firstShown" ] ||
  fail "date-by-enter: \"$first\" typed shows as \"${shown#*| }\", not $firstShown"

# A report window: the shown Cash Book, the focus where the date left it.
viewerKeys report frm_rpt_DayBookReport "the Cash Book" - saveCashBook

# exit: Shut Down (Ctrl+W), Yes, the exit backup, exit code 0.
waitFor exit
keys ctrl+w
for _ in $(seq 600); do
  kill -0 "$hospital" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$hospital" 2>/dev/null && fail "exit: Hospital still runs 60 s after Ctrl+W and Yes"
status=0
wait "$hospital" || status=$?
[ "$status" -eq 0 ] || fail "exit: Hospital ended with exit code $status"
echo "The optimized Hospital held every path with a real keyboard:" \
  "enter-save, ctrl-f4, viewer-keys (the document viewer, the Chart Of Accounts, a report" \
  "window), date-by-enter, exit."
if [ "$keep" -ne 0 ]; then echo "The screenshots and logs are in $work."; fi
