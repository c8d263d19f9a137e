# Checks that words stand on a printed page where the 640 x 480 page grid
# puts them.
#
#   awk -f check_page.awk EXPECTED WORDS
#
# EXPECTED: lines "WORD GRID_X GRID_Y EDGE [comment]", EDGE left or right
# (the word's left or right edge stands at GRID_X) or any (only the y is
# checked); "#" starts a comment line.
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
  want[n] = $1; gx[n] = $2; gy[n] = $3; edge[n] = $4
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
  y0[words] = attribute($0, "yMin")
}

END {
  if (width <= 0 || height <= 0) { print "no page in the word list"; exit 1 }
  sx = width / 640; sy = (printable_height > 0 ? printable_height : height) / 480
  bad = 0
  for (i = 1; i <= n; i++) {
    x = gx[i] * sx; y = gy[i] * sy
    found = 0; nearest = ""
    for (w = 1; w <= words; w++) {
      if (word[w] != want[i]) continue
      at = edge[i] == "right" ? x1[w] : x0[w]
      if ((edge[i] == "any" || (at - x <= 3 && x - at <= 3)) && y0[w] - y >= -2 && y0[w] - y <= 6) {
        found = 1
        break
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
