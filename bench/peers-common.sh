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

# build_corpus TARGET SOURCE...: copies of the SOURCE folders under TARGET, one folder each,
# without links, special files and names that begin with a period, so that every tool reads the
# same files (trawlix skips hidden names and reads links to files; grep -r and rg do neither).
build_corpus() {
  local target=$1
  shift
  echo "Building the corpus in $target ..." >&2
  rm -rf "$target.part"
  mkdir -p "$target.part"
  local source
  for source in "$@"; do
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
  [ -d "$corpus" ] || build_corpus "$corpus" /usr/include /usr/share/doc /usr/lib/python3* \
    /usr/share/perl* /usr/share/cmake*
  echo "$corpus"
}

# The Linux 6.1 source as every tool reads the same files of it: Debian's linux-source-6.1
# (installed by scripts/deps --bench when missing), unpacked once under
# ${TMPDIR:-/tmp}/trawlix-kernel, and copied once without hidden names and links beside it.
# The unpacked tree is only read.
kernel_dir() {
  local root=${TMPDIR:-/tmp}/trawlix-kernel
  local tree=$root/linux-source-6.1
  local corpus=${TMPDIR:-/tmp}/trawlix-kernel-corpus
  if [ ! -d "$tree" ]; then
    local tarball=/usr/src/linux-source-6.1.tar.xz
    [ -f "$tarball" ] || scripts/deps --bench >&2
    echo "Unpacking $tarball into $root ..." >&2
    rm -rf "$root.part"
    mkdir -p "$root.part" "$root"
    tar -xJf "$tarball" -C "$root.part"
    mv "$root.part/linux-source-6.1" "$tree"
    rmdir "$root.part"
  fi
  [ -d "$corpus" ] || build_corpus "$corpus" "$tree"
  echo "$corpus"
}

scratch=$(mktemp)
trap 'rm -f "$scratch" "$scratch.rss"' EXIT

median() {
  sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

# run_timed TITLE NAMES_ARRAY COMMANDS_ARRAY [BASES_ARRAY]: each command runs $repeats times,
# interleaved, after one warming run that also takes its largest resident memory (of any process
# of the command) and the lines it printed; a tool whose warming run exits above 1 (it cannot
# take the case) is shown as failed. BASES_ARRAY gives for each command the index of the
# trawlix-cli command it is compared with (default: the first for all), so that one case can
# set each trawlix-cli run beside the peers run the same way (one thread, two cores). The memory
# of each command, in KiB, is left in timed_rss_kib.
run_timed() {
  local title=$1
  local -n tool_names=$2
  local -n tool_commands=$3
  local count=${#tool_commands[@]}
  local -a times counts failed rss base_of
  if [ $# -ge 4 ]; then
    local -n base_indexes=$4
    base_of=("${base_indexes[@]}")
  else
    for ((i = 0; i < count; i++)); do base_of[i]=0; done
  fi
  local i r start end status
  for ((i = 0; i < count; i++)); do
    status=0
    /usr/bin/time -f %M -o "$scratch.rss" bash -c "${tool_commands[i]}" >"$scratch" 2>/dev/null \
      || status=$?
    counts[i]=$(wc -l <"$scratch")
    rss[i]=$(tail -n 1 "$scratch.rss")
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
  timed_rss_kib=("${rss[@]}")
  local -a medians
  for ((i = 0; i < count; i++)); do
    medians[i]=$(tr ' ' '\n' <<<"${times[i]}" | grep . | median)
  done
  echo
  echo "$title (load $(cut -d ' ' -f 1-3 /proc/loadavg))"
  printf '  %-22s %9s %9s %9s %14s\n' tool "median s" lines "max MiB" "trawlix/tool"
  for ((i = 0; i < count; i++)); do
    if [ "${failed[i]}" -ne 0 ]; then
      printf '  %-22s %9s\n' "${tool_names[i]}" failed
      continue
    fi
    local b=${base_of[i]} ratio="-"
    if [ "$b" -ne "$i" ]; then
      ratio=$(awk -v b="${medians[b]}" -v m="${medians[i]}" 'BEGIN { printf "%.2f", (m > 0 ? b / m : 0) }')
      [ "$b" -eq 0 ] || ratio+=" (${tool_names[b]})"
    fi
    printf '  %-22s %9.3f %9d %9.1f %14s\n' "${tool_names[i]}" "${medians[i]}" "${counts[i]}" \
      "$(awk -v k="${rss[i]}" 'BEGIN { print k / 1024 }')" "$ratio"
  done
}
