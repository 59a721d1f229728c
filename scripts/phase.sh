# Sourced by the build scripts: `phase NAME COMMAND...` runs the command and
# prints how long it took, so that a slow step shows in every log.
phase() {
  local name="$1" start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "phase: $name: $(( SECONDS - start )) s"
  return $status
}
