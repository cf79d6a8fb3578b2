#!/bin/sh
# The crop scene's first frames, drawn once by the desktop OpenGL build and
# once by the OpenGL ES build, must be the same image byte for byte (the PNG
# writer is deterministic, so equal pixels give equal files).
# Usage: gles_frames_match.sh HARVESTDAY HARVESTDAY_ES
set -u
desktop="$1"
es="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for frames in 2 30; do
    for build in desktop es; do
        eval bin=\$$build
        if ! "$bin" --seed 3 --level 2 --data-dir "$dir/data-$build-$frames" \
                --screenshot "$dir/$build-$frames.png" --frames "$frames" >"$dir/$build.log" 2>&1; then
            echo "gles_frames_match: the $build build failed"; cat "$dir/$build.log"; exit 1
        fi
    done
    grep -q "OpenGL ES" "$dir/es.log" || { echo "gles_frames_match: the ES build did not get an ES context"; cat "$dir/es.log"; exit 1; }
    if ! cmp -s "$dir/desktop-$frames.png" "$dir/es-$frames.png"; then
        echo "gles_frames_match: frame $frames differs between the desktop and the ES build"
        exit 1
    fi
done
echo "gles_frames_match: frames 2 and 30 identical"
