#!/usr/bin/env bash
# Generates the locales that test cases run Wine in, from the locales
# package's data: ja_JP.UTF-8 (Wine takes the ANSI code page 932 from it) and
# hi_IN.UTF-8 (a locale without an ANSI code page of its own, for which Wine
# takes UTF-8, 65001). Safe to run again: it does nothing for a locale that
# exists.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/script-lib.sh"
fail_tag=setup

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
for locale in ja_JP hi_IN; do
  if locale -a 2>/dev/null | grep -qix "$locale\.utf8"; then
    continue
  fi
  echo "setup: generating the locale $locale.UTF-8"
  $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8" ||
    fail "localedef could not generate $locale.UTF-8 (is the locales package installed?)"
done
