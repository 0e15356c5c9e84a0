# Sourced by the install tests. The build folder's install_manifest.txt lists what the player's
# own install put where; a test's installs must not replace it, so the one found is put back (or
# the one the test made is removed) when the test ends.
# keep_install_manifest BUILD_DIR WORK_DIR
keep_install_manifest() {
  local manifest="$1/install_manifest.txt" saved="$2.manifest"
  if [ -f "$manifest" ]; then
    cp -p "$manifest" "$saved"
    trap "mv -f $(printf %q "$saved") $(printf %q "$manifest")" EXIT
  else
    trap "rm -f $(printf %q "$manifest")" EXIT
  fi
}
