#pragma once
// Where the program's sounds are found among the Qt resources. The sounds are WAV files compiled into the
// program under kSoundResourcePrefix; the spoken squares come from the speech bundle "VyxBSpeech2", which
// the start-up registers from beside the program (or its parent folder) under kSpeechResourcePrefix.

#include <QString>
#include <QStringView>

namespace korvel {

inline constexpr QStringView kSoundResourcePrefix = u":/snd/";
inline constexpr QStringView kSpeechResourcePrefix = u":/VyxBSpeech2/";
// Resources carry no extension: their format is read from their content.
inline constexpr QStringView kSoundFileSuffix = u"";

inline QString ResourcePath(QStringView prefix, QStringView name) {
    QString path = prefix.toString();
    path += name;
    path += kSoundFileSuffix;
    return path;
}

// Where a Sound looks for its clips: the resource prefixes above, or folders of WAV files (tests).
struct SoundSources {
    QString sounds = kSoundResourcePrefix.toString();
    QString speech = kSpeechResourcePrefix.toString();
};

}  // namespace korvel
