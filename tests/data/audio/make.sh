#!/bin/sh
# Recreates the WAV fixtures of the audio tests (needs sox).
# Each is a real recording layout: 8-bit unsigned or 16-bit signed PCM, mono
# or stereo, 8 kHz or 44.1 kHz, a constant 440 Hz tone or silence.
set -eu
cd "$(dirname "$0")"
gen() { # name rate bits channels seconds kind
    if [ "$6" = tone ]; then what="synth $5 sine 440 vol 0.8"; else what="trim 0 $5"; fi
    # shellcheck disable=SC2086
    sox -q -n -r "$2" -b "$3" -c "$4" -e "$( [ "$3" = 8 ] && echo unsigned-integer || echo signed-integer )" \
        --no-dither "$1" $what
}
gen tone_8k_u8_mono.wav 8000 8 1 2 tone
gen silence_8k_u8_mono.wav 8000 8 1 2 silence
gen tone_8k_u8_stereo.wav 8000 8 2 1 tone
gen tone_44k_s16_mono.wav 44100 16 1 0.3 tone
gen tone_44k_s16_stereo.wav 44100 16 2 0.2 tone
gen silence_44k_s16_stereo.wav 44100 16 2 0.1 silence
