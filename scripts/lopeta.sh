# Sourced by the tests that start the real program on an X display: a click
# on "Lopeta" must end it with status 0 within 10 s.

form1_source="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../windows/form1.cpp"

# The twips rectangle that windows/form1.cpp, the one place that lays out the
# main window, gives a control, moved by that of the frame it is in:
# "left top width height".
form1_twips() {
    local control=$1 line container rect left top x y width height
    line=$(grep -F "\"$control\"," "$form1_source") || return 1
    rect=$(sed -n 's/.*"'"$control"'",.*{\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)}.*/\1 \2 \3 \4/p' <<<"$line")
    container=$(sed -n 's/.*[(, ]\([A-Za-z0-9]*\))\{0,1\}, "'"$control"'",.*/\1/p' <<<"$line")
    [ -n "$rect" ] && [ -n "$container" ] || return 1
    if [ "$container" != this ]; then
        local outer
        outer=$(form1_twips "$container") || return 1
        read -r left top _ _ <<<"$outer"
        read -r x y width height <<<"$rect"
        rect="$((left + x)) $((top + y)) $width $height"
    fi
    echo "$rect"
}

# The centre of a control of the main window, in the pixels of the window
# as it is shown: laid out as the program lays it out, 15 twips to a pixel,
# then scaled as the window's width is to that of its client area in twips.
# Usage: form1_centre WINDOW_ID CONTROL
form1_centre() {
    local window=$1 control=$2 rect client shown
    rect=$(form1_twips "$control")
    client=$(sed -n 's/.*KOLIKKOMAT_MAIN_TITLE), [0-9]*, [0-9]*, \([0-9]*\), [0-9]*,.*/\1/p' "$form1_source")
    if [ -z "$rect" ] || [ -z "$client" ]; then
        echo "FAIL: $form1_source does not lay out $control as this script reads it" >&2
        return 1
    fi
    shown=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: \([0-9]*\)x.*/\1/p')
    # Rounded as twipsToPixels rounds each of the control's coordinates.
    awk -v rect="$rect" -v client="$client" -v shown="$shown" 'BEGIN {
        split(rect, t, " ")
        for (i = 1; i <= 4; i++) p[i] = int((t[i] + 7) / 15)
        scale = shown / int((client + 7) / 15)
        printf "%d %d\n", (p[1] + p[3] / 2) * scale, (p[2] + p[4] / 2) * scale
    }'
}

quit_with_lopeta() {
    local window=$1 pid=$2 status=0 centre
    centre=$(form1_centre "$window" Command16) || return 1
    # shellcheck disable=SC2086 # the two coordinates
    xdotool mousemove --window "$window" $centre click 1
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
