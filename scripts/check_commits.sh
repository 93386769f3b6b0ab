#!/usr/bin/env bash
# Checks the messages of the commits made since the rule began: a subject of at most 72
# characters, then a blank line and a body that says why.
#   scripts/check_commits.sh [base]   the commits after base (c8251bb by default) up to HEAD
# Without a git history (an unpacked archive) there is nothing to check. In a shallow clone
# that does not reach base, every commit it holds is newer than base and is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-c8251bb}
limit=72

if ! command -v git >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_commits: no git history here, nothing to check"
  exit 0
fi
if git cat-file -e "$base^{commit}" 2>/dev/null; then
  range=("$base..HEAD")
elif [ "$(git rev-parse --is-shallow-repository)" = true ]; then
  range=(HEAD)
else
  echo "check_commits: $base is not in this history, nothing to check"
  exit 0
fi

export LC_ALL=C.UTF-8 # lengths in characters, not bytes
bad=0
while read -r commit; do
  # %s is the first paragraph on one line: a subject that runs on without a blank line counts whole.
  subject=$(git log -1 --format=%s "$commit")
  body=$(git log -1 --format=%b "$commit")
  if [ "${#subject}" -gt "$limit" ]; then
    echo "check_commits: ${commit:0:10}: the subject has ${#subject} characters, more than $limit: $subject" >&2
    bad=1
  fi
  if [ -z "${body//[[:space:]]/}" ]; then
    echo "check_commits: ${commit:0:10}: no body after the subject (say why): $subject" >&2
    bad=1
  fi
done < <(git rev-list --no-merges "${range[@]}")
exit "$bad"
