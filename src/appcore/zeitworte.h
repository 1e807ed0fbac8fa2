// Durations in words for the progress window: "one minute 30.4 Seconds".
//
// The unit words are set once at start-up (SetEinheiten, from the start-up
// language) and kept for the whole run.
#pragma once

#include <array>
#include <string>

// Unit index -1 .. 3: -1 seconds with one decimal, 0 whole seconds,
// 1 minutes, 2 hours, 3 days.
inline constexpr int ZeitEinheitMin = -1;
inline constexpr int ZeitEinheitMax = 3;

// Seconds per unit, indexed by unit + 1.
inline constexpr std::array<double, 5> EINHEITENSEK = {1, 1, 60, 3600, 86400};

// Plural names and singular phrases, indexed by unit + 1 (so index 0 is the
// unit -1). Both entries of the seconds are usually the same words.
void SetEinheiten(const std::array<std::string, 5> &Plural, const std::array<std::string, 5> &Singular);
const std::array<std::string, 5> &Einheiten(); // plural names
const std::array<std::string, 5> &Einheit();   // singular phrases

// The empty text when |v| < 0.01, the singular phrase when |v - 1| < 0.01,
// else v ("0.0" for unit -1, rounded half to even otherwise), a blank and the
// plural name.
std::string ToWord(double v, int Unit);
// x seconds as a major and a minor unit; the empty part drops out.
std::string ToWords(double x, int Major, int Minor);
// A duration in days in words.
std::string TimeToWords(double d);
