// Which command-line audio player plays the audio comments.
//
// macOS: "/usr/bin/afplay". Elsewhere: the program named by the environment
// variable DOZEVUZ_AUDIO_PLAYER when it holds an absolute path (anything else
// is ignored), else the first of pw-play, paplay and aplay found on the PATH,
// as its absolute path. Every one of them takes the WAV file's path as its
// only argument and returns when playback has ended.
#pragma once

#include <functional>
#include <string>
#include <string_view>

using TEnvGetter = std::function<std::string(const std::string &name)>; // "" when unset
using TPathLookup = std::function<std::string(const std::string &program)>; // "" when not found

inline constexpr const char *AudioPlayerEnvVar = "DOZEVUZ_AUDIO_PLAYER";
inline constexpr const char *MacAudioPlayer = "/usr/bin/afplay";

// The player's absolute path, or "" when there is none.
std::string ChooseAudioPlayer(bool MacOS, const TEnvGetter &GetEnv, const TPathLookup &FindOnPath);

// The absolute path of `program` in the first folder of `path` (a list
// separated by ':') that holds it as an executable regular file; "" when none
// does. Folders that are not absolute are passed over, so that the current
// folder never decides which program runs.
std::string FindProgramOnPath(const std::string &program, std::string_view path);

// ChooseAudioPlayer for this computer and its environment.
std::string DefaultAudioPlayer();
