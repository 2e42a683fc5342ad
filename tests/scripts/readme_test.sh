#!/usr/bin/env bash
# README.md, read as a new user follows it: every shell block that runs something with sudo says,
# in the block, what root types where there is no sudo (a fresh Debian machine set up as root has
# none).
set -uo pipefail
readme="$1/README.md"
failures=0
block=""
in_block=0
uses_sudo=0
says_root=0
line_no=0
while IFS= read -r line; do
  line_no=$((line_no + 1))
  if [[ "$line" == '```'* ]]; then
    if ((in_block)); then
      if ((uses_sudo && !says_root)); then
        echo "README.md: the block ending at line $line_no uses sudo and does not say what root types without it:"
        echo "$block"
        failures=$((failures + 1))
      fi
      in_block=0
    else
      in_block=1 block="" uses_sudo=0 says_root=0
    fi
    continue
  fi
  ((in_block)) || continue
  block+="$line"$'\n'
  [[ "$line" =~ (^|[[:space:]\&\;\|])sudo[[:space:]] && "$line" != \#* ]] && uses_sudo=1
  [[ "$line" =~ \#.*as\ root ]] && says_root=1
done <"$readme"
exit $((failures > 0))
