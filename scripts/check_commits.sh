#!/usr/bin/env bash
# Checks the messages of the commits made since this check came into the tree: a subject of at
# most 72 characters, then a blank line and a body that says why.
#   scripts/check_commits.sh [base]   the commits after base up to HEAD (by default: after the
#                                     parent of the commit that added this script)
# Without a git history (an unpacked archive) there is nothing to check. A shallow clone that
# does not reach that commit holds only newer ones, and checks them all.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=72

if ! command -v git >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_commits: no git history here, nothing to check"
  exit 0
fi
base=${1:-}
if [ -z "$base" ]; then
  # The oldest commit that added this script and has its parent here (the first commit of a
  # shallow clone seems to add every file, but has no parent).
  while read -r commit; do
    if git rev-parse -q --verify "$commit^" >/dev/null; then base="$commit^"; fi
  done < <(git log --format=%H --diff-filter=A -- scripts/check_commits.sh)
fi
if [ -n "$base" ]; then
  range=("$base..HEAD")
elif [ "$(git rev-parse --is-shallow-repository)" = true ]; then
  range=(HEAD)
else
  echo "check_commits: this script is not in the history yet, nothing to check"
  exit 0
fi

# Commits that reached main before this check reached the branch they were made on. Their
# messages cannot change without rewriting main's history, so they are let through by name.
landed_before_the_check=(
  fa49e880209c095753f4142b3c055d1f9c12eb72 # "Benchmarks of the repaint and the month turn at screen scale 2 and 1.5; ..."
)

export LC_ALL=C.UTF-8 # lengths in characters, not bytes
bad=0
while read -r commit; do
  for known in "${landed_before_the_check[@]}"; do
    [ "$commit" = "$known" ] && continue 2
  done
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
