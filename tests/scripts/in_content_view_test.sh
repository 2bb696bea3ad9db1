#!/usr/bin/env bash
# in_content_view TOOL CONTENT: the command runs in a data tree that reads as content/, and what it
# writes there (the settings a player saves, its log, a screenshot) stays out of content/; the
# command's exit status is the tool's.
set -euo pipefail
tool=$1
content=$2
probe="in-content-view-probe-$$"
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

"$tool" bash -c "test -f config.ini && test -d Localization/zh_cn/Text &&
  echo saved >Localization/zh_cn/Settings/User/$probe.xml && echo log >Log/$probe.log &&
  mkdir -p ScreensHot && echo shot >ScreensHot/$probe.bmp" || fail "the command did not run in a view of the content"
for written in "Localization/zh_cn/Settings/User/$probe.xml" "Log/$probe.log" "ScreensHot/$probe.bmp"; do
  if [ -e "$content/$written" ]; then
    fail "$written reached content/"
    rm -f "$content/$written"
  fi
done

status=0
"$tool" bash -c 'exit 7' || status=$?
[ "$status" -eq 7 ] || fail "the tool ended with $status, not the command's 7"

[ "$failures" -eq 0 ] && echo "in_content_view: all cases pass"
exit "$failures"
