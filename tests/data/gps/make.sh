#!/bin/sh
# Recreates the GPX files that gpsbabel writes from the CSV lists of fixes
# (needs gpsbabel). The CSV times are UTC; the track is made from the rows
# as waypoints turned into one track segment. The hand-written fixtures
# (walk.gpx and the refused documents) are not made here.
set -eu
cd "$(dirname "$0")"
gpsbabel -t -i unicsv,utc=0 -f babel-fixes.csv -x transform,trk=wpt,del -o gpx,gpxver=1.1 -F babel-track.gpx
gpsbabel -i unicsv,utc=0 -f babel-waypoints.csv -o gpx,gpxver=1.1 -F babel-waypoints.gpx
