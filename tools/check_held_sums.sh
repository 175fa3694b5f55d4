#!/usr/bin/env bash
# check_held_sums.sh [--self-test] [root]: the game's own arithmetic never raises the overflow fault. A script's
# value is checked against its kind where a member takes it; the sums, differences and products the world and
# the interface make of the values they hold are held at the kind's bound by data/held_sums.h instead of
# raising, since a fault outside a script ends play. So, in world/, interface/ and members/:
#   - no checked-arithmetic builtin (__builtin_add_overflow and its kin): a caller would raise on its answer;
#   - no raise of the overflow fault (err::Overflow) in world/ and interface/, except where a script's or a
#     file's number is read: the script members of the interface (interface/*_namespace.cpp), the map file's
#     reader (world/map_loader.cpp) and the whole pixels of positions (world/world_numbers.cpp: a position is
#     within the world's bound, so only a value no script and no file could give meets it).
# members/ reads the script's values and may refuse them with the overflow fault.
# Lists every offending line; fails if there is one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_frame.sh"

check() {
  grep_sources "$1" '__builtin_[a-z_]*_overflow|err::Overflow' world interface members |
  awk '
    function readsAValue(file) {
      return file ~ /^members\// || file ~ /^interface\/[a-z_]*_namespace\.cpp$/ ||
             file == "world/map_loader.cpp" || file == "world/world_numbers.cpp"
    }
    BEGIN { bad = 0 }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      if (text ~ /__builtin_[a-z_]*_overflow/) {
        printf "%s:%s: checked arithmetic; hold the sum (data/held_sums.h)\n", file, line; bad = 1
      } else if (!readsAValue(file)) {
        printf "%s:%s: the overflow fault outside a script; hold the sum (data/held_sums.h)\n", file, line; bad = 1
      }
    }
    END { exit bad }
  '
}

self_test() {
  local tmp=$1
  mkdir -p "$tmp/world" "$tmp/interface/menu_screens" "$tmp/members"
  printf 'int a(int x, int y) {\n  int s;\n  if (__builtin_add_overflow(x, y, &s)) raise(err::Overflow);\n  return s;\n}\n' \
    >"$tmp/world/bounty.cpp"
  printf 'void pay() {\n  if (total > most) raise(err::Overflow);\n}\n' >"$tmp/interface/menu_screens/shop.cpp"
  printf 'void show() {\n  if (!within) raise(err::Overflow);\n}\n' >"$tmp/interface/inn_namespace.cpp"
  printf 'void read() {\n  if (!within) raise(err::Overflow);\n}\n' >"$tmp/members/inputs.cpp"
  printf 'long m(long a, long b) {\n  long p;\n  __builtin_mul_overflow(a, b, &p);\n  return p;\n}\n' \
    >"$tmp/members/product.cpp"
  local out status=0
  out=$(check "$tmp") || status=$?
  expect_caught check_held_sums "$status" "$out" \
    "$(printf '%s\n' "interface/menu_screens/shop.cpp:2: the overflow fault outside a script; hold the sum (data/held_sums.h)" \
                     "members/product.cpp:3: checked arithmetic; hold the sum (data/held_sums.h)" \
                     "world/bounty.cpp:3: checked arithmetic; hold the sum (data/held_sums.h)")"
}

check_tree() { check "${1:-$(cd "$here/.." && pwd)}"; }

run_check check_held_sums "raising arithmetic in the game's own code (see the comment at the top of $0)" \
  "the game's own sums are held" check_tree "$@"
