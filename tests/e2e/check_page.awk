# Checks that words stand on a printed page where the 640 x 480 page grid
# puts them.
#
#   awk -f check_page.awk EXPECTED WORDS
#
# EXPECTED: lines "WORD GRID_X GRID_Y EDGE [comment]", EDGE left or right
# (the word's left or right edge stands at GRID_X) or any (only the y is
# checked); "#" starts a comment line. A line of four fields separated by
# tabs, "TEXT<TAB>GRID_X<TAB>GRID_Y<TAB>EDGE", expects the whole text: its
# words one after the other on the line, a space apart, the first word's left
# edge (the last word's right edge) at GRID_X, each word as itself.
# WORDS: the output of pdftotext -bbox. The grid is stretched over the page
# size, or in y over the printable area's height in points when the variable
# printable_height gives one (the area starting at the top of the page); each word must stand within 3 pt of its x and its box must begin
# between 2 pt above and 6 pt below its grid y (the box starts at the
# glyphs, a little under the top of the text cell).
# Exits 1 when any word is missing or misplaced, listing each.

function unescape(text) {
  gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text)
  gsub(/&quot;/, "\"", text); gsub(/&apos;/, "'", text); gsub(/&amp;/, "\\&", text)
  return text
}

function attribute(line, name,    rest) {
  rest = substr(line, index(line, name "=\"") + length(name) + 2)
  return substr(rest, 1, index(rest, "\"") - 1) + 0
}

FNR == NR {
  if ($0 ~ /^[ \t]*(#|$)/) next
  n++
  if (split($0, f, "\t") == 4) {
    want[n] = f[1]; gx[n] = f[2]; gy[n] = f[3]; edge[n] = f[4]
  } else {
    want[n] = $1; gx[n] = $2; gy[n] = $3; edge[n] = $4
  }
  next
}

/<page / { width = attribute($0, "width"); height = attribute($0, "height") }

/<word / {
  text = $0
  sub(/^.*<word [^>]*>/, "", text)
  sub(/<\/word>.*$/, "", text)
  words++
  word[words] = unescape(text)
  x0[words] = attribute($0, "xMin"); x1[words] = attribute($0, "xMax")
  y0[words] = attribute($0, "yMin"); y1[words] = attribute($0, "yMax")
}

# The word next to word w on its line, a space apart, to the right (step 1)
# or to the left (step -1); 0 when there is none.
function beside(w, step,    v, best, gap, limit) {
  best = 0
  limit = 0.6 * (y1[w] - y0[w])
  for (v = 1; v <= words; v++) {
    if (v == w || (y0[v] - y0[w])^2 > 0.25) continue
    gap = step > 0 ? x0[v] - x1[w] : x0[w] - x1[v]
    if (gap < -0.5 || gap > limit) continue
    if (best == 0 || (step > 0 ? x0[v] < x0[best] : x1[v] > x1[best])) best = v
  }
  return best
}

# Whether the words of the text `text` stand one after the other from word w,
# its first word (step 1) or its last (step -1).
function whole_from(w, text, step,    p, k, j, v) {
  k = split(text, p, " ")
  v = w
  for (j = step > 0 ? 2 : k - 1; j >= 1 && j <= k; j += step) {
    v = beside(v, step)
    if (v == 0 || word[v] != p[j]) return 0
  }
  return 1
}

END {
  if (width <= 0 || height <= 0) { print "no page in the word list"; exit 1 }
  sx = width / 640; sy = (printable_height > 0 ? printable_height : height) / 480
  bad = 0
  for (i = 1; i <= n; i++) {
    x = gx[i] * sx; y = gy[i] * sy
    found = 0; nearest = ""
    k = split(want[i], part, " ")
    step = edge[i] == "right" ? -1 : 1
    first = step > 0 ? part[1] : part[k]
    for (w = 1; w <= words; w++) {
      if (word[w] != first) continue
      at = edge[i] == "right" ? x1[w] : x0[w]
      if ((edge[i] == "any" || (at - x <= 3 && x - at <= 3)) && y0[w] - y >= -2 && y0[w] - y <= 6) {
        if (k == 1 || whole_from(w, want[i], step)) {
          found = 1
          break
        }
        nearest = nearest sprintf(" (%.1f, %.1f) not whole", at, y0[w])
        continue
      }
      nearest = nearest sprintf(" (%.1f, %.1f)", at, y0[w])
    }
    if (!found) {
      bad++
      printf "  %s: expected at (%.1f, %.1f) pt, %s\n", want[i], x, y,
             nearest == "" ? "not on the page" : "found at" nearest
    }
  }
  printf "  %d of %d words in place on a page of %.0f x %.0f pt\n", n - bad, n, width, height
  exit bad > 0
}
