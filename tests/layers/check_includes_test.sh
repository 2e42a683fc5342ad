#!/usr/bin/env bash
# Runs the layer include check on a one-file tree per case and compares its verdict with the rule:
# check_includes_test.sh path/to/check_includes.sh
set -uo pipefail
checker="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# file | line it holds | verdict (pass / fail)
cases=(
  'model/a.cpp|#include "controls/drawcurve.h"|fail'
  'model/a.h|#include "link/senddata.h"|pass'
  'model/a.h|#include "link/command.h"|fail'
  'model/a.cpp|// #include "pages/pagedlg.h" was here once|pass'
  'platform/gfx/a.cpp|#include "model/eq.h"|fail'
  'platform/gfx/a.cpp|#include <cairo.h>|pass'
  'resources/a.cpp|#include "model/eq.h"|fail'
  'controls/a.cpp|#include "model/eq.h"|pass'
  'controls/a.cpp|#include "pages/pagedlg.h"|fail'
  'controls/a.cpp|#include <SDL.h>|fail'
  'controls/a.cpp|#include <sys/socket.h>|fail'
  'controls/a.cpp|#include <vector>|pass'
  'link/command.cpp|#include "controls/statictrans.h"|fail'
  'link/command.cpp|  #  include "resources/linkdialogs.h"|fail'
  'link/connectdlg.h|#include "controls/statictrans.h"|pass'
  'link/waitpopup.cpp|#include "resources/linkdialogs.h"|pass'
  'link/usbhid.cpp|#include "link/waitpopup.h"|fail'
  'link/updatedatadlg.h|#include "link/waitpopup.h"|pass'
  'link/command.cpp|#include "pages/pagedlg.h"|fail'
  'pages/pagedlg.cpp|#include "link/command.h"|fail'
  'pages/input/a.cpp|#include "pages/output/mainoutdlg.h"|fail'
  'pages/input/a.cpp|#include "pages/pagedlg.h"|pass'
  'pages/input/a.cpp|#include "resources/musicdlg.h"|pass'
  'app/a.cpp|#include "pages/input/musicdlg.h"|pass'
  'app/a.cpp|#include "link/command.h"|pass'
  'app/a.cpp|#include "zorbeldlg.h"|fail'
)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#pragma once\n%s\n' "$line" >"$tree/$file"
  out="$("$checker" "$tree" 2>&1)"
  rc=$?
  got=pass
  ((rc == 0)) || got=fail
  if [[ "$got" != "$want" ]]; then
    echo "FAILED: $file with '$line': expected $want, got $got (exit $rc): $out"
    failed=1
  elif [[ "$got" == fail && "$out" != "$file:2: "* ]]; then
    echo "FAILED: $file with '$line': the report does not name $file:2: $out"
    failed=1
  fi
done

# Every fault is reported, not only the first, and a clean file beside them stays quiet.
tree="$work/tree"
rm -rf "$tree"
mkdir -p "$tree/model" "$tree/controls"
printf '#include "controls/a.h"\n#include <vector>\n#include "app/b.h"\n' >"$tree/model/m.cpp"
printf '#include "model/m.h"\n' >"$tree/controls/c.cpp"
out="$("$checker" "$tree" 2>&1)"
if [[ "$out" != $'model/m.cpp:1: model/ may not include controls/a.h\nmodel/m.cpp:3: model/ may not include app/b.h' ]]; then
  echo "FAILED: two wrong includes in one file: $out"
  failed=1
fi

((failed == 0)) && echo "all cases passed"
exit "$failed"
