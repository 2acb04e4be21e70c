# Line plots for the benchmark reports, drawn with ImageMagick from two-column text files
# ("x y" a line). Sourced by ./bench.

plot_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# plot_panel OUT.png WIDTH HEIGHT TITLE X_LABEL Y_LABEL DATA [DATA2]: one panel, the y axis
# from 0 (so that a trend is seen at its true size) to a little above the largest value;
# a second series, if given, in another colour.
plot_panel() {
  local out=$1 width=$2 height=$3 title=$4 xlabel=$5 ylabel=$6
  shift 6
  local draw
  draw=$(awk -v W="$width" -v H="$height" -v title="$title" -v xlabel="$xlabel" -v ylabel="$ylabel" '
    function nice(v,   p, f) {  # a round number at or above v
      if (v <= 0) return 1
      p = 10 ^ int(log(v) / log(10)); if (p > v) p /= 10
      f = v / p
      return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * p
    }
    FNR == 1 { series++ }
    { n[series]++; x[series, n[series]] = $1; y[series, n[series]] = $2
      if (!seen || $1 < x0) x0 = $1; if (!seen || $1 > x1) x1 = $1; if (!seen || $2 > y1) y1 = $2; seen = 1 }
    END {
      if (!seen) { x1 = 1; y1 = 1 }
      if (x0 > 0) x0 = 0  # every series here counts from the start of its run
      if (x1 == x0) x1 = x0 + 1
      ytop = nice(y1 * 1.05)
      L = 70; R = W - 20; T = 34; B = H - 44
      printf "fill #222222 font-size 15 text %d,22 \"%s\" fill none ", L, title
      printf "font-size 12 stroke-width 1 "
      for (i = 0; i <= 4; i++) {
        yy = B - (B - T) * i / 4
        printf "stroke #dddddd line %d,%d %d,%d ", L, yy, R, yy
        printf "stroke none fill #444444 text %d,%d \"%.3g\" fill none ", 8, yy + 4, ytop * i / 4
        xx = L + (R - L) * i / 4
        printf "stroke none fill #444444 text %d,%d \"%.3g\" fill none ", xx - (i == 4 ? 30 : 8), B + 18, x0 + (x1 - x0) * i / 4
      }
      printf "stroke #444444 line %d,%d %d,%d line %d,%d %d,%d ", L, T, L, B, L, B, R, B
      printf "stroke none fill #444444 text %d,%d \"%s\" ", (L + R) / 2 - 40, H - 8, xlabel
      printf "text %d,%d \"%s\" fill none ", L + 6, T + 12, ylabel
      split("#1f5fbf #c0392b", colour, " ")
      for (s = 1; s <= series; s++) {
        printf "stroke %s stroke-width 1.2 polyline ", colour[s]
        for (i = 1; i <= n[s]; i++)
          printf "%.1f,%.1f ", L + (R - L) * (x[s, i] - x0) / (x1 - x0), B - (B - T) * y[s, i] / ytop
      }
    }' "$@")
  convert -size "${width}x${height}" xc:white -font "$plot_font" -fill none -draw "$draw" "$out"
}
