#!/usr/bin/env bash
# One end-to-end case: the real utility, the sending process cfgsend and the
# queue "PDF" of the tests' own print server under 64-bit Wine, with the tree's
# own prefix. In a test of a ctest worker (scripts/script-lib.sh), the
# worker's copy of the prefix and the worker's queues ("PDF-w3" for "PDF").
#
#   e2e_case.sh CASE TREE SOURCE
#
# CASE is one of
#   print-a4          user's country 49: one page, portrait, A4, texts in place
#   print-letter      user's country 1: the same on Letter
#   print-letter-3264 the same on the queue "PDF-3264", whose Letter page has
#                     a printable area 3,264 dots high at 300 dpi (not 3,300):
#                     a height whose scaled grid values show a build whose
#                     floating point rounds otherwise
#   print-german      the German resource module on A4: its texts in place,
#                     umlauts and sharp s printed as themselves
#   print-japanese    the Japanese resource module under a Japanese locale
#                     (code page 932, country 81) on A4, with a record whose
#                     device name and network name are cut at their fields:
#                     read back by OCR, every Japanese text whole
#   print-LANG        a shipped language's module (tests/languages.txt:
#                     fr, es, it, pt, pl, ru, zh, ko) under a locale of its
#                     code page, with that locale's country: every text
#                     of the module that the page shows read back whole in
#                     its place, by pdftotext, or by OCR for Korean
#   print-utf8        a resource module of its own under a locale for which
#                     Wine takes UTF-8 (65001) as the ANSI code page, with a
#                     record in UTF-8: every text cut at its field ends before
#                     the character the field's end falls in (two, three or
#                     four bytes), and no text shows as Western letters
#   decline           the print question answered no: nothing printed
#   refusals          records without data or too short are ignored, so is a
#                     record during the job; the proper record prints once
#   unknown-printer   a printer that does not exist: the run ends quietly,
#                     and the utility's debug output says why
#   planted-spooler   a spooler planted beside a copy of the utility, with Wine
#                     told to take a DLL from the program's folder first: the
#                     utility never runs it, and the page prints
#   package           the newest release package of TREE (win64 or win32), unpacked into an
#                     empty folder, prints one page from there
#   language-kit      the release package's language kit, unpacked into an empty
#                     folder: a module of a language of its own built from the
#                     kit alone with its mingw-w64 recipe, checked clean by
#                     the package's cfgmodule, prints one page with its texts
#   sample            the kit's sample program (examples/sender/send_sample.c):
#                     its record, filled through the C header with the values
#                     of examples/full.json, sent through cfgpagesend.dll from
#                     a worker thread, the question answered by the person
#                     (the probe): the page checked as print-a4's, and equal
#                     word for word to cfgsend's page of examples/full.json
#   two-at-once       two cfgsend started together, one on "PDF" with a record
#                     of device "ALPHAUNIT", one on "PDF-3264" with "BRAVOUNIT",
#                     their print questions answered yes one after the other:
#                     both end with 0, and each queue prints one whole page
#                     that shows its own record
# TREE is the Windows build tree (bin/, wineprefix), SOURCE the source tree.
# Pictures and PDFs land in TREE/pictures. The print server is the checkout's
# (scripts/print-server.sh), started when it does not run yet.
set -euo pipefail

case_name=$1
tree=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
here=$source/tests/e2e
. "$source/scripts/harness-lib.sh"
# The tree's prefix, in a test of a ctest worker the worker's copy of it; the
# cases under a locale of their own have a prefix of their own each (see
# below), ended with the case.
prefix=$(wine_worker_prefix "$tree/wineprefix")
case_locale=""
case $case_name in
  print-japanese) prefix=$(wine_worker_prefix "$tree/wineprefix-ja") case_locale=ja_JP.UTF-8 ;;
  print-utf8) prefix=$tree/wineprefix-utf8 case_locale=hi_IN.UTF-8 ;;
esac
# A shipped language's case takes its locale, code page, country and way of
# reading the page from the table. These cases share the Japanese case's
# prefix (a worker's own copy of it, as the Japanese case takes: two cases
# in one prefix at once make the spooler fail the print's start with error
# 32): each case's server, started under its locale with its fonts'
# settings, ends with the case, so that the next starts afresh under its own.
language_row=""
[[ $case_name != print-* ]] ||
  language_row=$(awk -v l="${case_name#print-}" '$1 == l' "$source/tests/languages.txt")
if [[ -n $language_row ]]; then
  read -r language case_locale language_code_page language_country language_paper \
    language_fonts reading ocr_language <<<"$language_row"
  case_locale+=.UTF-8
  prefix=$(wine_worker_prefix "$tree/wineprefix-ja")
fi
bin=$tree/bin
out=$tree/pictures
# The queues: in a test of a ctest worker, the worker's own.
queue=$(worker_queue PDF)
# The height of the printable area in points, where it is not the page's.
printable_height=""
if [[ $case_name == print-letter-3264 ]]; then
  queue=$(worker_queue PDF-3264)
  printable_height=783.36
fi
mkdir -p "$out"

# A case that cannot go on says so as a check that failed does.
fail_tag=FAILED

use_print_server
pdf_dir=$(queue_pdf_dir "$queue")
# The case's note of the queue (note_queue in harness-lib.sh), taken before
# the case's job.
note=case

# Wine takes the ANSI code page from the locale: 932 for Japanese, UTF-8 for
# a locale without an ANSI code page of its own. Every process of such a
# case's prefix runs under the case's locale, the prefix's server and Wine's
# services (started when the prefix is made ready) among them: a Wine process
# whose locale is not the one the prefix last saw writes its own locale's
# International settings, the user's country among them, at its start, and a
# service of another locale started late would undo the case's country before
# the utility reads it (the page then comes out on Letter).
if [[ -n $case_locale ]]; then
  locale -a 2>/dev/null | grep -qix "${case_locale%.UTF-8}\.utf8" ||
    fail "the locale $case_locale is missing; scripts/setup.sh generates it"
  export LC_ALL=$case_locale
fi
# The display, the queue, the programs and the prefix, each named when missing.
check_display
check_queue "$queue"
check_programs cfgpage.exe cfgpage-en.dll cfgpage-de.dll cfgsend.exe e2e_probe.exe
# The Japanese case's prefix has no stand-in for Arial (see below).
fonts=()
[[ $case_name != print-japanese && ${language_fonts:-} != system ]] || fonts=(--system-fonts)
check_prefix "${fonts[@]}" >/dev/null

module=$(windows_path "$bin/cfgpage-en.dll")
[[ -n $language_row ]] || language=en
record=$(windows_path "$source/examples/full.json")
# The device name of the record, which the page's model line shows.
device_name="Workgroup Laser 40N"
# The record of tests/e2e/JSON with its texts in code page CODE_PAGE, as a
# sender on such a system writes them, becomes the case's record.
use_record_in() {  # CODE_PAGE JSON
  wine_run cfgrecord.exe --code-page "$1" encode "$(windows_path "$here/$2")" \
    "$(windows_path "$out/$case_name.bin")" || fail "cfgrecord.exe could not encode $here/$2"
  record=$(windows_path "$out/$case_name.bin")
}
if [[ $case_name == print-german ]]; then
  module=$(windows_path "$bin/cfgpage-de.dll")
  language=de
elif [[ $case_name == print-japanese ]]; then
  # The page asks for "Arial" in the default character set; on a Japanese
  # system a font that has the characters is drawn. The test prefix's Arial is
  # Liberation Sans, which Wine takes whatever the character set and which has
  # no Japanese, so the page would show code page 932 bytes as Western
  # letters. This case's prefix has no such stand-in (check_prefix
  # --system-fonts above): Wine then picks a font of the Japanese character
  # set (IPA Gothic), as Windows does.
  module=$(windows_path "$bin/cfgpage-ja.dll")
  language=ja
  use_record_in 932 japanese.json
elif [[ -n $language_row ]]; then
  check_programs "cfgpage-$language.dll"
  probe_ask code-page || true
  [[ $probe_said == "$language_code_page" ]] ||
    fail "Wine reports the ANSI code page '$probe_said' under LC_ALL=$LC_ALL, not $language_code_page"
  module=$(windows_path "$bin/cfgpage-$language.dll")
elif [[ $case_name == print-utf8 ]]; then
  # Wine takes UTF-8 as the ANSI code page for a locale that has no ANSI code
  # page of its own, such as Hindi (India), the case's locale (see above). Its
  # country, 91, takes A4.
  probe_ask code-page || true
  code_page=$probe_said
  [[ $code_page == 65001 ]] ||
    fail "Wine reports the ANSI code page '$code_page' under LC_ALL=$LC_ALL, not 65001"
  echo "ANSI code page under LC_ALL=$LC_ALL: $code_page"
  check_programs cfgpage-utf8-test.dll cfgrecord.exe
  module=$(windows_path "$bin/cfgpage-utf8-test.dll")
  language=utf8
  use_record_in 65001 utf8.json
fi
utility=$(windows_path "$bin/cfgpage.exe")

saved_country=""
temporary=""
clean_up() {
  [[ -n $saved_country ]] && probe_ask country "$saved_country" || true
  probe_end
  [[ -n $temporary ]] && rm -rf -- "$temporary" || true
  [[ -z $case_locale ]] || "$source/scripts/wine-stop.sh" --user=$$ "$prefix" || true
}
trap clean_up EXIT

# Sets the user's country for the utility started next; the old value comes
# back when the case ends.
use_country() {
  probe_ask country "$1" ||
    { echo "FAILED: the user's country could not be set to $1: $probe_said"; exit 1; }
  saved_country=$probe_said
}

key_is_gone() { probe_ask key && [[ $probe_said == gone ]]; }

# The values of examples/full.json in each language's rows, by row number:
# "row=text" separated by "|". Row 3 is the module's tray format, filled.
row_values() {
  case $1 in
    en) echo '3=Tray 2|5=A4 (SE)|12=120.5 mm|31=Enabled|33=00:1B:7C:3A:9E:21|34=WL40N-3A9E21|37=FW 2.14.07|38=64 MB' ;;
    de) echo '3=Fach 2|5=A4 (SSZ)|12=120,5 mm|13=250,0 mm|31=Aktiviert|33=00:1B:7C:3A:9E:21|34=WL40N-3A9E21|37=FW 2.14.07|38=64 MB' ;;
  esac
}

# The page's texts where the page grid puts them; see check_page.awk. The
# places of the program's own texts are fixed. The resource module's texts
# (title, model line, headings, the word beside the duplex rows, the file
# list's headers, file kinds, row labels) are read from the module by the
# probe, and the rows stand where the module's row strings put them.
page_texts() {
  cat <<'TEXTS'
# word             grid x  grid y  edge
Courier            180     362     left     first file
job-archive.dat    180     425     left     tenth file
TEXTS
  for i in $(seq 0 9); do
    printf '%02d 80 %d left\n' $((i + 1)) $((362 + 7 * i))
  done
  # Title and model line (the format filled with the device name), the four
  # information lines, the four section headings, the word beside the duplex
  # rows and the file list's three headers, the kinds of the fifth and sixth
  # file (kinds 4 and 5): id, x, y, which word, edge.
  wine_run e2e_probe.exe strings "$module" 6300 6424 6425 6426 6427 6428 6429 6430 6431 6303 \
    6600 6601 6602 6603 6516 6517 |
    tr -d '\r' | awk -F '\t' -v device="$device_name" '
    BEGIN {
      place[6300] = "50 45 first left"; place[6424] = "550 45 last right"
      place[6425] = "55 75 first left"; place[6426] = "55 100 first left"
      place[6427] = "55 122 first left"; place[6428] = "330 122 first left"
      place[6429] = "70 132 first left"; place[6430] = "70 289 first left"
      place[6431] = "70 323 first left"; place[6303] = "70 345 first left"
      place[6600] = "80 254 first left"; place[6601] = "80 355 first left"
      place[6602] = "180 355 first left"; place[6603] = "420 355 first left"
      place[6516] = "420 390 first left"; place[6517] = "420 397 first left"
    }
    $1 in place {
      text = $2
      if ($1 == 6424) sub(/%s/, device, text)
      split(place[$1], p, " ")
      n = split(text, w, " ")
      print (p[3] == "last" ? w[n] : w[1]), p[1], p[2], p[4]
      found++
    }
    END { if (found != 16) print "texts-missing-from-the-module 0 0 left" }'
  # Rows with the values of examples/full.json: the label at the row's place,
  # the value in its column (x 180 for a row at x 300 or less, else 420),
  # both aligned as the row says.
  wine_run e2e_probe.exe rows "$module" | tr -d '\r' | awk -F '\t' -v values="$(row_values "$language")" '
    BEGIN {
      n = split(values, pairs, "|")
      for (i = 1; i <= n; i++) {
        eq = index(pairs[i], "=")
        value[substr(pairs[i], 1, eq - 1)] = substr(pairs[i], eq + 1)
      }
    }
    function place(text, x, y, align,    n, w) {
      n = split(text, w, " ")
      if (align == 2) print w[n], x, y, "right"
      else if (align == 0) print w[1], x, y, "any"
      else print w[1], x, y, "left"
    }
    $1 in value && $2 != 0 {
      place($6, $3, $4, $5)
      place(value[$1], $3 <= 300 ? 180 : 420, $4, $5)
      found++
    }
    END { if (found != n) print "rows-missing-from-the-module 0 0 left" }'
}

# A Korean page read back by OCR: its font, as the Japanese page's, has no
# Unicode map. Every text of the module that starts at its place
# (ocr_texts.awk) is cut out of the page rendered at 275 dpi, where it
# stands; the cut-outs, stacked into one picture, are read by one Tesseract
# run with the language's data, and each text's own letters must be read in
# its box. At 275 dpi Tesseract 4.1 reads every one of them; at 300 it reads
# the bold heading "일반" as "이바근ㄴ" (the PDF's bold outlines are notched).
check_ocr_texts() {  # PDF
  local page=$out/$case_name.275dpi size crops stacked=$out/$case_name.stacked
  local cut=() text left top width height
  pdftoppm -r 275 -gray -png -singlefile "$1" "$page"
  module_page_texts >"$out/$case_name.texts.txt"
  size=$(identify -format '%w %h' "$page.png")
  crops=$out/$case_name.crops.txt
  LC_ALL=C awk -F '\t' -v mode=crops -v width="${size% *}" -v height="${size#* }" \
    -f "$here/ocr_texts.awk" "$out/$case_name.texts.txt" >"$crops"
  while IFS=$'\t' read -r text left top width height _; do
    cut+=("mpr:page[${width}x$height+$left+$top]")
  done <"$crops"
  convert "$page.png" -write mpr:page +delete "${cut[@]}" -bordercolor white -border 30 \
    -append "$stacked.png"
  if ! tesseract "$stacked.png" "$out/$case_name.ocr" -l "$ocr_language" --psm 6 tsv >/dev/null 2>&1; then
    rm -f -- "$page.png"
    check "tesseract reads the page (tesseract-ocr-$ocr_language from scripts/setup.sh)" false
    return
  fi
  # The texts the stacked run misread, each read again in its cut-out alone.
  local misread=$out/$case_name.misread.txt alone=$out/$case_name.alone.tsv number
  : >"$alone"; : >"$misread"
  if ! LC_ALL=C awk -F '\t' -v mode=check -v misread="$misread" -f "$here/ocr_texts.awk" \
       "$crops" "$out/$case_name.ocr.tsv" >/dev/null; then
    while read -r number; do
      IFS=$'\t' read -r text left top width height _ < <(sed -n "${number}p" "$crops")
      convert "$page.png" -crop "${width}x$height+$left+$top" +repage -bordercolor white \
        -border 30 "$out/$case_name.alone.png"
      printf '%s\t%s\n' "$number" \
        "$(tesseract "$out/$case_name.alone.png" - -l "$ocr_language" --psm 7 2>/dev/null | tr -d '\n')" \
        >>"$alone"
    done <"$misread"
    rm -f -- "$out/$case_name.alone.png"
  fi
  rm -f -- "$page.png" "$misread"
  check "every text of the module read back whole in its place (the texts cut out: $stacked.png)" \
    env LC_ALL=C awk -F '\t' -v mode=check -v alone="$alone" -f "$here/ocr_texts.awk" \
      "$crops" "$out/$case_name.ocr.tsv"
}

# Every text of the module that the page of examples/full.json shows, filled
# as the page fills it, with its place (module_texts.awk): the strings and
# the rows, as the probe reads them from the module.
# The model text (the record's device name in Latin letters) ends about 5
# points short of its place when Wine draws it with a font of the Chinese or
# Korean character set, as the page of such a system does: there only its
# line is checked.
model_edge=right
[[ ${language_fonts:-} != system ]] || model_edge=any
module_page_texts() {
  local ids=(6300 6424 6425 6426 6427 6428 6429 6430 6431 6303 6506 6507 6513 6514 6515 6516
             6517 6518 6519 6523 6524 6527 6530 6531 6532 6533 6534 6535 6539 6540
             6600 6601 6602 6603 6604 6605 6606)
  { wine_run e2e_probe.exe strings "$module" "${ids[@]}" | sed 's/^/s\t/'
    wine_run e2e_probe.exe rows "$module" | sed 's/^/r\t/'; } | tr -d '\r' |
    awk -F '\t' -v model_edge="$model_edge" \
      -f "$here/module_texts.awk"
}

# The words of the German page that hold the module's Windows-1252 letters,
# written here in UTF-8 as the PDF tools print them: a row label, the end of
# the first section heading and the sixth file's kind.
german_words=(Länge -größen Formularüberlagerung)

check_german_letters() {  # WORDS_HTML
  local words word
  words=$(sed -n 's/^.*<word [^>]*>\(.*\)<\/word>.*$/\1/p' "$1")
  for word in "${german_words[@]}"; do
    check "\"$word\" printed as itself" grep -qxF -- "$word" <<<"$words"
  done
  # Windows-1252 read as UTF-8 or the reverse shows as these.
  check "no mojibake on the page" bash -c '! grep -q -e "Ã" -e "Â" -e "�" <<<"$1"' _ "$words"
}

# The Japanese page read back by OCR: the printed page embeds its font
# without a Unicode map, so pdftotext cannot read these glyphs. Headings and
# labels of the module that OCR reads reliably, and the record's texts as the
# page holds them: the device name (34 bytes) in the model text of 31, and the
# network name of 32 bytes in its row of 31, each cut before the character
# that would not fit. Of the device name only the end is checked, up to the
# cut: OCR at 300 dpi reads its 階 as 随 on some runs.
japanese_words=(
  構成ページ 現在のプリンタ設定 全般 給紙元と用紙サイズ 保存ファイル
  IPアドレス ホスト名 リンク速度
  東側複合機第二号機受 営業部共用印刷機二階西側窓際左
)

check_japanese_texts() {  # PDF
  local text word
  pdftoppm -r 300 -gray -png -singlefile "$1" "$out/$case_name.300dpi"
  if ! tesseract "$out/$case_name.300dpi.png" "$out/$case_name.ocr" -l jpn >/dev/null 2>&1; then
    check "tesseract reads the page (tesseract-ocr-jpn from scripts/setup.sh)" false
    return
  fi
  # OCR puts spaces between Japanese characters; they are not on the page.
  text=$(tr -d ' \t' <"$out/$case_name.ocr.txt")
  for word in "${japanese_words[@]}"; do
    check "\"$word\" read back whole" grep -qF -- "$word" <<<"$text"
  done
  echo "OCR of the page: $out/$case_name.ocr.txt"
}

# The texts of tests/e2e/utf8_module.rc and tests/e2e/utf8.json that are cut
# at their fields on the UTF-8 page, as they must stand there: each ends
# before the character that its field's end falls in. A character parted
# there would draw as a box after the text (the page's font has no glyph for
# U+FFFD, which the PDF tools read as nothing), so nothing may be drawn right
# after each text's end.
utf8_cut_texts=(
  "Страница: настро"    # title, 31 bytes: a letter parted after its first byte
  "Текущий принтер"     # information texts: a euro sign after its second byte,
  "Общие"               # ... after its first,
  "Лоток 1 и 2"         # a musical symbol after its second,
  "Сеть"                # ... after its third
  "Источники и размер"  # section texts: a letter after its first byte, twice,
  "Парам"
  "Таймаут"             # a musical symbol after its first,
  "Файлы в памяти Ω"    # a euro sign after its second
  "Εκτυπωτής Ωμέγα"     # model text: the device name, a euro sign after its second
  "Принтер склада-7-"   # network name, 31 of its 32 bytes: a letter after its first
  "Включено€€€€"        # network state, a word read with its limit of 29 bytes
)
# Texts that fit, and are printed whole: a row label and two file names.
utf8_whole_words=(Прошивка Бланк-счёта.frm Логотип.bmp)

# The box of the last word of the words $2 where they stand in a row in the
# words file $1 (pdftotext -bbox), in points: xMax yMin yMax. Nothing when the
# words stand nowhere in a row on one line.
words_box() {  # WORDS_HTML "WORD WORD..."
  awk -v phrase="$2" '
    /<word xMin=/ {
      n++
      split($0, q, "\"")
      x1[n] = q[6]; y0[n] = q[4]; y1[n] = q[8]
      t = $0; sub(/^.*">/, "", t); sub(/<\/word>.*$/, "", t); w[n] = t
    }
    END {
      k = split(phrase, p, " ")
      for (i = 1; i + k - 1 <= n; i++) {
        found = 1
        for (j = 1; j <= k; j++)
          if (w[i + j - 1] != p[j] || (y0[i + j - 1] - y0[i])^2 > 0.25) { found = 0; break }
        if (found) { print x1[i + k - 1], y0[i + k - 1], y1[i + k - 1]; exit }
      }
    }' "$1"
}

# Whether the page $1 is blank right after the box "xMax yMin yMax" $2: over
# the width of the line's height, from 1 point after the text, in the middle
# 70 % of the line, rendered at 144 dots per inch (2 pixels a point).
blank_after() {  # PDF BOX
  local x y w h darkest
  read -r x y w h < <(awk -v box="$2" 'BEGIN { split(box, b, " "); h = b[3] - b[2]
    printf "%d %d %d %d\n", (b[1] + 1) * 2, (b[2] + 0.15 * h) * 2, h * 2, 0.7 * h * 2 }')
  pdftoppm -r 144 -gray -png -singlefile -x "$x" -y "$y" -W "$w" -H "$h" "$1" "$out/$case_name.after" &&
    darkest=$(convert "$out/$case_name.after.png" -format '%[fx:minima]' info:) &&
    awk -v d="$darkest" 'BEGIN { exit !(d > 0.6) }'
}

check_utf8_texts() {  # PDF WORDS_HTML
  local words text word box
  for text in "${utf8_cut_texts[@]}"; do
    box=$(words_box "$2" "$text")
    check "\"$text\" printed as these words" test -n "$box"
    [[ -z $box ]] || check "nothing drawn after \"$text\"" blank_after "$1" "$box"
  done
  rm -f -- "$out/$case_name.after.png"
  words=$(sed -n 's/^.*<word [^>]*>\(.*\)<\/word>.*$/\1/p' "$2")
  for word in "${utf8_whole_words[@]}"; do
    check "\"$word\" printed whole" grep -qxF -- "$word" <<<"$words"
  done
  # UTF-8 read as Windows-1252 shows as these; a broken sequence as U+FFFD.
  check "no Western letters for UTF-8 bytes, no replacement character" \
    bash -c '! grep -q -e "Ð" -e "Ñ" -e "Î" -e "Ï" -e "â" -e "ð" -e "�" <<<"$1"' _ "$words"
  echo "words of the page: $2"
}

# The picture of the page PDF for a person to look at, $out/NAME.png. A run
# that takes no pictures (CFGPAGE_NO_PICTURES, see preview_and_answer) takes
# it only when a check of the case has failed.
page_picture() {  # PDF NAME
  [[ -z ${CFGPAGE_NO_PICTURES:-} || $failures -gt 0 ]] || return 0
  pdftoppm -r 60 -png -singlefile "$1" "$out/$2"
  echo "picture of the page: $out/$2.png"
}

# Checks the one-page PDF of a printed case and turns it into a picture.
# The pictures and word lists are named after the case, or after $page_name.
check_printed_page() {  # PDF PAPER(A4|Letter)
  local pdf=$1 paper=$2 info size case_name=${page_name:-$case_name}
  info=$(pdfinfo "$pdf")
  check "one page" grep -q '^Pages: *1$' <<<"$info"
  check "not rotated" grep -q '^Page rot: *0$' <<<"$info"
  size=$(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' <<<"$info")
  echo "page size: $size pts"
  case $paper in
    A4) check "A4 portrait (595 x 842 pt)" awk -v s="$size" 'BEGIN { split(s, p, " ");
          exit !(p[1] > 593 && p[1] < 597 && p[2] > 840 && p[2] < 844) }' ;;
    Letter) check "Letter portrait (612 x 792 pt)" awk -v s="$size" 'BEGIN { split(s, p, " ");
          exit !(p[1] > 610 && p[1] < 614 && p[2] > 790 && p[2] < 794) }' ;;
  esac
  if [[ -n ${CFGPAGE_PAGES_COMPARED:-} && ($language == en || $language == ja || -n $language_row) ]]; then
    # The 32-bit machine's pages are compared afterwards word for word, text
    # and box, with the x86_64 tree's page of the same case, which passed the
    # checks below (scripts/guest32/test.sh): what they check follows from
    # that, and there they cost about a minute a case (two probe starts; the
    # Japanese page's OCR). Equal words on the Japanese page are equal glyphs:
    # the words pdftotext reads there are the font subset's glyph numbers.
    [[ $language == ja ]] || pdftotext -bbox "$pdf" "$out/$case_name.words.html"
    echo "texts and places: left to the comparison with the x86_64 page"
  elif [[ ${reading:-} == text ]]; then
    pdftotext -bbox "$pdf" "$out/$case_name.words.html"
    module_page_texts >"$out/$case_name.texts.txt"
    # The word boxes' numbers are read with a decimal point, whatever the
    # case's locale says.
    check "every text of the module whole in its place (the texts: $out/$case_name.texts.txt)" \
      env LC_ALL=C awk -f "$here/check_page.awk" "$out/$case_name.texts.txt" "$out/$case_name.words.html"
  elif [[ ${reading:-} == ocr ]]; then
    check_ocr_texts "$pdf"
  elif [[ $language == ja ]]; then
    check_japanese_texts "$pdf"
  elif [[ $language == utf8 ]]; then
    pdftotext -bbox "$pdf" "$out/$case_name.words.html"
    check_utf8_texts "$pdf" "$out/$case_name.words.html"
    # The module has no page words of its own: the English ones stand in
    # their places, as on every page before there were any.
    check "the English page words, for a module without its own" \
      awk -v printable_height="$printable_height" -f "$here/check_page.awk" \
      <(printf '%s\n' 'Duplex 80 254 left' 'ID 80 355 left' 'File 180 355 left' \
          'Contents 420 355 left' 'Tray 180 142 left' '(SE) 0 153 any' '(LE) 0 161 any') \
      "$out/$case_name.words.html"
  else
    pdftotext -bbox "$pdf" "$out/$case_name.words.html"
    check "texts in their places" awk -v printable_height="$printable_height" -f "$here/check_page.awk" \
      <(page_texts) "$out/$case_name.words.html"
    [[ $language != de ]] || check_german_letters "$out/$case_name.words.html"
  fi
  page_picture "$pdf" "$case_name"
}

# Takes the one page printed since the note into $out/NAME.pdf and checks
# that one print job printed it; says that no page came as a failed check, and
# returns 1, when none did. NAME is the case's, the note the case's, unless
# given (a check then names the note's queue); SECONDS 90 unless given.
take_case_page() {  # [NAME [NOTE [SECONDS]]]
  local name=${1:-$case_name} note_name=${2:-$note} seconds=${3:-90} on=""
  [[ $note_name == "$note" ]] || on=" on ${noted_queue[$note_name]}"
  if ! take_page "$note_name" "$out/$name.pdf" "$seconds"; then
    check "a PDF appears in $(queue_pdf_dir "${noted_queue[$note_name]}")" false
    return 1
  fi
  check "one print job$on" test "$(jobs_since_note "$note_name")" -eq 1
}

# Prints the example record with the user's country $1 and checks the page on
# paper $2. The person's answer comes from the probe, after a picture of the
# preview with the question up; with $3 "cfgsend", cfgsend answers itself;
# with $3 "sample", the kit's sample sends its own record (that of
# examples/full.json) and the probe answers.
run_print_case() {  # COUNTRY PAPER [cfgsend|sample]
  use_country "$1"
  local rc=0 sender=cfgsend
  note_queue "$note" "$queue"

  if [[ ${3:-} == cfgsend ]]; then
    wine_run cfgsend.exe --answer yes --timeout 120 "$queue;$module;0" "$record" || rc=$?
  elif [[ ${3:-} == sample ]]; then
    sender=cfgsample
    check_programs cfgsample.exe cfgpagesend.dll
    preview_and_answer "$out/$case_name.preview.png" yes \
      wine_run cfgsample.exe "$queue" "$module" || rc=$?
  else
    preview_and_answer "$out/$case_name.preview.png" yes \
      wine_run cfgsend.exe --timeout 120 "$queue;$module;0" "$record" || rc=$?
  fi
  check "$sender and the utility end with 0" test "$rc" -eq 0
  check "the rendezvous key is gone" key_is_gone
  if take_case_page; then
    check_printed_page "$out/$case_name.pdf" "$2"
    [[ $sender != cfgsample ]] || check_same_page_as_cfgsend "$out/$case_name.pdf"
  fi
}

# Each word of a PDF with its box (pdftotext -bbox), one a line.
pdf_words() {  # PDF
  pdftotext -bbox "$1" - | sed -n 's/^ *<word \(.*\)$/\1/p'
}

# The sample's record, filled through the C header, is meant to be that of
# examples/full.json: its page must hold every word of cfgsend's page of that
# record in the same box, every value whole (the page's check above reads the
# first word of each value only).
check_same_page_as_cfgsend() {  # SAMPLE_PDF
  local rc=0
  note_queue cfgsend "$queue"
  wine_run cfgsend.exe --answer yes --timeout 120 "$queue;$module;0" "$record" || rc=$?
  check "cfgsend prints examples/full.json to compare with" test "$rc" -eq 0
  if take_page cfgsend "$out/$case_name.cfgsend.pdf" 90; then
    check "the sample's page equals cfgsend's page of examples/full.json word for word" \
      diff <(pdf_words "$out/$case_name.cfgsend.pdf") <(pdf_words "$1")
  else
    check "a PDF of cfgsend's page appears in $pdf_dir" false
  fi
}

# Nothing reaches the queue since the case's note: no new job, no new file
# after a grace period.
check_nothing_printed() {
  sleep 5
  check "no print job" test "$(jobs_since_note "$note")" -eq 0
  check "no new PDF" test -z "$(pages_since_note "$note")"
}

# Two senders started together on two queues, each with a record of its own
# device name. Each must reach its own utility (the second utility's window
# replaces the first's in the rendezvous value), and each utility must print
# its own whole page on its own queue. The print questions are answered one
# after the other, the second once the first page has come out: under Wine
# 8.0 two processes of one prefix that print at the same time spool into the
# same file, and one page is lost (README, "Two at once").
run_two_at_once_case() {
  use_country 49
  local unit i rc turn pids=() units=(ALPHAUNIT BRAVOUNIT)
  local queues=("$(worker_queue PDF)" "$(worker_queue PDF-3264)")
  for i in 0 1; do
    unit=${units[$i]}
    sed "s/\"Workgroup Laser 40N\"/\"$unit\"/" "$source/examples/full.json" >"$out/$case_name-$unit.json"
    note_queue "$unit" "${queues[$i]}"
  done
  new_pages() {  # how many pages the two queues printed so far
    echo $(($(pages_since_note "${units[0]}" | grep -c .) + $(pages_since_note "${units[1]}" | grep -c .)))
  }
  for i in 0 1; do
    wine_run cfgsend.exe --timeout 180 "${queues[$i]};$module;0" \
      "$(windows_path "$out/$case_name-${units[$i]}.json")" &
    pids+=($!)
  done
  if probe_ask confirm 2 120; then
    check "both utilities ask to print" true
    for turn in 1 2; do
      probe_ask yes || break
      i=0
      while [[ $(new_pages) -lt $turn && $i -lt 360 ]]; do
        sleep 0.25
        i=$((i + 1))
      done
    done
  else
    check "both utilities ask to print" false
  fi
  for i in 0 1; do
    rc=0
    wait "${pids[$i]}" || rc=$?
    check "cfgsend for ${units[$i]} on ${queues[$i]} ends with 0" test "$rc" -eq 0
  done
  check "the rendezvous key is gone" key_is_gone
  for i in 0 1; do
    unit=${units[$i]}
    page_name=$case_name-$unit
    if take_case_page "$page_name" "$unit" 30; then
      device_name=$unit
      check_printed_page "$out/$page_name.pdf" A4
      check "the page on ${queues[$i]} shows no other record" \
        bash -c '! grep -q "$1" "$2"' - "${units[1 - i]}" "$out/$page_name.words.html"
    fi
    page_name=""
  done
}

# A spooler planted beside copies of the utility, its module, cfgsend and the
# probe in a folder of their own, as anyone who can write to a downloads
# folder could plant one. Wine is told to take a DLL of the program's folder
# before its own, as Windows searches for a DLL that is none of its known
# DLLs. The plant works (a load by bare name from that folder takes it and
# runs its entry point, which leaves a file as its mark); the utility loads
# the system's spooler by its full path, leaves no mark, and prints.
run_planted_spooler_case() {
  local plant=$tree/planted/winspool.drv mark loaded rc=0
  [[ -f $plant ]] || fail "the planted spooler $plant is missing; build the tree $tree first"
  temporary=$(mktemp -d "${TMPDIR:-/tmp}/cfgpage-planted.XXXXXX")
  cp -- "$bin/cfgpage.exe" "$bin/cfgpage-en.dll" "$bin/cfgsend.exe" "$bin/e2e_probe.exe" "$plant" \
    "$temporary/"
  mark=$temporary/winspool.drv.ran
  in_folder() {  # PROGRAM ARGS...: a program of the folder, run there
    (cd "$temporary" &&
       WINEDLLOVERRIDES="winspool.drv=n,b;mscoree,mshtml=" \
       "$source/scripts/wine-run.sh" --prefix="$prefix" "$temporary/$1" "${@:2}")
  }

  loaded=$(in_folder e2e_probe.exe load winspool.drv | tr -d '\r') || true
  echo "a load by bare name took: $loaded"
  check "the plant works: a load by bare name takes the planted file" \
    test "${loaded,,}" == "$(windows_path "$temporary/winspool.drv" | tr '[:upper:]' '[:lower:]')"
  check "the plant works: its entry point leaves its mark" test -f "$mark"
  rm -f -- "$mark"

  use_country 49
  note_queue "$note" "$queue"
  in_folder cfgsend.exe --answer yes --timeout 120 \
    "$queue;$(windows_path "$temporary/cfgpage-en.dll");0" "$record" || rc=$?
  check "cfgsend and the utility end with 0" test "$rc" -eq 0
  check "the planted spooler's entry point never ran in the utility" test ! -e "$mark"
  check "the rendezvous key is gone" key_is_gone
  if take_case_page; then
    check "one page" grep -q '^Pages: *1$' <(pdfinfo "$out/$case_name.pdf")
    check "the page has its title" grep -q '>Configuration<' <(pdftotext -bbox "$out/$case_name.pdf" -)
  fi
}

# The newest release package of the tree, or the case fails.
release_package() {
  local zip
  zip=$(ls -t -- "$tree"/cfgpage-*-win{64,32}.zip 2>/dev/null | head -n 1) || true
  [[ -n $zip ]] || fail "no release package $tree/cfgpage-*-win64.zip or -win32.zip;" \
                        "build it first: cmake --build $tree --target package"
  echo "$zip"
}

# Runs cfgsend of the unpacked package in its folder with the package's
# example record and the command line $1 (the caller notes the queue first,
# as this may run in the background). ANSWER "yes" is cfgsend's own answer
# to the print question (--answer yes); "probe" leaves it to the probe
# (probe_ask). Further arguments go before the runner (env ...). Returns
# cfgsend's exit code.
package_cfgsend() {  # COMMAND_LINE yes|probe [ENV...]
  local answering=(--answer yes)
  [[ $2 == yes ]] || answering=()
  (cd "$temporary" && "${@:3}" "$source/scripts/wine-run.sh" --prefix="$prefix" \
     "$temporary/cfgsend.exe" "${answering[@]}" --timeout 120 "$1" 'examples\full.json')
}

# What package_cfgsend printed: cfgsend ended with 0 ($1), the key is gone, and
# one page came: with the title that $2 says and the grep -z pattern $3 finds
# among its words, and the host name row's value; and its picture.
check_package_page() {  # RC WHAT PATTERN
  check "cfgsend and the utility end with 0" test "$1" -eq 0
  check "the rendezvous key is gone" key_is_gone
  if take_case_page; then
    pdftotext -bbox "$out/$case_name.pdf" "$out/$case_name.words.html"
    check "one page" grep -q '^Pages: *1$' <(pdfinfo "$out/$case_name.pdf")
    check "$2" grep -qz -- "$3" "$out/$case_name.words.html"
    check "the page has the host name row's value" grep -q '>WL40N-3A9E21<' "$out/$case_name.words.html"
    page_picture "$out/$case_name.pdf" "$case_name"
  fi
}

# The release package: its files, then one job run from an empty folder that
# holds only the unpacked package. Nothing of the build tree is on PATH or
# WINEPATH; the probe (a bystander from the tree) answers the print question
# and reads which program file the asking utility was started from.
run_package_case() {
  local zip listing expected rc=0 image
  zip=$(release_package)
  echo "package: $zip"
  listing=$(unzip -Z1 "$zip" | sed '/\/$/d' | sort)
  expected=$({ printf '%s\n' cfgpage.exe cfgsend.exe cfgrecord.exe cfgmodule.exe cfgpagesend.dll \
                 cfgpagesend.def cfgsample.exe \
                 INTEGRATION.txt LICENSE.txt cfgpage_record.schema.json \
                 include/cfgpage_record.h include/cfgpage_send.h include/cfgpage_check.h \
                 sample/send_sample.c
               printf 'cfgpage-%s.dll\n' en de ja
               awk '/^[a-z]/ { print "cfgpage-" $1 ".dll" }' "$source/tests/languages.txt"
               printf 'language-kit/%s\n' BUILDING.txt build-mingw.sh cfgpage-en.rc resource_ids.h \
                 layout_rows.rc2 app.ico
               (cd "$source/examples" && ls -1 -- *.json) | sed 's|^|examples/|'; } | sort)
  check "the package holds the utility, every language's module, the three tools, the sending library with its .def file, the sample, every example record, the schema, the notes and the licence at its root, the headers in include/, the sample's source in sample/ and the language kit in language-kit/" \
    diff <(echo "$expected") <(echo "$listing")

  temporary=$(mktemp -d "${TMPDIR:-/tmp}/cfgpage-package.XXXXXX")
  unzip -q "$zip" -d "$temporary"
  # The guides and the licence ship as they stand in the checkout, with the
  # version filled in and Windows line ends.
  local version shipped
  version=${zip##*/cfgpage-}
  version=${version%-win*.zip}
  for shipped in INTEGRATION.txt:docs/integration.txt language-kit/BUILDING.txt:docs/translation.txt \
                 LICENSE.txt:LICENSE; do
    check "the package's ${shipped%%:*} is ${shipped#*:} of the checkout" \
      cmp <(sed "s/@PROJECT_VERSION@/$version/g; s/\$/\r/" "$source/${shipped#*:}") \
          "$temporary/${shipped%%:*}"
  done
  local path="" entry
  IFS=: read -ra entries <<<"$PATH"
  for entry in "${entries[@]}"; do
    [[ $entry == "$tree" || $entry == "$tree"/* ]] || path=${path:+$path:}$entry
  done

  # The question waits for the probe's answer, so the probe reads the
  # program file while the utility is surely running.
  note_queue "$note" "$queue"
  package_cfgsend "$queue;cfgpage-en.dll;0" probe env -u WINEPATH PATH="$path" &
  local sender=$!
  if ! probe_ask confirm 120; then
    echo "the confirm dialog did not appear: $probe_said" >&2
  elif probe_ask yes; then
    image=${probe_said#*$'\t'}
  else
    echo "the answer yes was not pressed: $probe_said" >&2
  fi
  wait "$sender" || rc=$?
  echo "the utility ran from: $image"
  check "the utility that ran is the unpacked one" \
    test "${image,,}" == "$(windows_path "$temporary/cfgpage.exe" | tr '[:upper:]' '[:lower:]')"
  check_package_page "$rc" "the page has its title" '>Configuration<'
}

# The language kit of the release package, unpacked into an empty folder: a
# module for a language of its own ("xx", whose page title differs from the
# English one) built from the kit alone with its mingw-w64 recipe, checked
# clean by the package's cfgmodule, and one page printed with it by the
# package's programs.
run_language_kit_case() {
  local zip kit rc=0 check_output module_path
  zip=$(release_package)
  command -v i686-w64-mingw32-windres >/dev/null ||
    fail "i686-w64-mingw32-windres is missing; scripts/setup.sh installs mingw-w64"
  echo "package: $zip"
  temporary=$(mktemp -d "${TMPDIR:-/tmp}/cfgpage-kit.XXXXXX")
  unzip -q "$zip" -d "$temporary"
  kit=$temporary/language-kit
  sed -e 's/^LANGUAGE .*/LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL/' \
      -e '/^ *IDS_TITLE,/s/"Configuration Page"/"Kit-built page XX"/' \
      "$kit/cfgpage-en.rc" >"$kit/cfgpage-xx.rc"
  check "the template's title line was translated" grep -q '"Kit-built page XX"' "$kit/cfgpage-xx.rc"
  check "the kit's mingw-w64 recipe builds the module (from the kit alone)" \
    sh "$kit/build-mingw.sh" "$kit/cfgpage-xx.rc"
  # Without a module the utility would stop at its start-up box.
  [[ -f $kit/cfgpage-xx.dll ]] || fail "no module was built; nothing to print with"
  check "the module is a resource-only DLL for x86" \
    grep -q 'file format pei-i386' <(i686-w64-mingw32-objdump -p "$kit/cfgpage-xx.dll")
  module_path=$(windows_path "$kit/cfgpage-xx.dll")
  check_output=$("$source/scripts/wine-run.sh" --prefix="$prefix" "$temporary/cfgmodule.exe" \
                   check "$module_path" | tr -d '\r') || rc=$?
  echo "$check_output"
  check "the package's cfgmodule finds no problems in it" test "$rc" -eq 0
  check "cfgmodule says so" grep -q '^cfgpage-xx.dll: no problems (code page 1252)$' <<<"$check_output"

  rc=0
  note_queue "$note" "$queue"
  package_cfgsend "$queue;$module_path;0" yes || rc=$?
  check_package_page "$rc" "the page has the new module's title" \
    '>Kit-built</word>[^<]*<word[^>]*>page</word>[^<]*<word[^>]*>XX<'
}

case $case_name in
  print-a4) run_print_case 49 A4 ;;
  print-letter) run_print_case 1 Letter ;;
  print-letter-3264) run_print_case 1 Letter cfgsend ;;
  print-german) run_print_case 49 A4 cfgsend ;;
  print-japanese) run_print_case 81 A4 ;;
  print-utf8) run_print_case 91 A4 ;;
  print-*) [[ -n $language_row ]] || fail --code 2 "unknown case $case_name"
           run_print_case "$language_country" "$language_paper" cfgsend ;;
  sample) run_print_case 49 A4 sample ;;
  package) run_package_case ;;
  language-kit) run_language_kit_case ;;
  planted-spooler) run_planted_spooler_case ;;
  two-at-once) run_two_at_once_case ;;
  decline)
    note_queue "$note" "$queue"
    rc=0
    wine_run cfgsend.exe --answer no --timeout 120 "$queue;$module;0" "$record" || rc=$?
    # 11: cfgsend says that the question was answered no (the utility itself
    # ended with 0, or cfgsend would say 10).
    check "declining ends with 11, declined" test "$rc" -eq 11
    check "the rendezvous key is gone" key_is_gone
    check_nothing_printed
    ;;
  unknown-printer)
    note_queue "$note" "$queue"
    rc=0
    # Wine writes the utility's debug output among its messages on the
    # caller's standard error with the channel debugstr.
    WINEDEBUG=+debugstr wine_run cfgsend.exe --answer yes --timeout 120 \
      "No Such Printer 7;$module;0" "$record" 2>"$out/$case_name.debug.txt" || rc=$?
    # 12: not printed, the utility's words on cfgsend's standard error (the
    # utility itself ended with 0, quietly, or cfgsend would say 10).
    check "an unknown printer ends with 12, not printed" test "$rc" -eq 12
    check "cfgsend says why" \
      grep -qF 'cfgsend: cfgpage: no page: printer cannot be opened; printer "No Such Printer 7"; error 1801' \
      "$out/$case_name.debug.txt"
    check "the utility says why on its debug output (line in $out/$case_name.debug.txt)" \
      grep -qF 'OutputDebugStringA "cfgpage: no page: printer cannot be opened; printer \"No Such Printer 7\"; error 1801\n"' \
      "$out/$case_name.debug.txt"
    check "the rendezvous key is gone" key_is_gone
    check_nothing_printed
    ;;
  refusals)
    note_queue "$note" "$queue"
    rc=0
    wine_run e2e_probe.exe refusals "$utility" "$queue;$module;0" "$record" || rc=$?
    check "incomplete and untimely records ignored, the proper one handled" test "$rc" -eq 0
    check "the rendezvous key is gone" key_is_gone
    if take_case_page; then
      check "the page has its title" grep -q '>Configuration<' <(pdftotext -bbox "$out/$case_name.pdf" -)
    fi
    ;;
  *) fail --code 2 "unknown case $case_name" ;;
esac

[[ $failures -eq 0 ]] || fail_tag=$case_name fail "$failures check(s) failed"
echo "$case_name: all checks passed"
