#pragma once
// The program's sounds: short WAV clips (a move, a capture, a win...), the spoken squares of each move and
// the rain on the menu screen. Everything is silent where the machine has no audio output, and a clip
// that is missing is simply not heard.
//
// Waiting for a clip to end never relies on the audio output reporting the end (without a device it
// reports playing for ever): the wait is bounded by the clip's own length, read from its header, and the
// event loop keeps running meanwhile (timers and paints; mouse and key events wait until the clip ends, as
// they did when the clip played synchronously).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>
#include <string_view>

#include "presentation/media/SoundResources.h"
#include "texts/Texts.h"

class QAudioSink;
class QSoundEffect;

namespace korvel {

class LoopingPcmDevice;

// The voice clip naming a square: "W", the speaker of the language ("EngM", "RusM", "DeuM", "FraF"),
// "1" for the square a piece leaves or "2" for the square it reaches, then the square ("C3").
std::string VoiceClipName(Language language, int clipSet, std::string_view squareName);

class Sound : public QObject {
    Q_OBJECT
public:
    // How long past a clip's own length a wait may go when the output reports the clip's end late.
    static constexpr int kWaitMarginMs = 200;
    // The rain plays at this share of full volume.
    static constexpr double kRainVolume = 0.3;

    explicit Sound(SoundSources sources = {}, QObject* parent = nullptr);
    ~Sound() override;

    bool soundOn() const { return m_soundOn; }
    bool voiceOn() const { return m_voiceOn; }
    bool rainOn() const { return m_rainOn; }
    void setSoundOn(bool on) { m_soundOn = on; }
    void setVoiceOn(bool on) { m_voiceOn = on; }
    // Switching the rain option off also silences rain that is playing; switching it on starts nothing
    // (the menu screen starts the rain with RainSound).
    void setRainOn(bool on);

    // Plays the program's WAV clip of that name when the sound option is on; with wait, returns when the
    // clip has ended. Returns whether the clip exists and was started (heard or not).
    bool PlaySoundNamed(const QString& name, bool wait);

    // Speaks a square (see VoiceClipName) from the speech bundle when the voice option is on.
    bool SpeakSquare(Language language, int clipSet, std::string_view squareName, bool wait);

    // Creates the outputs even when the machine reports no audio device. Such an output reports a clip
    // as playing for ever; tests use this to check that waits stay bounded all the same.
    void setPlayWithoutDevice(bool on) { m_playWithoutDevice = on; }

    // Starts the rain loop from where it last stopped, or stops it. Starting needs the rain option.
    void RainSound(bool on);
    bool rainPlaying() const { return m_rainPlaying; }

private:
    struct Clip {
        int durationMs = 0;
        QPointer<QSoundEffect> effect;
    };

    bool PlayClip(const QString& resourcePath, bool wait);
    Clip* FindClip(const QString& resourcePath);
    void WaitForClip(QSoundEffect* effect, int durationMs);
    bool OpenRainStream();

    SoundSources m_sources;
    bool m_soundOn = true;
    bool m_voiceOn = true;
    bool m_rainOn = true;
    bool m_rainPlaying = false;
    bool m_playWithoutDevice = false;
    QHash<QString, Clip> m_clips;
    QAudioSink* m_rainSink = nullptr;
    LoopingPcmDevice* m_rainStream = nullptr;
};

}  // namespace korvel
