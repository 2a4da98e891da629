# Sourced by the scripts that start programs in their own X server.

# Ends a process this script started: politely first, then for sure. Only
# what the script started is ever signalled.
stop_pid() {
    local pid=$1 i
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 30; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# Starts an X server of the script's own on a free display; its log is
# FOLDER/xvfb.log. Sets xvfb_pid, exports DISPLAY, and sets root_win to the
# root window's id. Fails when the server does not come up.
start_xvfb() { # FOLDER
    local display= i
    : >"$1/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/displayfd" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        read -r display <"$1/displayfd" 2>/dev/null
        [[ -n $display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $display ]] || return 1
    export DISPLAY=:$display
    root_win=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n1)
}
