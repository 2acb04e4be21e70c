# What the desktop end-to-end tests share: an X server of their own shaped as the case needs
# (several screens, a large screen, X resources, a window manager), on which the config
# tool's and the game's end-to-end helpers then run.

# Starts Xvfb with the given arguments (e.g. -screen 0 1280x1024x24) and points DISPLAY at
# it; called before the helpers are sourced, which need a display.
desktop_server() {
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
  local fd number
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" "$@" -nolisten tcp -noreset >/dev/null 2>&1 &
  desktop_server_pid=$!
  disown "$desktop_server_pid"
  trap 'kill $desktop_server_pid 2>/dev/null || true' EXIT
  read -r -t 10 -u "$fd" number || { echo "FAIL: Xvfb $* did not start" >&2; exit 1; }
  export DISPLAY=":$number"
  desktop_display=$number
  e2e_display_ready=1
}

# After the helpers are sourced: the server ends with whatever the test started.
desktop_helpers_loaded() {
  helper_pids+=("$desktop_server_pid")
  trap 'e2e_cleanup' EXIT
}
