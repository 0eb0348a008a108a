#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The manual pages render cleanly: groff gives no warning, and no tag of a tagged paragraph (.TP)
# runs over its line, which leaves its second half where the text belongs.
# Usage: check_man.sh <page>...
set -uo pipefail
status=0
for page in "$@"; do
    avisos=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
    if [[ -n $avisos ]]; then
        echo "FALHA: $page: $avisos" >&2
        status=1
    fi
    # At 80 columns, as a terminal shows it: a blank line, two lines at one indentation and then the
    # text 7 columns further in is a tag that took two lines.
    quebradas=$(groff -k -man -Tutf8 -rLL=78n -P-cbou "$page" 2>/dev/null | awk '
        function recuo(l) { match(l, /^ */); return RLENGTH }
        {
            if (n >= 3 && a == "" && b != "" && c != "" && $0 != "" &&
                recuo(b) == recuo(c) && recuo($0) == recuo(c) + 7)
                print "  " b "\n  " c
            a = b; b = c; c = $0; n++
        }')
    if [[ -n $quebradas ]]; then
        echo "FALHA: $page: rótulo em duas linhas:" >&2
        echo "$quebradas" >&2
        status=1
    fi
done
exit $status
