#pragma once
// Where the window's sounds go: the named sounds of the program and the spoken squares. The window calls
// these at the moments of the turn flow; the media layer plays them (or stays silent without an audio
// device), tests record them.

#include <QString>

namespace korvel {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // A sound such as "WHod" or "WRub"; `wait` blocks until it has been played.
    virtual void PlaySoundNamed(const QString& name, bool wait) = 0;
    // A spoken square such as "WEngM1C3".
    virtual void SpeakSquare(const QString& clipName, bool wait) = 0;
};

class SilentSound : public SoundSink {
public:
    void PlaySoundNamed(const QString&, bool) override {}
    void SpeakSquare(const QString&, bool) override {}
};

}  // namespace korvel
