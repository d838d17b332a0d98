#pragma once
// The options window "Setup": first move, level, theme, sound, voice, rain, time, the opponent's move
// shown, board style, piece set and language. Every change is applied at once through the applier the main window hands
// over, and plays the small options animation; with a perspective board the piece sets 0 and 3 are not offered. Opened
// modally from the menu screen or from a game (then the first move and the theme cannot change); "Ok"
// (armed) or Escape closes it.

#include <QDialog>

#include <functional>

#include "storage/Settings.h"
#include "texts/Texts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace korvel {

class ArmedButton;
class FramePlayer;

enum class OptionKind {
    FirstMove,
    Level,
    Theme,
    Sound,
    Voice,
    ShowTime,
    Rain,
    Board,
    PieceSet,
    Language,
    OpponentMove
};

class TFormOpt : public QDialog {
    Q_OBJECT

public:
    using Applier = std::function<void(OptionKind, int)>;

    static constexpr int kLevels[4] = {7, 9, 10, 11};

    // Shows `settings` and changes them only through `apply`, then shows them as they have become.
    TFormOpt(const Settings& settings, bool inGame, Applier apply, QWidget* parent = nullptr);

    // The level list's hint: "Depth: " and (level - 1) / 2.
    static QString DepthHint(int level, Language language);

    QComboBox* firstMoveList() const { return ComboBoxFirst; }
    QComboBox* levelList() const { return ComboBoxLevel; }
    QComboBox* themeList() const { return ComboBoxTheme; }
    QComboBox* boardList() const { return ComboBoxBoard; }
    QComboBox* languageList() const { return ComboBoxLang; }
    QCheckBox* soundBox() const { return CheckBoxSound; }
    QCheckBox* voiceBox() const { return CheckBoxVoice; }
    QCheckBox* rainBox() const { return CheckBoxRain; }
    QCheckBox* timeBox() const { return CheckBoxTime; }
    QCheckBox* opponentMoveBox() const { return CheckBoxMove; }
    QRadioButton* pieceSetButton(int set) const { return RadioSet[set]; }
    FramePlayer* flagAnimation() const { return RxGIFAnFlag; }
    FramePlayer* smallAnimation() const { return RxGIFAnOptionsSm; }
    ArmedButton* okButton() const { return ButtonOk; }

    // Sets every text for the current language (also after the language list changed).
    void Relabel();
    // The main window took another board style than the chosen one (style 0 when the board bundle is
    // missing): the board list shows the one taken.
    void BoardStyleTaken();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TakeSettings();
    void Recolour();
    void ShowPreviews();
    void PlayChange();
    void Apply(OptionKind kind, int value);
    void OnBoardChanged(int style);
    void OnPieceSetChosen(int set);
    Language language() const { return static_cast<Language>(m_settings.Language); }

    const Settings& m_settings;
    bool m_inGame = false;
    Applier m_apply;
    bool m_loading = false;

    QLabel* LabelFirst = nullptr;
    QComboBox* ComboBoxFirst = nullptr;
    QLabel* LabelLevel = nullptr;
    QComboBox* ComboBoxLevel = nullptr;
    QCheckBox* CheckBoxDiagonal = nullptr;
    QLabel* LabelTheme = nullptr;
    QComboBox* ComboBoxTheme = nullptr;
    QLabel* LabelSound = nullptr;
    QCheckBox* CheckBoxSound = nullptr;
    QLabel* LabelVoice = nullptr;
    QCheckBox* CheckBoxVoice = nullptr;
    QLabel* LabelRain = nullptr;
    QCheckBox* CheckBoxRain = nullptr;
    QLabel* LabelTime = nullptr;
    QCheckBox* CheckBoxTime = nullptr;
    QLabel* LabelMove = nullptr;
    QCheckBox* CheckBoxMove = nullptr;
    QLabel* LabelBoard = nullptr;
    QComboBox* ComboBoxBoard = nullptr;
    QGroupBox* GroupPieces = nullptr;
    QRadioButton* RadioSet[4] = {};
    QLabel* ImagePiece[2] = {};
    QLabel* LabelLang = nullptr;
    QComboBox* ComboBoxLang = nullptr;
    FramePlayer* RxGIFAnFlag = nullptr;
    FramePlayer* RxGIFAnOptionsSm = nullptr;
    ArmedButton* ButtonOk = nullptr;
};

}  // namespace korvel
