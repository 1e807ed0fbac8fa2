/*
 * Picks the audio player. ChooseAudioPlayer takes the environment and the PATH search as
 * functions, and DefaultAudioPlayer supplies the real ones: getenv and FindProgramOnPath.
 */
#include "audio/audioplayer.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

std::string ChooseAudioPlayer(bool MacOS, const TEnvGetter &GetEnv, const TPathLookup &FindOnPath)
{
    if (MacOS)
        return MacAudioPlayer;
    const std::string chosen = GetEnv ? GetEnv(AudioPlayerEnvVar) : std::string();
    // An environment value that is not absolute, even a bare program name, is passed over.
    if (!chosen.empty() && chosen.front() == '/')
        return chosen;
    if (!FindOnPath)
        return {};
    for (const char *name : {"pw-play", "paplay", "aplay"}) {
        std::string found = FindOnPath(name);
        if (!found.empty())
            return found;
    }
    return {};
}

std::string FindProgramOnPath(const std::string &program, std::string_view path)
{
    if (program.empty() || program.find('/') != std::string::npos)
        return {};
    while (!path.empty()) {
        const std::size_t colon = path.find(':');
        std::string_view dir = path.substr(0, colon);
        // The last folder has no colon after it; taking it empties path and ends the loop. Empty
        // entries, as in "a::b", are passed over.
        path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
        if (dir.empty() || dir.front() != '/')
            continue;
        std::string candidate(dir);
        if (candidate.back() != '/')
            candidate += '/';
        candidate += program;
        struct stat st {};
        // The candidate must be a regular file that the process may execute; a folder of that name
        // does not count.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string DefaultAudioPlayer()
{
#ifdef __APPLE__
    constexpr bool mac = true;
#else
    constexpr bool mac = false;
#endif
    const auto getEnv = [](const std::string &name) {
        const char *v = std::getenv(name.c_str());
        return v ? std::string(v) : std::string();
    };
    // PATH is read anew on each lookup. When it is unset, it is "", and no program is found.
    const auto onPath = [&](const std::string &program) { return FindProgramOnPath(program, getEnv("PATH")); };
    return ChooseAudioPlayer(mac, getEnv, onPath);
}
