#!/usr/bin/env bash
# xvfb-run for the window-system tests. They run in two lanes; each lane
# looks for a free display from a number of its own (PAVO_GUI_DISPLAY), so
# two tests starting at the same moment never race for the same one.
exec xvfb-run -a -n "${PAVO_GUI_DISPLAY:-99}" "$@"
