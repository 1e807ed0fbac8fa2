/*
 * Plays a WAV file through an external player, started as a child process, and blocks until that
 * process exits.
 */
#include "audio/playwaveu.h"

#include "audio/audioplayer.h"
#include "rtl/errors.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

void PlayWave(const std::string &FileName)
{
    const std::string player = DefaultAudioPlayer();
    if (player.empty())
        throw rtl::EOSError(std::string("No audio player found: set ") + AudioPlayerEnvVar +
                            " to the absolute path of a player, or install pw-play, paplay or aplay");
    PlayWaveWith(player, FileName);
}

void PlayWaveWith(const std::string &Player, const std::string &FileName)
{
    // An absolute path also keeps a file name that begins with "-" from
    // being taken for an option of the player.
    const QString file = QFileInfo(QString::fromStdString(FileName)).absoluteFilePath();
    QProcess proc;
    proc.setProgram(QString::fromStdString(Player));
    proc.setArguments(QStringList{file});
    // The player's output goes to this program's own output channels, and its input is the null
    // device, so it cannot wait for keyboard input.
    proc.setProcessChannelMode(QProcess::ForwardedChannels);
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.start(QIODevice::ReadOnly);
    // -1 waits without a time limit, here and in waitForFinished below.
    if (!proc.waitForStarted(-1))
        throw rtl::EOSError("Cannot start the audio player \"" + Player + "\": " + proc.errorString().toStdString());
    proc.waitForFinished(-1);
}
