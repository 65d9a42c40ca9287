# Sourced by the tests that start the real program on an X display: a click
# on "Lopeta" must end it with status 0 within 10 s.
# "Lopeta" (Command16) lies at twips (1800,2640) in Frame1, itself at
# (240,1920), 975x495 twips in size: its centre is pixel (168,320) of the
# 239x365 client area, 15 twips to a pixel.
quit_with_lopeta() {
    local window=$1 pid=$2 status=0
    xdotool mousemove --window "$window" 168 320 click 1
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" || true
        echo "FAIL: the program still runs 10 s after the click on Lopeta"
        return 1
    fi
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: the program ended with status $status after the click on Lopeta"
        return 1
    fi
}
