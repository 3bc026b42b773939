# The Windows installer, built by tools/windows.sh with NSIS.
