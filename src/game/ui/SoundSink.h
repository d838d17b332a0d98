#pragma once
// Where the window's sounds go: the named sounds of the program and the spoken squares. The window calls
// these at the moments of the turn flow; the media layer plays them (or stays silent without an audio
// device), tests record them.

#include <QString>

#include <string>

namespace korvel {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // A sound such as "WHod" or "WRub"; `wait` blocks until it has been played.
    virtual void PlaySoundNamed(const QString& name, bool wait) = 0;
    // The square a piece leaves (clip set 1) or reaches (2), such as "C3", spoken in the language.
    virtual void SpeakSquare(int language, int clipSet, const std::string& square, bool wait) = 0;
    // The looping rain of the menu screen: starts from where it stopped, or stops.
    virtual void RainSound(bool /*on*/) {}
    // The three sound options of the configuration.
    virtual void SetSoundOptions(bool /*soundOn*/, bool /*voiceOn*/, bool /*rainOn*/) {}
};

}  // namespace korvel
