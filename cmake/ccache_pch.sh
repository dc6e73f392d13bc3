#!/bin/sh
# Compiler launcher: ccache with the settings it needs to cache files built with a precompiled header.
CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
export CCACHE_SLOPPINESS
exec ccache "$@"
