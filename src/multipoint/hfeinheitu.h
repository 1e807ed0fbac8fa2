// The HF analyser set-ups and measuring ranges, and the factor that turns the
// analyser's output voltage (in mV) into a power density in uW/m^2. The
// dialog that asks for them is THFEinheitF (hfeinheitf.h).
#pragma once

#include "app/translateu.h"

#include <array>

// Analyser set-ups: their words and factors.
inline constexpr std::array<TWord, 2> HF_SEL = {torvin, torvinmaxel};
inline constexpr std::array<double, 2> HFSELF = {1.0, 4.0};
// Measuring ranges: their words and full scale in uW/m^2.
inline constexpr std::array<TWord, 7> HFMBN = {whf2u, whf20u, whf200u, whf2m, whf20m, whf200m, whf2000m};
inline constexpr std::array<double, 7> HFMBW = {2, 20, 200, 2000, 20000, 200000, 2000000};
// Analyser output voltage at full scale, in V.
inline constexpr std::array<double, 2> ASMB = {2.0, 1.0};

// HFSELF[sel] * HFMBW[bereich] / (ASMB[spannung] * 1000), in uW/m^2 per mV.
// An index outside its table raises ERangeError.
double HFFaktor(int sel, int bereich, int spannung);
