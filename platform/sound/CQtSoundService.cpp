/*
 * Plays wave files one at a time through Qt Multimedia and reports how each one ended. Every
 * request first validates and times the file with WaveLengthMs (through Resolve, which may swap in
 * the default alert), then ends any current sound with Finish before starting. An asynchronous
 * sound is a single QSoundEffect held in m_pEffect; its playingChanged and statusChanged signals
 * and the guard timer all lead to Finish, which clears m_pEffect, queues the caller's onEnd and
 * emits soundEnded. PlaySync instead plays its own QSoundEffect on a separate thread with its own
 * event loop while the calling thread blocks in wait.
 */
#include "CQtSoundService.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <cstdint>
#include <fstream>
#include <memory>
#include <utility>

namespace {

// Little-endian 32-bit read; the top byte is widened before the shift so that a byte of 0x80 or
// more shifted by 24 does not overflow a signed int. Bytes 44 AC 00 00 give 44100.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Little-endian 16-bit read: bytes 01 00 give 1.
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A sound the output never reports as ended is ended this long after its own length. The output
// reports the end of a short sound up to two seconds late (its buffers drain first).
constexpr int kGuardMarginMs = 4000;

} // namespace

int CQtSoundService::WaveLengthMs(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return -1;
    // The file size bounds the chunk walk below and clamps a data size that claims more than the
    // file holds.
    in.seekg(0, std::ios::end);
    const std::streamoff nFileSize = in.tellg();
    in.seekg(0);
    // The 12-byte RIFF header is "RIFF", a 4-byte size that is not used, then "WAVE".
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) ||
        std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
        return -1;
    uint32_t nByteRate = 0;
    bool bFormat = false;
    std::streamoff nPos = 12;
    // Each chunk is an 8-byte header (4-byte id, little-endian size) followed by its body; the
    // walk stops once no whole header fits before the end of the file.
    while (nPos + 8 <= nFileSize) {
        unsigned char chunk[8];
        in.seekg(nPos);
        if (!in.read(reinterpret_cast<char*>(chunk), 8))
            return -1;
        const std::string strId(reinterpret_cast<char*>(chunk), 4);
        const uint32_t nSize = Le32(chunk + 4);
        if (strId == "fmt ") {
            unsigned char fmt[16];
            if (nSize < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return -1;
            // Offsets in the fmt body: format tag 0, channels 2, sample rate 4, byte rate 8, bits
            // per sample 14.
            const uint16_t nTag = Le16(fmt), nChannels = Le16(fmt + 2), nBits = Le16(fmt + 14);
            const uint32_t nRate = Le32(fmt + 4);
            nByteRate = Le32(fmt + 8);
            // What the platform's wave decoder plays: integer PCM, float, or their extensible form.
            if ((nTag != 1 && nTag != 3 && nTag != 0xFFFE) || nChannels == 0 || nChannels > 8 || nRate == 0 ||
                nByteRate == 0 || (nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32))
                return -1;
            bFormat = true;
        } else if (strId == "data") {
            // A data chunk before any fmt chunk has no byte rate to time it by.
            if (!bFormat)
                return -1;
            // A streamed file may leave the size open: take what the file holds.
            const std::streamoff nAvail = nFileSize - (nPos + 8);
            const std::streamoff nData = std::min<std::streamoff>(nSize, nAvail);
            // For 44100 Hz, 16-bit stereo the byte rate is 176400, so 88200 data bytes give 500
            // ms; the product is formed in streamoff, not int.
            return static_cast<int>(nData * 1000 / nByteRate);
        }
        // Chunk bodies are padded to an even length: a 13-byte chunk at offset 12 moves the walk
        // to 12 + 8 + 13 + 1 = 34.
        nPos += 8 + static_cast<std::streamoff>(nSize) + (nSize & 1);
    }
    // No data chunk was found before the end of the file.
    return -1;
}

CQtSoundService::CQtSoundService(std::string strDefaultAlert, QObject* pParent,
                                 std::function<bool()> fnHasOutput)
    : QObject(pParent), m_strDefaultAlert(std::move(strDefaultAlert)), m_fnHasOutput(std::move(fnHasOutput)) {
    if (!m_fnHasOutput)
        m_fnHasOutput = [] { return !QMediaDevices::defaultAudioOutput().isNull(); };
    m_timerGuard.setSingleShot(true);
    // The guard is the only path that ends with TimedOut.
    connect(&m_timerGuard, &QTimer::timeout, this, [this] { Finish(EEnd::TimedOut); });
}

CQtSoundService::~CQtSoundService() {
    if (m_pEffect)
        m_pEffect->stop();
}

// The fallback is tried only when the caller allows it and an alert is set; if the alert fails
// too, -1 is returned and strFile names the alert.
int CQtSoundService::Resolve(const std::string& strPath, bool bDefaultAlert, std::string& strFile) const {
    strFile = strPath;
    int nLengthMs = WaveLengthMs(strFile);
    if (nLengthMs < 0 && bDefaultAlert && !m_strDefaultAlert.empty()) {
        strFile = m_strDefaultAlert;
        nLengthMs = WaveLengthMs(strFile);
    }
    return nLengthMs;
}

bool CQtSoundService::Start(const std::string& strPath, bool bDefaultAlert, bool bLoop,
                            std::function<void()> onEnd) {
    std::string strFile;
    const int nLengthMs = Resolve(strPath, bDefaultAlert, strFile);
    if (nLengthMs < 0)
        return false;

    // The old sound ends even when the branch below finds no output.
    Finish(EEnd::Stopped); // one sound at a time: the new one replaces the old
    if (!m_fnHasOutput()) {
        // No sound server: the file is fine, so nothing else changes, but nobody waits for silence.
        m_lastEnd = EEnd::Failed;
        // onEnd is queued rather than called here, so it never runs inside Start.
        if (onEnd)
            QTimer::singleShot(0, this, std::move(onEnd));
        emit soundEnded();
        return true;
    }
    // As a child of the service, the effect is destroyed with it.
    auto* pEffect = new QSoundEffect(this);
    m_pEffect = pEffect;
    m_onEnd = std::move(onEnd);
    m_bSeenPlaying = false;
    // The lambdas compare against m_pEffect so that a signal still arriving from a replaced effect
    // is ignored; a change to not playing counts as the end only after the effect has been seen
    // playing.
    connect(pEffect, &QSoundEffect::playingChanged, this, [this, pEffect] {
        if (pEffect != m_pEffect)
            return;
        if (pEffect->isPlaying())
            m_bSeenPlaying = true;
        else if (m_bSeenPlaying)
            Finish(EEnd::Played);
    });
    connect(pEffect, &QSoundEffect::statusChanged, this, [this, pEffect] {
        if (pEffect == m_pEffect && pEffect->status() == QSoundEffect::Error)
            Finish(EEnd::Failed);
    });
    // A loop gets no guard timer: it ends only through StopAll or the next request.
    pEffect->setLoopCount(bLoop ? QSoundEffect::Infinite : 1);
    pEffect->setSource(QUrl::fromLocalFile(QString::fromStdString(strFile)));
    pEffect->play(); // starts as soon as the file is loaded
    if (!bLoop)
        m_timerGuard.start(nLengthMs + kGuardMarginMs);
    return true;
}

void CQtSoundService::Finish(EEnd how) {
    m_timerGuard.stop();
    // With nothing playing there is no callback and no signal, so StopAll on silence reports
    // nothing.
    if (!m_pEffect)
        return;
    QSoundEffect* pEffect = m_pEffect;
    // The pointer is cleared and the effect disconnected before stop(), so any signal stop()
    // raises cannot re-enter Finish.
    m_pEffect = nullptr;
    pEffect->disconnect(this);
    pEffect->stop();
    pEffect->deleteLater(); // this may run inside one of its own signals
    m_lastEnd = how;
    // std::exchange empties m_onEnd, so each callback runs at most once.
    if (auto onEnd = std::exchange(m_onEnd, {}))
        QTimer::singleShot(0, this, std::move(onEnd));
    emit soundEnded();
}

bool CQtSoundService::PlayAsync(const std::string& strPath, bool bDefaultAlert) {
    return Start(strPath, bDefaultAlert, false, {});
}

bool CQtSoundService::PlayToEnd(const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) {
    return Start(strPath, bDefaultAlert, false, std::move(onEnd));
}

bool CQtSoundService::PlaySync(const std::string& strPath, bool bDefaultAlert) {
    std::string strFile;
    const int nLengthMs = Resolve(strPath, bDefaultAlert, strFile);
    if (nLengthMs < 0)
        return false;
    Finish(EEnd::Stopped);
    if (!m_fnHasOutput()) {
        m_lastEnd = EEnd::Failed;
        emit soundEnded();
        return true;
    }
    // The calling thread really waits, as callers of a synchronous sound expect: no timer or notice of
    // this thread runs before the sound has ended. The sound plays from a thread of its own meanwhile.
    EEnd how = EEnd::TimedOut;
    // The references to strFile and how stay valid because this function waits for the thread
    // before it returns.
    std::unique_ptr<QThread> pThread(QThread::create([&strFile, nLengthMs, &how] {
        // Loop and effect are created inside the thread, so they belong to it and their signals
        // are delivered by its loop.
        QEventLoop loop;
        QSoundEffect effect;
        bool bSeenPlaying = false;
        QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
            if (effect.isPlaying()) {
                bSeenPlaying = true;
            } else if (bSeenPlaying) {
                how = EEnd::Played;
                loop.quit();
            }
        });
        QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
            if (effect.status() == QSoundEffect::Error) {
                how = EEnd::Failed;
                loop.quit();
            }
        });
        // Bounds the wait as the guard timer does in Start; if it fires, how stays TimedOut.
        QTimer::singleShot(nLengthMs + kGuardMarginMs, &loop, &QEventLoop::quit);
        effect.setSource(QUrl::fromLocalFile(QString::fromStdString(strFile)));
        effect.play();
        loop.exec();
        effect.stop();
    }));
    pThread->start();
    // wait() blocks without running this thread's event loop.
    pThread->wait();
    m_lastEnd = how;
    emit soundEnded();
    return true;
}

bool CQtSoundService::PlayLoop(const std::string& strPath, bool bDefaultAlert) {
    return Start(strPath, bDefaultAlert, true, {});
}

bool CQtSoundService::PlayNoStop(const std::string& strPath) {
    // Because PlaySync never sets m_pEffect, only sounds started through Start are seen here.
    if (IsPlaying())
        return false;
    return Start(strPath, false, false, {});
}

void CQtSoundService::StopAll() {
    Finish(EEnd::Stopped);
}

bool CQtSoundService::IsPlaying() const {
    // m_pEffect is null after Finish, and the QPointer also reads null if the effect was
    // destroyed.
    return !m_pEffect.isNull();
}
