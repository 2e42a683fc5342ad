#!/usr/bin/env bash
# Checks the include rule of the layers (docs/design.md, "Layers"): scripts/check_includes.sh [root]
# Prints every include a layer may not make as file:line and fails when there is one.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

layers=(platform model link controls pages app resources)
files=()
for layer in "${layers[@]}"; do
  [[ -d "$layer" ]] || continue
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
done
((${#files[@]})) || { echo "check_includes: no sources under $root" >&2; exit 2; }

awk '
BEGIN {
  # The folders each layer may include besides its own.
  may["platform"] = ""
  may["model"] = "platform"
  may["resources"] = "platform"
  may["controls"] = "model platform"
  may["link"] = "model platform"
  may["pages"] = "controls model resources platform"
  may["app"] = "pages controls link model resources platform"
  # The link layer'"'"'s windows: only they may include controls/ and resources/, and only they
  # include one another.
  linkWindow["connectdlg"] = linkWindow["connectinfodlg"] = linkWindow["updatedatadlg"] = 1
  linkWindow["waitpopup"] = 1
  bad = 0
}
function unit(path,    name) {
  name = path
  sub(/.*\//, "", name)
  sub(/\.[^.]*$/, "", name)
  return name
}
function refuse(why) {
  printf "%s:%d: %s\n", FILENAME, FNR, why
  bad = 1
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  line = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
  angle = substr(line, 1, 1) == "<"
  target = substr(line, 2)
  sub(/[>"].*/, "", target)
  nparts = split(FILENAME, part, "/")
  layer = part[1]

  if (angle) {
    # Outside platform/ only the C++ standard library: SDL, Cairo, Pango, udev, hidapi and the
    # system headers are the platform layer'"'"'s business.
    if (layer != "platform" && target !~ /^[a-z_0-9]+$/)
      refuse("only platform/ includes <" target ">")
    next
  }
  if (target !~ /\//) {
    refuse("\"" target "\": includes name their folder from the repository root")
    next
  }
  ntparts = split(target, tpart, "/")
  top = tpart[1]
  if (top != layer && (" " may[layer] " ") !~ (" " top " ")) {
    # The packet record is the one file of link/ the model may include: its builders return it.
    if (!(layer == "model" && target == "link/senddata.h") &&
        !(layer == "link" && (top == "controls" || top == "resources") && (unit(FILENAME) in linkWindow)))
      refuse(layer "/ may not include " target)
    next
  }
  if (layer == "link" && top == "link" && (unit(target) in linkWindow) && !(unit(FILENAME) in linkWindow))
    refuse("the link protocol files include no window: " target)
  # The three page folders share pages/*.h but not one another.
  if (layer == "pages" && top == "pages" && nparts > 2 && ntparts > 2 && part[2] != tpart[2])
    refuse(part[1] "/" part[2] "/ may not include " target)
}
END { exit bad }
' "${files[@]}"
