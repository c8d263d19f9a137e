# The Korean page read back by OCR, text by text where the page
# puts each: the texts of module_texts.awk cut out of the rendered page, one
# picture each, stacked into one picture for one OCR run, and what OCR read
# in each compared with the text.
#
#   awk -F '\t' -v mode=crops -v width=W -v height=H -f ocr_texts.awk TEXTS
#   awk -F '\t' -v mode=check [-v misread=FILE] [-v alone=FILE] -f ocr_texts.awk CROPS OCR_TSV
#
# mode=crops: TEXTS as module_texts.awk writes them; the page picture is W x H
# pixels. Each text that starts at its place (edge left) gets the box from
# two grid units before its place to a grid unit before the next text to
# its right whose line reaches into the box (the right frame, x 600, when
# none does; the model text, which ends at its place, is taken to start in
# the right column, x 330), at most 300 grid units wide, which keeps the
# stacked picture small; and from a grid unit above its line to the next
# line of the page (7 to 20 grid units). Writes
# "TEXT<TAB>LEFT<TAB>TOP<TAB>WIDTH<TAB>HEIGHT<TAB>STACK_TOP": the box in the
# page picture and where it stands in the stacked picture, each box with a
# white border of `border` pixels (30) around it.
# mode=check: CROPS from mode=crops, then Tesseract's TSV of the stacked
# picture. The characters of each text beyond ASCII (the language's own
# letters) must be read in its box, one after the other, as the text has
# them; what OCR reads before or after them in the box (the notched
# outlines of a bold heading read as stray letters) does not count. Spaces,
# ASCII and full-width punctuation are left out of the comparison: OCR puts
# spaces between characters and leaves some out, and with the language's
# data it reads Latin letters and digits as it likes (pdftotext reads those
# back on the other languages' pages, which the same program draws). A text
# of ASCII alone is not compared. Lists each text read otherwise; exits 1 if
# any. With `misread`, writes the number of each text read otherwise (its
# line in CROPS) into that file. A text that the stacked run misreads is
# read again in its cut-out alone: Tesseract reads a block of lines as one,
# and how it reads one line can change with the lines around it (the same
# cut-out of "양식 오버레이" was read whole alone and with a white border of
# 45 pixels, and as "양식오버레0" with 30 or 60). `alone`: lines
# "NUMBER<TAB>READ", what that second reading read; a text read whole there
# counts as read.

BEGIN {
  if (border == "") border = 30
  if (alone != "")
    while ((getline line < alone) > 0) {
      split(line, field, "\t")
      read_alone[field[1]] = read_alone[field[1]] field[2]
    }
}

# A text as compared: its characters beyond ASCII alone (run in the C
# locale, the bytes of those), full-width punctuation left out.
function normal(text) {
  gsub(/[\001-\177]/, "", text)
  gsub(/，|：|（|）|？|。/, "", text)
  return text
}

mode == "crops" {
  n++
  text[n] = $1; x[n] = $2; y[n] = $3; edge[n] = $4
  if (edge[n] == "right") left_x[n] = 330
  else left_x[n] = $2
  next
}

mode == "check" && FNR == NR {
  n++
  text[n] = $1; top[n] = $6; bottom[n] = $6 + $5 + 2 * border
  next
}

mode == "check" && FNR > 1 && $1 == 5 && $12 != "" {
  middle = $8 + $10 / 2
  for (i = 1; i <= n; i++)
    if (middle >= top[i] && middle < bottom[i]) {
      # Words of one box come in reading order.
      read[i] = read[i] $12
      break
    }
  next
}

END {
  if (mode == "crops") {
    sx = width / 640; sy = height / 480
    stack = 0
    for (i = 1; i <= n; i++) {
      if (edge[i] != "left") continue
      next_y = y[i] + 20
      for (j = 1; j <= n; j++)
        if (y[j] > y[i] + 0.5 && y[j] < next_y) next_y = y[j]
      if (next_y < y[i] + 7) next_y = y[i] + 7
      # The next text to the right whose line reaches into this box.
      next_x = 600
      for (j = 1; j <= n; j++)
        if (j != i && y[j] > y[i] - 7 && y[j] < next_y && left_x[j] > x[i] && left_x[j] < next_x)
          next_x = left_x[j]
      l = int((x[i] - 2) * sx); t = int((y[i] - 1) * sy)
      if (next_x > x[i] + 300) next_x = x[i] + 300
      w = int((next_x - x[i] + 1) * sx); h = int((next_y - y[i]) * sy)
      printf "%s\t%d\t%d\t%d\t%d\t%d\n", text[i], l, t, w, h, stack
      stack += h + 2 * border
    }
  } else {
    bad = 0
    for (i = 1; i <= n; i++) {
      want = normal(text[i])
      if (want == "") { n_ascii++; continue }
      if (index(normal(read[i]), want) > 0) continue
      if ((i in read_alone) && index(normal(read_alone[i]), want) > 0) continue
      bad++
      if (misread != "") print i > misread
      printf "  %s: read as \"%s\"\n", text[i], read[i]
    }
    printf "  %d of %d texts read back whole in their places (%d texts of ASCII alone left out)\n",
           n - n_ascii - bad, n - n_ascii, n_ascii
    exit bad > 0
  }
}
