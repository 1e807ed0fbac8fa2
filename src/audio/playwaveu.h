// playwaveu: plays an audio comment through the computer's command-line audio
// player (audio/audioplayer.h) and waits until it has ended.
#pragma once

#include <string>

// Plays FileName with DefaultAudioPlayer(); returns when playback has ended.
// The program handles no input meanwhile. The player's exit code is ignored.
// Raises rtl::EOSError when there is no player or it cannot be started.
void PlayWave(const std::string &FileName);

// The same with a given player (an absolute path). The player gets exactly
// one argument, the absolute path of FileName, and is started directly,
// never through a shell.
void PlayWaveWith(const std::string &Player, const std::string &FileName);
