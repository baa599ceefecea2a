#!/usr/bin/env bash
# The Clang preset's launcher on small sources compiled by the preset's own compiler:
# Clang's copy of a libstdc++ template function is renamed, and a call that passes one of
# libstdc++'s empty classes by value to an out-of-line function stops the build.
#   clang_std_copies_test.sh LAUNCHER BINUTILS-PREFIX COMPILER [FLAGS...]
set -euo pipefail
launcher=$1
binutils=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

compile() {  # compile NAME SOURCE COMPILER [FLAGS...]: the launcher's exit code
    local name=$1 status=0
    printf '%s\n' "$2" >"$work/$name.cpp"
    shift 2
    "$@" -O0 -c "$work/$name.cpp" -o "$work/$name.obj" 2>"$work/$name.err" || status=$?
    return $status
}
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Clang's copies of the library's inline functions are renamed: the library's own name is neither
# defined nor called. At -O0 the iterator constructor calls _M_construct<const char*>(...,
# forward_iterator_tag); std::allocator's members carry the short prefix Sa instead of St.
while IFS='|' read -r name source symbol; do
    if compile "$name" "$(printf '%b' "$source")" "$launcher" "$binutils" "$@"; then
        symbols=$("$binutils-nm" "$work/$name.obj")
        grep -Eq " T __clang$symbol\$" <<<"$symbols" || fail "$name: Clang's $symbol was not renamed"
        grep -Eq " [TU] $symbol\$" <<<"$symbols" && fail "$name: the library's name $symbol is still defined or called"
    else
        fail "$name: the renaming compile failed: $(cat "$work/$name.err")"
    fi
done <<'CASES'
string_construct|#include <string>\nstd::string Three(const char* p) { return std::string(p, p + 3); }|__ZNSt7__cxx1112basic_string.*_M_construct.*forward_iterator_tag
allocator_member|#include <memory>\nint* Take() { std::allocator<int> a; return a.allocate(1); }|__ZNSaIiEC2Ev
CASES

# Declared in namespace std as the library's own out-of-line functions are.
while IFS='|' read -r name declaration call expected; do
    status=0
    compile "$name" "#include <iterator>
#include <memory>
namespace std { $declaration; }
void Call() { $call; }" "$launcher" "$binutils" "$@" || status=$?
    if [ "$expected" = accepted ] && [ $status -ne 0 ]; then
        fail "$name was rejected: $(cat "$work/$name.err")"
    elif [ "$expected" = rejected ]; then
        [ $status -ne 0 ] || fail "$name was accepted"
        [ ! -e "$work/$name.obj" ] || fail "$name left its object behind"
        grep -q 'empty class by value' "$work/$name.err" || fail "$name: no reason given"
    fi
done <<'CASES'
tag_by_value|void Probe(int, forward_iterator_tag)|std::Probe(1, std::forward_iterator_tag())|rejected
tag_by_reference|void Probe(int, const forward_iterator_tag&)|std::Probe(1, std::forward_iterator_tag())|accepted
allocator_by_value|void Probe(allocator<char>)|std::Probe(std::allocator<char>())|rejected
bool_constant_by_value|void Probe(true_type, int)|std::Probe(std::true_type(), 1)|rejected
pointer_only|void Probe(int*)|std::Probe(nullptr)|accepted
CASES

[ $failures -eq 0 ] && echo "clang_std_copies: all cases as expected"
exit $((failures > 0))
