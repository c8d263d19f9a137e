#!/usr/bin/env bash
# Generates the locales that test cases run Wine in, from the locales
# package's data: ja_JP.UTF-8 (Wine takes the ANSI code page 932 from it),
# hi_IN.UTF-8 (a locale without an ANSI code page of its own, for which Wine
# takes UTF-8, 65001) and one locale for each shipped language, from which
# Wine takes that language's code page (1250, 1251, 1252, 936, 949). The one
# list, for the host and for the 32-bit system alike. Safe to run again: it
# does nothing for a locale that exists.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/script-lib.sh"
fail_tag=setup

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
for locale in ja_JP hi_IN de_DE fr_FR es_ES it_IT pt_BR pl_PL ru_RU zh_CN ko_KR; do
  if locale -a 2>/dev/null | grep -qix "$locale\.utf8"; then
    continue
  fi
  echo "setup: generating the locale $locale.UTF-8"
  $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8" ||
    fail "localedef could not generate $locale.UTF-8 (is the locales package installed?)"
done
