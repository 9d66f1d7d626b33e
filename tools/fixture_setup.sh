# Sourced by the fixture scripts: sets repo_root, checks the tools a script needs and gives it
# a work folder, work_dir, that is removed when the script ends.
# fixture_require SCRIPT PACKAGES TOOL...: stops with the apt line when a tool is missing.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

fixture_require() {
  local script=$1 packages=$2 tool
  shift 2
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$script: $tool is not installed (apt-get install $packages)" >&2
      exit 1
    fi
  done
}

work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT
