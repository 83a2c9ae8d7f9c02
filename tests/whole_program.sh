#!/usr/bin/env bash
# Starts the real program on a screen of its own and works through a day's tasks with the keyboard alone.
set -euo pipefail
bin=$1
export HOME
HOME=$(mktemp -d)
export XDG_RUNTIME_DIR=$HOME XDG_CONFIG_HOME=$HOME TAVO_DATA_SOURCE=$HOME/district.db QT_QPA_PLATFORM=xcb
export CUPS_SERVER=$HOME/no-printers
echo leak:libdbus-1 >"$HOME/known-leaks"
export LSAN_OPTIONS=suppressions=$HOME/known-leaks
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$HOME"' EXIT

until_true() {
    local deadline=$((SECONDS + 90))
    until "$@" 2>/dev/null; do
        ((SECONDS < deadline)) || { echo "Gave up waiting for: $* (in front: $(in_front))" >&2; exit 1; }
        sleep 0.02
    done
}
in_front() { xdotool getactivewindow getwindowname; }
is_in_front() { [[ $(in_front) == $1 && $(xdotool getactivewindow) == "$(xdotool getwindowfocus)" ]]; }
# Presses keys once the window of that title has the keyboard.
press_in() { until_true is_in_front "$1"; xdotool key "${@:2}"; }
query() { sqlite3 -cmd '.timeout 5000' "$TAVO_DATA_SOURCE" "$1"; }
has_run() { [ -n "$(query "SELECT 1 FROM Tavo2k_Process WHERE Process_Id = $1")" ]; }
save_as() { until_true is_in_front "$1"; xdotool type "$2"; xdotool key Return; until_true test -f "$2"; }
expect() { [ "$2" = "$3" ] || { echo "$1: expected $3, got $2" >&2; exit 1; }; }

"$bin/tavo-admin" sample "$TAVO_DATA_SOURCE" --schools 30 --blocks 2 --years 2
Xvfb -displayfd 3 -screen 0 1366x768x24 3>"$HOME/display" 2>/dev/null &
until_true test -s "$HOME/display"
export DISPLAY=:$(<"$HOME/display")
openbox --startup "touch $HOME/managed" >/dev/null 2>&1 &
until_true test -f "$HOME/managed"
"$bin/tavo" &
tavo=$!

frame='Tavo - Reports'
press_in 'Tavo - Login' Return
press_in "$frame" ctrl+c
process=0
for level in s v; do
    press_in 'Compilation...' alt+$level space Return
    press_in '*reports compilation' Return
    until_true has_run $((++process))
    press_in '*reports compilation' Return
done
press_in 'Compilation...' alt+c

press_in "$frame" ctrl+r Return ctrl+e
save_as Export "$HOME/report.csv"
press_in "$frame" alt+x alt+x ctrl+s

press_in 'Save School Report Cards...' alt+b Down Return
press_in 'Print/Save School Report Cards' Return
saved() { ls "$HOME"/TAVO2001/REREROVU/EXPORT/*_2010-11.PSR; }
until_true saved
press_in 'Save School Report Cards...' alt+F4

press_in "$frame" ctrl+w
until_true is_in_front 'Open Report'
xdotool type "$(basename "$(saved)")"
xdotool key Return
press_in "$frame" ctrl+p
press_in Print Return
save_as 'Print to a PDF File' "$HOME/cards.pdf"

press_in "$frame" alt+x alt+x
press_in 'R e p o r t s' alt+y
wait $tavo

expect 'compiled schools' "$(query 'SELECT COUNT(*) FROM Tavo2k_Master WHERE ChkBit = 1')" 30
expect 'villages' "$(query "SELECT SUM(VILLAGE) FROM Tavo2kR_Vilsummary WHERE Ac_Year = '2010-11'")" 10
expect 'schools in the report' "$(awk -F, 'NR > 1 { sum += $NF } END { print sum }' "$HOME/report.csv")" \
    "$(query "SELECT COUNT(*) FROM Tavo2k_Master WHERE Ac_Year = '2010-11' AND SchMgt < 10 AND SchCat <> 6")"
expect 'cards' "$(pdftotext "$HOME/cards.pdf" - | grep -c '^Identification')" \
    "$(query "SELECT COUNT(*) FROM Tavo2k_Master WHERE Ac_Year = '2010-11' AND BlkCd = '01' AND SchStatus = 0")"
