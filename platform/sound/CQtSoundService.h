// ISoundService over Qt Multimedia (QSoundEffect → PulseAudio or PipeWire). Only PCM wave files play;
// a file that is missing, unreadable or not a wave file does not start (or, when asked, the default
// alert plays instead). Without a sound server a started sound ends after its own length, silently.
#pragma once

#include "ISoundService.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>

class QSoundEffect;

class CQtSoundService final : public QObject, public ISoundService {
    Q_OBJECT
public:
    // strDefaultAlert: the wave file played where a caller allows the fallback ("Sounds/Default.wav").
    // fnHasOutput tells whether an audio output exists now (default: the system's default output);
    // without one a sound that would start ends at once, silently, and still counts as started.
    explicit CQtSoundService(std::string strDefaultAlert, QObject* pParent = nullptr,
                             std::function<bool()> fnHasOutput = {});
    ~CQtSoundService() override;

    bool PlayAsync(const std::string& strPath, bool bDefaultAlert = false) override;
    bool PlayToEnd(const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) override;
    bool PlaySync(const std::string& strPath, bool bDefaultAlert = false) override;
    bool PlayLoop(const std::string& strPath, bool bDefaultAlert = false) override;
    bool PlayNoStop(const std::string& strPath) override;
    void StopAll() override;
    bool IsPlaying() const override;

    // How the last sound ended: played out as the audio output reported, stopped (or replaced), could
    // not be played by the output (or there is none), or never reported by it and ended after its length.
    enum class EEnd { None, Played, Stopped, Failed, TimedOut };
    EEnd LastEnd() const { return m_lastEnd; }

    // Length of a PCM wave file in milliseconds; -1 when it is not one (missing, unreadable, damaged).
    static int WaveLengthMs(const std::string& strPath);

signals:
    // A sound of this service ended (played out, stopped or replaced).
    void soundEnded();

private:
    // The file to play (strPath, or the default alert when allowed and needed) and its length; -1: none.
    int Resolve(const std::string& strPath, bool bDefaultAlert, std::string& strFile) const;
    bool Start(const std::string& strPath, bool bDefaultAlert, bool bLoop, std::function<void()> onEnd);
    void Finish(EEnd how); // ends the current sound and reports it

    std::string m_strDefaultAlert;
    std::function<bool()> m_fnHasOutput;
    QPointer<QSoundEffect> m_pEffect; // the one sound of the program (a child of this service)
    std::function<void()> m_onEnd;
    QTimer m_timerGuard; // ends a sound the server never reports as finished
    bool m_bSeenPlaying = false;
    EEnd m_lastEnd = EEnd::None;
};
