# Mutates the source of a resource module (the English module's .rc with the
# layout rows in place): the storm's mutations of a module, drawn from a seed.
#
#   awk -v s=SEED -v out=OUT.rc -f scripts/storm/module-mutator.awk TEMPLATE.rc
#
# Writes the mutated source to OUT.rc and prints what was done, one mutation a
# word: string-missing, format-conversions, text-overlong, row-random,
# text-random, wait-dialog-missing, confirm-dialog-missing,
# printing-dialog-missing, icon-missing. One to five mutations are drawn.
#
# To make one mutation of one class, as a test of the module check does, set
#   only=CLASS        that class, once (a dialog class names its dialog)
#   target=KEY        the string it changes, by the key its line starts with
#                     in the source ("IDS_INFO2", "4005", "IDS_PAPER_FIRST + 11")
#   with_text=TEXT    the new text (text-overlong, text-random, row-random)
#   with_conversion=CONV  the conversion a format gets (format-conversions),
#   place=replace     in place of its first conversion, or place=append after
#                     its text
# Whatever is not set is drawn as the storm draws it; nothing set draws exactly
# what the storm draws.
function any(n) { return int(rand() * n) }
function pick(list,   w, n) { n = split(list, w, "|"); return w[any(n) + 1] }
function rc_text(n,   t, r, i) {       # random text for an .rc string
  t = ""
  for (i = 0; i < n; i++) {
    r = rand()
    if (r < 0.70) c = substr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-+()[]/#&*=!?", any(80) + 1, 1)
    else if (r < 0.85) c = pick("ä|ß|€|Ž|‰|é|ÿ|«")
    else if (r < 0.95) c = pick("%d|%s|%02d|%%|%x|%c|%u|%i")
    else c = "\"\""
    t = t c
  }
  return t
}
function conversion() {
  if (with_conversion != "") return with_conversion
  return pick("%s|%S|%ls|%n|%p|%x|%lld|%I64d|%*d|%.*s|%5$d|%-0+# 030.40d|%|%%|%c|%d%d%d%d|%s%s%s|%99999d|%.99999d|%2147483648d|%f|%e|%hhd|%lu|%02i|%#X|%-d|%.0s|%+.3d")
}
function row_text(   t, n, i, r, sep) {
  if (rand() < 0.4) {                  # the English row with one field changed
    n = split(text[k], f, ",")
    f[any(n) + 1] = " " number()
    t = f[1]; for (i = 2; i <= n; i++) t = t "," f[i]
    return t
  }
  n = any(13); t = ""
  for (i = 0; i < n; i++) {
    sep = pick(",|, |;| |,,|:|/|  ,")
    t = t (i ? sep : "") (rand() < 0.85 ? number() : pick("|x| |+|-|0x10|1e3|--5"))
  }
  return t
}
function number(   r) {
  r = rand()
  if (r < 0.5) return any(700)
  if (r < 0.6) return -any(1000)
  if (r < 0.7) return 7000 + any(60)
  return pick("0|1|2|5|-1|640|480|65535|65536|2147483647|2147483648|-2147483648|-2147483649|99999999999|4294967296")
}
# The line of list `lines` (count n) to change: the target's, or one drawn.
function chosen(lines, n,   i) {
  if (target == "") return lines[any(n) + 1]
  for (i = 1; i <= n; i++) if (key[lines[i]] == target) return lines[i]
  print "module-mutator: no line of this kind for " target > "/dev/stderr"
  exit 2
}
{ line[NR] = $0 }
/^[ \t]+[A-Z0-9_]+([ \t]*\+[ \t]*[0-9]+)?,[ \t]*"/ {
  strings[++nstrings] = NR
  start = index($0, "\""); rest = substr($0, start + 1); stop = index(rest, "\"")
  head[NR] = substr($0, 1, start); text[NR] = substr(rest, 1, stop - 1); tail[NR] = substr(rest, stop)
  k = $0; sub(/^[ \t]+/, "", k); sub(/[ \t]*,.*/, "", k); gsub(/[ \t]+/, " ", k); key[NR] = k
  if (text[NR] ~ /%/) formats[++nformats] = NR
  if ($0 ~ /^[ \t]+40[0-3][0-9],/) rows[++nrows] = NR
}
/^IDD_[A-Z]+ DIALOGEX/ { dialog[$1] = NR }
/^IDI_APP ICON/ { icon = NR }
END {
  srand(s)
  ops = only != "" ? 1 : 1 + any(5); done = ""
  split("string-missing 0.10|format-conversions 0.30|text-overlong 0.50|row-random 0.70|text-random 0.80|wait-dialog-missing 0.90|confirm-dialog-missing 0.90|printing-dialog-missing 0.90|icon-missing 0.99", classes, "|")
  for (op = 0; op < ops; op++) {
    r = rand()
    if (only != "") {                  # a draw that falls in that class
      r = -1
      for (i in classes) { split(classes[i], cls, " "); if (cls[1] == only) r = cls[2] }
      if (r < 0) { print "module-mutator: no mutation class " only > "/dev/stderr"; exit 2 }
    }
    if (r < 0.20) {
      k = chosen(strings, nstrings); drop[k] = 1; done = done " string-missing"
    } else if (r < 0.40) {
      k = chosen(formats, nformats)
      how = place != "" ? place : rand() < 0.6 ? "replace" : "append"
      if (how == "replace" && match(text[k], /%[-+ #0]*[0-9]*(\.[0-9]+)?[a-zA-Z]/))
        text[k] = substr(text[k], 1, RSTART - 1) conversion() substr(text[k], RSTART + RLENGTH)
      else
        text[k] = text[k] " " conversion()
      done = done " format-conversions"
    } else if (r < 0.55) {
      k = chosen(strings, nstrings); text[k] = with_text != "" ? with_text : rc_text(40 + any(360)); done = done " text-overlong"
    } else if (r < 0.75) {
      k = chosen(rows, nrows); text[k] = with_text != "" ? with_text : row_text(); done = done " row-random"
    } else if (r < 0.87) {
      k = chosen(strings, nstrings); text[k] = with_text != "" ? with_text : rc_text(any(40)); done = done " text-random"
    } else if (r < 0.95) {
      d = only != "" ? "IDD_" toupper(substr(only, 1, index(only, "-") - 1)) : pick("IDD_WAIT|IDD_CONFIRM|IDD_PRINTING")
      for (k = dialog[d]; line[k] != "END"; k++) drop[k] = 1
      drop[k] = 1; done = done " " tolower(substr(d, 5)) "-dialog-missing"
    } else {
      drop[icon] = 1; done = done " icon-missing"
    }
  }
  for (k = 1; k <= NR; k++) {
    if (k in drop) continue
    if (k in text) print head[k] text[k] tail[k] > out
    else print line[k] > out
  }
  print substr(done, 2)
}
