#!/usr/bin/env bash
# The program (with the project's libraries, when they are shared objects)
# exports its own code to the WebKit module and nothing the engine's
# libraries define too: a function both define would be called
# in the program's copy, which in a sanitized build checks types the
# engine's objects do not carry. Every symbol the module needs from the
# program is still exported.
set -u
program=$1
module=$2
failures=0

functions() { nm -D --defined-only "$1" | awk '$2 ~ /^[TWi]$/ { print $3 }'; }
# The system's libraries an object is linked with, or the others (the
# project's own, when its libraries are shared objects).
linked() { ldd "$1" | awk -v sys="$2" '$2 == "=>" && $3 ~ /^\// && (($3 ~ /^\/(usr\/)?lib/) == sys) { print $3 }'; }
own="$program $(linked "$program" 0)"
exported=$(for object in $own; do functions "$object"; done | sort -u)
libraries=$(linked "$module" 1)
shared=$(for library in $libraries; do functions "$library"; done | sort -u | comm -12 - <(echo "$exported"))
if [ -n "$shared" ]; then
    failures=$((failures + 1))
    echo "FAILED the program exports functions its web view's libraries define:"
    c++filt <<<"$shared" | head -20
fi

defined=$( { for object in $own $libraries; do nm -D --defined-only "$object" | awk '{ print $3 }'; done; } |
           sed 's/@.*//' | sort -u)
missing=$(nm -D --undefined-only "$module" | awk '$1 == "U" && $2 !~ /@/ { print $2 }' | sort -u | comm -23 - <(echo "$defined"))
if [ -n "$missing" ]; then
    failures=$((failures + 1))
    echo "FAILED the web view module needs symbols nobody exports:"
    c++filt <<<"$missing" | head -20
fi
exit $((failures > 0))
