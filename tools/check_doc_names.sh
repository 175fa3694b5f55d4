#!/usr/bin/env bash
# check_doc_names.sh [--self-test] [project root]: lists every name of the code that docs/*.md quotes (a word in
# backticks written as code is: camelCase, snake_case or with ::, an option's -D taken off, not the end of a
# pattern such as *_members) and that no file
# of the tree outside the documents holds: a function renamed or removed whose page still names it. A program
# name made from a file (bench_<name>, fuzz_<name>, test_<folder>) counts when that file or folder is there.
# Fails if there is one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_frame.sh"

# The tree's files, without the build folders, the repository's own and the documents.
tree_files() {
  local project=$1
  find "$project" \( -path "$project/build*" -o -path "$project/.git" \) -prune -o -type f ! -name '*.md' \
    ! -name '*.png' ! -name '*.YRC' -print
}

# The quoted names, one "page name" per line.
quoted_names() {
  local project=$1 page
  for page in "$project"/docs/*.md; do
    grep -o '`[^`]*`' "$page" | sed 's/-D\([A-Z]\)/\1/g' |
      grep -oE '[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*' |
      grep -E '[a-z][A-Z]|_|::' | grep -v '^_' | sed 's/.*:://' | sort -u | sed "s|^|docs/${page##*/} |"
  done
}

# Whether a program name comes from a file of the tree: bench_<name>, fuzz_<name> or test_<folder>.
program_of_a_file() {
  local project=$1 name=$2
  case $name in
    bench_*) [ -n "$(find "$project/bench" -name "${name#bench_}.cpp" -print -quit 2>/dev/null)" ] ;;
    fuzz_*) [ -f "$project/fuzz/${name#fuzz_}.cpp" ] ;;
    test_*) [ -d "$project/tests/${name#test_}" ] ;;
    *) return 1 ;;
  esac
}

check() {
  local project=${1:-$(cd "$here/.." && pwd)} words stale=0 page name
  words=$(mktemp)
  {
    tree_files "$project" | tr '\n' '\0' | xargs -0 grep -ohIE '[A-Za-z_][A-Za-z0-9_]*' || true
    tree_files "$project" | sed 's|.*/||; s/\.[^.]*$//'
  } | sort -u >"$words"
  while read -r page name; do
    if ! grep -qxF "$name" "$words" && ! program_of_a_file "$project" "$name"; then
      echo "$page: \`$name\` is nowhere in the tree"
      stale=1
    fi
  done < <(quoted_names "$project")
  rm -f "$words"
  return "$stale"
}

self_test() {
  local scratch=$1 out status=0
  mkdir -p "$scratch/docs" "$scratch/base" "$scratch/bench/data"
  printf 'int kept_name;\nvoid knownCall();\n' >"$scratch/base/a.cpp"
  : >"$scratch/bench/data/buffer_read.cpp"
  printf 'Calls `knownCall()`, `yeb::knownCall`, `kept_name` and `-DYEB_GONE`; runs `bench_buffer_read`,\n' \
    >"$scratch/docs/page.md"
  printf '`bench_gone`, `oldCall`, `*_gone` and `plain`.\n' >>"$scratch/docs/page.md"
  out=$(check "$scratch" 2>&1) || status=$?
  expect_caught check_doc_names "$status" "$out" "docs/page.md: \`YEB_GONE\` is nowhere in the tree
docs/page.md: \`bench_gone\` is nowhere in the tree
docs/page.md: \`oldCall\` is nowhere in the tree"
}

run_check check_doc_names "rename the name on its page, or take the sentence out" \
  "every name the documents quote is in the tree" check "$@"
