#!/usr/bin/env bash
# Generates the Japanese locale the Japanese test cases run Wine in
# (LC_ALL=ja_JP.UTF-8 gives Wine the ANSI code page 932), from the locales
# package's data. Safe to run again: it does nothing when the locale exists.
set -euo pipefail

if locale -a 2>/dev/null | grep -qix 'ja_JP\.utf8'; then
  exit 0
fi
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "setup: generating the locale ja_JP.UTF-8"
$sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 ||
  { echo "setup: localedef could not generate ja_JP.UTF-8 (is the locales package installed?)" >&2; exit 1; }
