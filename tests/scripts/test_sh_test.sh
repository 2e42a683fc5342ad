#!/usr/bin/env bash
# scripts/test.sh runs both halves (normal and sanitizer) whatever the first one or the include check
# did, and however it fails, its last line names what failed. The scripts it calls and ctest are
# stand-ins that note each run and fail where a case says.
set -uo pipefail
source_root="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo" "$tmp/bin"
cp -r "$source_root/scripts" "$tmp/repo/"
for script in "$tmp"/repo/scripts/*.sh; do
  [[ "$(basename "$script")" == test.sh ]] && continue
  printf '#!/bin/sh\nexit 0\n' >"$script"
done
cat >"$tmp/repo/scripts/setup.sh" <<STUB
#!/bin/sh
case ",\$FAIL," in *,setup,*) exit 1 ;; esac
STUB
cat >"$tmp/repo/scripts/check_includes.sh" <<STUB
#!/bin/sh
case ",\$FAIL," in *",layer includes,"*) exit 1 ;; esac
STUB
cat >"$tmp/repo/scripts/build.sh" <<STUB
#!/bin/sh
echo "build \$1" >>"$tmp/runs"
case ",\$FAIL," in *",\$1 build,"*) exit 1 ;; esac
STUB
cat >"$tmp/bin/ctest" <<STUB
#!/bin/sh
kind=normal
case "\$2" in *-sanitize) kind=sanitize ;; esac
echo "tests \$kind" >>"$tmp/runs"
case ",\$FAIL," in *",\$kind tests,"*) exit 1 ;; esac
STUB
chmod +x "$tmp"/repo/scripts/*.sh "$tmp/bin/ctest"

failures=0
check() {  # failing steps (comma-separated), expected exit status, runs, last line
  local fail="$1" want_status="$2" want_runs="$3" want_last="$4" out status
  : >"$tmp/runs"
  out="$(FAIL="$fail" PATH="$tmp/bin:$PATH" "$tmp/repo/scripts/test.sh" 2>&1)"
  status=$?
  local runs
  runs="$(tr '\n' ',' <"$tmp/runs")"
  if [[ ($want_status == 0 && $status != 0) || ($want_status != 0 && $status == 0) || "$runs" != "$want_runs" ||
        "$(tail -n 1 <<<"$out")" != "$want_last" ]]; then
    echo "case '${fail:-none}': status $status, runs $runs, output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}
check "" 0 "build normal,tests normal,build sanitize,tests sanitize," "== all tests passed (normal and sanitizer builds)"
check "normal tests" 1 "build normal,tests normal,build sanitize,tests sanitize," "== FAILED: normal tests"
check "normal build" 1 "build normal,build sanitize,tests sanitize," "== FAILED: normal build"
check "sanitize tests" 1 "build normal,tests normal,build sanitize,tests sanitize," "== FAILED: sanitize tests"
check "setup" 1 "" "== FAILED: setup"
check "layer includes" 1 "build normal,tests normal,build sanitize,tests sanitize," "== FAILED: layer includes"
# Several steps fail: one verdict names them all.
check "layer includes,normal build,sanitize tests" 1 "build normal,build sanitize,tests sanitize," \
  "== FAILED: layer includes, normal build, sanitize tests"
exit $((failures > 0))
