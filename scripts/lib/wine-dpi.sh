# A Wine prefix whose screen has another DPI than 96, beside the build tree's
# own (scripts/lib/wine.sh; source that first). Then:
#   wine_dpi_env BUILD_DIR DPI   as wine_env, for the prefix BUILD_DIR/wineprefix-DPI
#   wine_dpi_start               create it if missing, set its DPI, start its server
# Wine reads the DPI (LogPixels) when its server starts: a server that ran
# with another value is restarted. Export DISPLAY first, as for wine_start.

wine_dpi_env() {
  wine_env "$1"
  WINEPREFIX="$WINEPREFIX-$2"
  WINE_DPI=$2
  export WINEPREFIX WINE_DPI
}

wine_dpi_start() {
  wine_start
  local key='HKCU\Control Panel\Desktop' hex
  hex=$(printf '0x%x' "$WINE_DPI")
  if ! "$WINE" reg query "$key" /v LogPixels </dev/null 2>/dev/null | grep -qw "$hex"; then
    "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$WINE_DPI" /f </dev/null >/dev/null 2>&1
    wine_restart
  fi
}
