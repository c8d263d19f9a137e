# The storm's records, drawn from a seed: random bytes, an example record with
# mutated bytes, or a file of the wrong size. Writes the bytes on standard
# output (run it with LC_ALL=C, so that every byte is written as it is).
#
#   awk -v s=SEED -v kind=random|mutated|wrong-size -v data="BYTES" \
#       -f scripts/storm/record-mutator.awk >RECORD
#
# data holds the example record's 824 bytes as decimal numbers (od -An -tu1)
# for kind=mutated. A mutated record gets one to six mutations: flipped bits,
# bytes set to extremes, a text field without its NUL, file kinds, codes and
# flags, dimensions and capacity, or a run of random bytes.

function byte() { return int(rand() * 256) }
function any(n) { return int(rand() * n) }
function text_byte(   r) {  # printable, high, or control; never NUL
  r = rand()
  if (r < 0.7) return 32 + any(95)
  if (r < 0.95) return 128 + any(128)
  return 1 + any(31)
}
BEGIN {
  srand(s)
  size = 824
  if (kind == "wrong-size") {
    split("0 1 100 823 825 1648 4096", sizes, " ")
    size = sizes[any(7) + 1]
    for (i = 0; i < size; i++) b[i] = byte()
  } else if (kind == "random") {
    printable = rand() < 0.25
    for (i = 0; i < size; i++) b[i] = printable ? text_byte() : byte()
  } else {
    n = split(data, d, " ")
    for (i = 0; i < 824; i++) b[i] = d[i + 1] + 0
    ops = 1 + any(6)
    for (op = 0; op < ops; op++) {
      r = rand()
      if (r < 0.15) {                      # flipped bits
        for (k = any(16); k >= 0; k--) { i = any(824); b[i] = xor(b[i], 2 ^ any(8)) }
      } else if (r < 0.30) {               # bytes set to extremes or at random
        for (k = any(16); k >= 0; k--) { i = any(824); v = rand(); b[i] = v < 0.3 ? 0 : v < 0.6 ? 255 : byte() }
      } else if (r < 0.50) {               # a text field without its NUL
        split("16:60 76:20 122:18 142:32", fields, " ")
        f = any(14)
        if (f < 4) { split(fields[f + 1], p, ":"); at = p[1]; len = p[2] }
        else { at = 174 + 65 * (f - 4); len = 64 }
        for (i = 0; i < len; i++) b[at + i] = text_byte()
      } else if (r < 0.62) {               # file kinds
        for (k = any(10); k >= 0; k--) { v = rand(); b[174 + 65 * any(10) + 64] = v < 0.5 ? any(14) : byte() }
      } else if (r < 0.80) {               # codes, flags and option bytes
        split("96 97 98 99 100 101 106 107 108 109 140", codes, " ")
        for (k = any(6); k >= 0; k--) b[codes[any(11) + 1]] = byte()
      } else if (r < 0.90) {               # dimensions and capacity
        at = 4 + 4 * any(3); v = rand()
        for (i = 0; i < 4; i++) b[at + i] = v < 0.3 ? 255 : v < 0.5 ? 0 : byte()
      } else {                             # a run of random bytes
        at = any(824); len = 1 + any(100)
        for (i = at; i < at + len && i < 824; i++) b[i] = byte()
      }
    }
  }
  for (i = 0; i < size; i++) printf "%c", b[i]
}
function xor(a, m) { return int(a / m) % 2 ? a - m : a + m }
