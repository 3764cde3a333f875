# Sourced by the sway checks. sanitizer_options WORK: fills the array "sanitizers" with the
# sanitizers' options of this run (a build with them), as VAR=value words for env, each
# suppressions file copied into WORK, where the unprivileged player can read it.
sanitizer_options() {
  local var value
  sanitizers=()
  for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    value=${!var:-}
    [ -n "$value" ] || continue
    if [[ $value =~ suppressions=([^:]*) ]]; then
      cp "${BASH_REMATCH[1]}" "$1/$var.supp"
      value=${value/"suppressions=${BASH_REMATCH[1]}"/suppressions=$1/$var.supp}
    fi
    # Qt's Wayland libraries are built without frame pointers: the fast unwinder would stop in
    # them, and a leak of theirs would not be told by its suppression.
    [ "$var" = ASAN_OPTIONS ] && value+=:fast_unwind_on_malloc=0
    sanitizers+=("$var=$value")
  done
}
