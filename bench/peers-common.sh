# What bench/peers and bench/regex-peers share: trawlix-cli built up to date, bench/peers' corpus,
# and the timing of tools side by side. Sourced from the source folder's root.

# TRAWLIX_CLI times another build (an older one, say) in place of build/trawlix-cli.
cli=${TRAWLIX_CLI:-build/trawlix-cli}

# Builds trawlix-cli when it is missing or older than a source, and checks the peers are there.
ensure_cli() {
  if [ -z "${TRAWLIX_CLI:-}" ] && { [ ! -x "$cli" ] || [ -n "$(find src -newer "$cli" -name '*.cpp' -print -quit)" ]; }; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target trawlix-cli -j "$(nproc)" >/dev/null
  fi
  for tool in grep rg ugrep find taskset /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (run scripts/deps)" >&2; exit 1; }
  done
}

build_corpus() {
  local target=$1
  local sources=(/usr/include /usr/share/doc /usr/lib/python3* /usr/share/perl* /usr/share/cmake*)
  echo "Building the corpus in $target ..." >&2
  rm -rf "$target.part"
  mkdir -p "$target.part"
  for source in "${sources[@]}"; do
    [ -d "$source" ] || continue
    mkdir -p "$target.part/$(basename "$source")"
    cp -r "$source/." "$target.part/$(basename "$source")/"
  done
  find "$target.part" -mindepth 1 -name '.*' -prune -exec rm -rf {} +
  find "$target.part" \( -type l -o \( ! -type f ! -type d \) \) -delete
  mv "$target.part" "$target"
}

# The folder given, or the corpus of copies under ${TMPDIR:-/tmp}, built the first time.
corpus_dir() {
  if [ -n "$1" ]; then
    echo "$1"
    return
  fi
  local corpus=${TMPDIR:-/tmp}/trawlix-peers-corpus
  [ -d "$corpus" ] || build_corpus "$corpus"
  echo "$corpus"
}

scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT

median() {
  sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

# run_timed TITLE NAMES_ARRAY COMMANDS_ARRAY: the first command is trawlix-cli's. Each runs
# $repeats times, interleaved, after one warming run; a tool whose warming run exits above 1 (it
# cannot take the case) is shown as failed.
run_timed() {
  local title=$1
  local -n tool_names=$2
  local -n tool_commands=$3
  local count=${#tool_commands[@]}
  local -a times counts failed
  local i r start end status
  for ((i = 0; i < count; i++)); do
    status=0
    eval "${tool_commands[i]}" >"$scratch" 2>/dev/null || status=$?
    counts[i]=$(wc -l <"$scratch")
    failed[i]=$((status > 1))
    times[i]=""
  done
  for ((r = 0; r < repeats; r++)); do
    for ((i = 0; i < count; i++)); do
      [ "${failed[i]}" -eq 0 ] || continue
      start=$EPOCHREALTIME
      eval "${tool_commands[i]}" >"$scratch" 2>/dev/null || true
      end=$EPOCHREALTIME
      times[i]+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }') "
    done
  done
  echo
  echo "$title"
  printf '  %-12s %9s %8s %14s\n' tool "median s" files "trawlix/tool"
  local base
  base=$(tr ' ' '\n' <<<"${times[0]}" | grep . | median)
  for ((i = 0; i < count; i++)); do
    if [ "${failed[i]}" -ne 0 ]; then
      printf '  %-12s %9s\n' "${tool_names[i]}" failed
      continue
    fi
    local m
    m=$(tr ' ' '\n' <<<"${times[i]}" | grep . | median)
    printf '  %-12s %9.3f %8d %14.2f\n' "${tool_names[i]}" "$m" "${counts[i]}" \
      "$(awk -v b="$base" -v m="$m" 'BEGIN { print (m > 0 ? b / m : 0) }')"
  done
}
