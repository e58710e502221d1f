#!/usr/bin/env bash
# The program exports its own code to the WebKit module and nothing the
# engine's libraries define too: a function both define would be called
# in the program's copy, which in a sanitized build checks types the
# engine's objects do not carry. Every symbol the module needs from the
# program is still exported.
set -u
program=$1
module=$2
failures=0

functions() { nm -D --defined-only "$1" | awk '$2 ~ /^[TWi]$/ { print $3 }'; }
exported=$(functions "$program" | sort -u)
libraries=$(ldd "$module" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
shared=$(for library in $libraries; do functions "$library"; done | sort -u | comm -12 - <(echo "$exported"))
if [ -n "$shared" ]; then
    failures=$((failures + 1))
    echo "FAILED the program exports functions its web view's libraries define:"
    c++filt <<<"$shared" | head -20
fi

defined=$( { echo "$exported"; nm -D --defined-only "$program" | awk '{ print $3 }';
             for library in $libraries; do nm -D --defined-only "$library" | awk '{ print $3 }'; done; } |
           sed 's/@.*//' | sort -u)
missing=$(nm -D --undefined-only "$module" | awk '$1 == "U" && $2 !~ /@/ { print $2 }' | sort -u | comm -23 - <(echo "$defined"))
if [ -n "$missing" ]; then
    failures=$((failures + 1))
    echo "FAILED the web view module needs symbols nobody exports:"
    c++filt <<<"$missing" | head -20
fi
exit $((failures > 0))
