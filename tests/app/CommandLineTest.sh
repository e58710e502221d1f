#!/usr/bin/env bash
# The program's options: --help prints them and succeeds; an unknown
# window name and a display that cannot be opened fail with a message; a
# snapshot of the terminal leaves the program folder whose market data it
# reads as it was, once what a killed session left there is undone.
set -u
program=$1
failures=0
passes=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export JOLENSTAR_HOME="$scratch/home"

# expect NAME STATUS PATTERN COMMAND...: the command ends with STATUS and
# its output holds PATTERN.
expect() {
    local name=$1 status=$2 pattern=$3
    shift 3
    local output actual
    output=$("$@" 2>&1)
    actual=$?
    if [ "$actual" -eq "$status" ] && grep -q -- "$pattern" <<<"$output"; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAILED $name: status $actual (wanted $status), output:"
        echo "$output"
    fi
}

expect help 0 "--window NAME" "$program" --help
expect help-lists-windows 0 "page-setup-dialog" "$program" --help
expect unknown-window 2 'no window is named "nope"; the windows are mdi, ' \
    "$program" --headless --snapshot "$scratch/x.png" --window nope
expect missing-value 2 "--snapshot needs a value" "$program" --headless --snapshot
expect no-display 1 "cannot open the display" env DISPLAY=:9999 WAYLAND_DISPLAY= "$program"
expect snapshot 0 "" "$program" --headless --snapshot "$scratch/mdi.png" --window mdi
[ -s "$scratch/mdi.png" ] || { failures=$((failures + 1)); echo "FAILED snapshot: no picture"; }

# The user's bar files are read through links from a folder of the
# snapshot's own, which goes once the program has ended, however it ends.
listing() { (cd "$1" && find . | sort); }
# waits FOLDER TEST: whether TEST holds for the folder within ten seconds.
waits() {
    local i
    for i in $(seq 100); do
        "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}
empty() { [ -z "$(ls -A "$1")" ]; }
has_data() { compgen -G "$1/*/data" >/dev/null; }
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR" "$scratch/market/data/SH/day" "$scratch/market/LOND/SH" "$scratch/market/Setting"
printf 'bars' >"$scratch/market/data/SH/day/600000.day"
printf 'ticks' >"$scratch/market/LOND/SH/600000.tik"
before=$(listing "$scratch/market")
touch "$scratch/started"
expect terminal-snapshot 0 "" env JOLENSTAR_HOME="$scratch/market" "$program" --headless --snapshot "$scratch/terminal.png"
[ -s "$scratch/terminal.png" ] || { failures=$((failures + 1)); echo "FAILED terminal-snapshot: no picture"; }
[ "$(listing "$scratch/market")" = "$before" ] && [ -z "$(find "$scratch/market" -newer "$scratch/started")" ] ||
    { failures=$((failures + 1)); echo "FAILED terminal-snapshot: the program folder changed"; }
waits "$TMPDIR" empty || { failures=$((failures + 1)); echo "FAILED terminal-snapshot: its folder is left"; }
JOLENSTAR_HOME="$scratch/market" "$program" --headless --snapshot "$scratch/killed.png" >/dev/null 2>&1 &
killed=$!
waits "$TMPDIR" has_data || { failures=$((failures + 1)); echo "FAILED killed-snapshot: no folder"; }
kill -9 "$killed"
wait "$killed" 2>/dev/null
waits "$TMPDIR" empty || { failures=$((failures + 1)); echo "FAILED killed-snapshot: its folder is left"; }

# A session of the quote server killed half way through its day: the
# program's start, a snapshot's too, puts the folder back as it was
# before the day, before anything reads it.
dead=$(sh -c 'echo $$')
mkdir -p "$scratch/market/DataRollback/0/SH/day"
cp "$scratch/market/data/SH/day/600000.day" "$scratch/market/DataRollback/0/SH/day/"
printf 'half a day' >"$scratch/market/data/SH/day/600000.day"
printf 'new' >"$scratch/market/data/SH/day/600001.day"
printf '%s\n1data\nwhole\n' "$dead" >"$scratch/market/DataRollback.jnl"
expect killed-session-snapshot 0 "" env JOLENSTAR_HOME="$scratch/market" "$program" --headless --snapshot "$scratch/restored.png"
[ "$(listing "$scratch/market")" = "$before" ] && [ "$(cat "$scratch/market/data/SH/day/600000.day")" = bars ] ||
    { failures=$((failures + 1)); echo "FAILED killed-session-snapshot: the day is not undone"; }

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
