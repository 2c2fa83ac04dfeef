# Sourced by the scripts that measure the saver (measure_saver.sh, compare_savers.sh), so that their
# figures are taken alike: the prepared pictures the saver runs on, a process's CPU and free displays.

# Writes the two prepared pictures into folder $1, where the saver looks for them beside its program.
saver_pictures() {
  convert -size 64x64 xc:black -fill '#e0c040' -draw 'circle 32,32 32,6' -fill '#4080e0' -draw 'rectangle 24,24 40,40' \
    BMP3:"$1/Fendra_Obj.bmp"
  convert -size 512x384 gradient:'#305080-#102010' -fill '#806030' -draw 'rectangle 0,300 512,384' BMP3:"$1/Fendra_Back.bmp"
}

# The user and system CPU of process $1 so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Prints up to $1 X display numbers that no server uses, one a line.
free_displays() {
  local found=0
  for n in $(seq 150 199); do
    [[ $found -lt $1 ]] || return 0
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    echo "$n"
    found=$((found + 1))
  done
}
