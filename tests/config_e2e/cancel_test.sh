#!/usr/bin/env bash
# "Cancel" ends the tool and writes nothing.
source "$(dirname "$0")/config_lib.sh"
config_start "$1"
config_click_cancel
e2e_wait_exit 10
[[ $exit_code == 0 ]] || e2e_fail "zandorconfig ended with $exit_code; stderr: $(cat "$work/stderr.txt")"
[[ -f d3d.ini ]] && e2e_fail "Cancel wrote d3d.ini"
echo "cancel: ended, nothing written"
