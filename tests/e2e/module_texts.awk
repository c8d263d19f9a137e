# Every text of a resource module that the page of examples/full.json shows,
# filled as the utility fills it, with its place on the 640 x 480 page grid,
# as check_page.awk reads whole texts: "TEXT<TAB>GRID_X<TAB>GRID_Y<TAB>EDGE".
#
#   awk -F '\t' -f module_texts.awk STRINGS_AND_ROWS
#
# Input: lines "s<TAB>ID<TAB>TEXT" (e2e_probe strings, "-" for a missing
# string) and "r<TAB>ROW<TAB>SHOWN<TAB>X<TAB>Y<TAB>ALIGN<TAB>LABEL" (e2e_probe
# rows). The page's own words (strings 6600 to 6606: the word beside the
# duplex rows, the file list's headers, the default source's format, the
# orientation suffixes) are the module's, or the utility's English word
# where the module lacks one. Any other text the module lacks is printed as
# "missing-string-ID", which no page holds. model_edge: the edge of the model
# text that stands at its place (right unless given; any: its line alone).

$1 == "s" { text[$2] = $3; next }
$1 == "r" { shown[$2] = $3; x[$2] = $4; y[$2] = $5; align[$2] = $6; label[$2] = $7; next }

function s(id) { return (id in text) && text[id] != "-" ? text[id] : "missing-string-" id }
function word(id, english) { return (id in text) && text[id] != "-" && text[id] != "" ? text[id] : english }
function place(t, gx, gy, edge) { printf "%s\t%d\t%d\t%s\n", t, gx, gy, edge }

END {
  duplex = word(6600, "Duplex"); id_header = word(6601, "ID"); name_header = word(6602, "File Name")
  contents_header = word(6603, "Contents"); tray = word(6604, "Tray %d")
  se = word(6605, "(SE)"); le = word(6606, "(LE)")
  model = s(6424)
  sub(/%s/, "Workgroup Laser 40N", model)
  place(s(6300), 50, 45, "left"); place(model, 550, 45, model_edge == "" ? "right" : model_edge)
  place(s(6425), 55, 75, "left"); place(s(6426), 55, 100, "left")
  place(s(6427), 55, 122, "left"); place(s(6428), 330, 122, "left")
  place(s(6429), 70, 132, "left"); place(s(6430), 70, 289, "left")
  place(s(6431), 70, 323, "left"); place(s(6303), 70, 345, "left")
  place(duplex, 80, 254, "left")
  place(id_header, 80, 355, "left"); place(name_header, 180, 355, "left")
  place(contents_header, 420, 355, "left")
  # The ten files' kinds: 0 and 1 bitmap fonts (numbers 84, 85), 2 and 3
  # outline fonts (91, 92), then kinds 4 to 7, 11 and 12.
  kind[0] = sprintf(s(6514), 84); kind[1] = sprintf(s(6514), 85)
  kind[2] = sprintf(s(6515), 91); kind[3] = sprintf(s(6515), 92)
  kind[4] = s(6516); kind[5] = s(6517); kind[6] = s(6518); kind[7] = s(6519)
  kind[8] = s(6523); kind[9] = s(6524)
  for (i = 0; i < 10; i++) place(kind[i], 420, 362 + 7 * i, "left")
  # The rows' values: the default source (tray 2), the papers of trays 1 to 4
  # and of the further source (A4, A4 long edge first, Letter, Legal, A5),
  # the custom size, the trays' and duplex states, the settings and
  # timeouts, the network state and speed, the memory, and the record's own
  # texts.
  on = s(6506); off = s(6507)
  value[3] = sprintf(tray, 2)
  value[5] = s(6539) se; value[6] = s(6539) le; value[7] = s(6534) se
  value[8] = s(6535) se; value[10] = s(6540) se
  value[12] = sprintf(s(6533), 120, 5); value[13] = sprintf(s(6533), 250, 0)
  value[15] = off; value[16] = on; value[17] = on; value[18] = on
  value[20] = off; value[21] = on; value[22] = off; value[23] = off
  value[24] = sprintf(s(6532), 5); value[25] = on; value[26] = on
  value[27] = sprintf(s(6531), 15)
  value[31] = s(6530); value[32] = sprintf(s(6513), 100); value[38] = sprintf(s(6527), 64)
  value[28] = "192.168. 10. 25"; value[29] = "255.255.255. 0"; value[30] = "192.168. 10. 1"
  value[33] = "00:1B:7C:3A:9E:21"; value[34] = "WL40N-3A9E21"; value[37] = "FW 2.14.07"
  for (row in shown) {
    if (shown[row] == 0) continue
    edge = align[row] == 2 ? "right" : align[row] == 0 ? "any" : "left"
    place(label[row], x[row], y[row], edge)
    if (row in value) place(value[row], x[row] <= 300 ? 180 : 420, y[row], edge)
  }
}
