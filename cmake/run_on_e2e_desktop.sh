#!/bin/sh
# Runs an end-to-end test (COMMAND ARGS...) on the display and in the Wine prefixes that
# scripts/test.sh keeps for them: these tests press real keys, move the pointer and take
# the focus, which the unit tests' windows on the shared display would take from them.
# Without those variables (CTest run by hand) the test runs where it is started.
#   VK_E2E_DISPLAY, VK_E2E_WINEPREFIX (64-bit build), VK_E2E_WINEPREFIX32 (32-bit build)
if [ -n "${VK_E2E_DISPLAY:-}" ]; then export DISPLAY=$VK_E2E_DISPLAY; fi
if [ -n "${VK_E2E_WINEPREFIX:-}" ]; then export WINEPREFIX=$VK_E2E_WINEPREFIX; fi
if [ -n "${VK_E2E_WINEPREFIX32:-}" ]; then export VELKARIS_WINEPREFIX32=$VK_E2E_WINEPREFIX32; fi
exec "$@"
