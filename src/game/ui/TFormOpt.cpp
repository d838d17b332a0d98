/*
 * Shows the settings window and reports each change as it is made. The constructor places every
 * control at fixed coordinates, fills the controls from the settings with m_loading set so nothing
 * is reported, labels and colours them, and only then connects the change signals. Every change
 * passes through Apply, which hands the option kind and value to the Applier callback and plays
 * the small options animation. A change of language rewrites all texts and a change of theme
 * recolours the window; a board change also decides which piece sets stay available.
 */
#include "game/ui/TFormOpt.h"
#include "presentation/widgets/ThemePaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include "game/ui/BoardPictures.h"
#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {

constexpr int kWidth = 580;
constexpr int kHeight = 450;
constexpr int kFontHeight = 16;
constexpr Rgb kDisabledTextColor = 0x808080;

// The board names in list order: a list index is the BoardStyle number, 25 styles in all.
const TLangText* const kBoardNames[25] = {
    &kTxtBoard2DGreenMarble,     &kTxtBoard2DDarkBlueMarble, &kTxtBoard2DGreenMarble2, &kTxtBoard2DTurquoiseMarble,
    &kTxtBoard2DMaple,           &kTxtBoard2DMahogany,       &kTxtBoard2DMetal,        &kTxtBoard2DSansshit,
    &kTxtBoard3DDarkBlueMarble,  &kTxtBoard3DGreenMarble,    &kTxtBoard3DGreyMarble,   &kTxtBoard3DNewMarble,
    &kTxtBoard3DMaple,           &kTxtBoard3DMahogany,       &kTxtBoard3DBurmeseMetal, &kTxtBoard3DWhitneyMetal,
    &kTxtBoard3DIslandOfWolfPaw, &kTxtBoard3DIreland,        &kTxtBoard3DStone,        &kTxtBoard3DNutsAndBolts,
    &kTxtBoard3DMedieval,        &kTxtBoard3DHalloween,      &kTxtBoard3DDessert,      &kTxtBoard3DChina,
    &kTxtBoard3DAfrica,
};

// One flag animation per language index, in the same order as the language list that Relabel
// fills.
const char* const kFlagAnimations[4] = {"GFEng", "GFRus", "GFDeu", "GFFra"};

// Keeps the selection while the items are replaced, without reporting a change.
void SetItems(QComboBox* box, const QStringList& items) {
    const int index = box->currentIndex();
    // The blocker matters because Relabel replaces the texts in a new language: without it, clear
    // and addItems would report index changes, including -1, that would apply options the player
    // never chose.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(index);
}

// Returns the highest of the four indices whose kLevels entry does not exceed level; a level below
// every entry gives 0.
int LevelIndex(int level) {
    int index = 0;
    for (int i = 0; i < 4; ++i)
        if (level >= TFormOpt::kLevels[i]) index = i;
    return index;
}

}  // namespace

TFormOpt::TFormOpt(const Settings& settings, bool inGame, Applier apply, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_inGame(inGame), m_apply(std::move(apply)) {
    setObjectName(QStringLiteral("FormOpt"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    // The helpers create child widgets at fixed positions; Qt's parent deletes them with the
    // window.
    auto label = [this](const char* name, int x, int y) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, 250, 24);
        return l;
    };
    auto combo = [this](const char* name, int x, int y, int w) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, w, 28);
        return c;
    };
    auto check = [this](const char* name, int x, int y) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, 115, 24);
        c->setCursor(Qt::PointingHandCursor);
        return c;
    };
    LabelFirst = label("LabelFirst", 10, 8);
    ComboBoxFirst = combo("ComboBoxFirst", 10, 32, 250);
    LabelLevel = label("LabelLevel", 10, 66);
    ComboBoxLevel = combo("ComboBoxLevel", 10, 90, 250);
    CheckBoxDiagonal = check("CheckBoxDiagonal", 10, 120);
    CheckBoxDiagonal->hide();  // kept in the configuration, no effect in this game
    LabelTheme = label("LabelTheme", 10, 124);
    ComboBoxTheme = combo("ComboBoxTheme", 10, 148, 250);
    LabelSound = label("LabelSound", 10, 190);
    CheckBoxSound = check("CheckBoxSound", 175, 190);
    LabelVoice = label("LabelVoice", 10, 220);
    CheckBoxVoice = check("CheckBoxVoice", 175, 220);
    LabelRain = label("LabelRain", 10, 250);
    CheckBoxRain = check("CheckBoxRain", 175, 250);
    LabelTime = label("LabelTime", 10, 280);
    CheckBoxTime = check("CheckBoxTime", 175, 280);
    LabelMove = label("LabelMove", 10, 310);
    CheckBoxMove = check("CheckBoxMove", 175, 310);
    // The labels are narrowed so that the check boxes at x 175 sit beside them.
    for (QLabel* l : {LabelSound, LabelVoice, LabelRain, LabelTime, LabelMove}) l->setFixedWidth(165);
    LabelLang = label("LabelLang", 10, 340);
    ComboBoxLang = combo("ComboBoxLang", 10, 364, 190);
    RxGIFAnFlag = new FramePlayer(this);
    RxGIFAnFlag->setObjectName(QStringLiteral("RxGIFAnFlag"));
    RxGIFAnFlag->move(215, 338);

    LabelBoard = label("LabelBoard", 300, 8);
    ComboBoxBoard = combo("ComboBoxBoard", 300, 32, 270);
    GroupPieces = new QGroupBox(this);
    GroupPieces->setObjectName(QStringLiteral("GroupPieces"));
    GroupPieces->setGeometry(300, 70, 270, 150);
    for (int i = 0; i < 4; ++i) {
        RadioSet[i] = new QRadioButton(GroupPieces);
        RadioSet[i]->setObjectName(QStringLiteral("RadioSet%1").arg(i));
        RadioSet[i]->setGeometry(10, 26 + 30 * i, 250, 26);
        RadioSet[i]->setCursor(Qt::PointingHandCursor);
        // toggled fires for the button turned off as well; acting only on the one turned on
        // applies each choice once.
        connect(RadioSet[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) OnPieceSetChosen(i);
        });
    }
    for (int i = 0; i < 2; ++i) {
        ImagePiece[i] = new QLabel(this);
        ImagePiece[i]->setObjectName(QStringLiteral("ImagePiece%1").arg(i + 1));
        ImagePiece[i]->setGeometry(320 + 50 * i, 232, 40, 40);
    }
    RxGIFAnOptionsSm = new FramePlayer(this);
    RxGIFAnOptionsSm->setObjectName(QStringLiteral("RxGIFAnOptionsSm"));
    RxGIFAnOptionsSm->load(QStringLiteral("GOptionsSm"));
    RxGIFAnOptionsSm->move(440, 228);

    ButtonOk = new ArmedButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(kWidth / 2 - 80, kHeight - 58, 160, 46);
    ButtonOk->setCursor(Qt::PointingHandCursor);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

    // The controls are filled before any signal is connected, so the initial values report no
    // change.
    TakeSettings();
    Relabel();
    Recolour();

    connect(ComboBoxFirst, &QComboBox::currentIndexChanged, this,
            [this](int i) { Apply(OptionKind::FirstMove, i == 0 ? 2 : 1); });
    connect(ComboBoxLevel, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 arrives while the list is cleared; it must not index kLevels.
        if (i < 0) return;
        ComboBoxLevel->setToolTip(DepthHint(kLevels[i], language()));
        Apply(OptionKind::Level, kLevels[i]);
    });
    connect(ComboBoxTheme, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        Apply(OptionKind::Theme, i);
        Recolour();
    });
    connect(CheckBoxSound, &QCheckBox::toggled, this, [this](bool on) { Apply(OptionKind::Sound, on); });
    connect(CheckBoxVoice, &QCheckBox::toggled, this, [this](bool on) { Apply(OptionKind::Voice, on); });
    connect(CheckBoxTime, &QCheckBox::toggled, this, [this](bool on) { Apply(OptionKind::ShowTime, on); });
    connect(CheckBoxRain, &QCheckBox::toggled, this, [this](bool on) { Apply(OptionKind::Rain, on); });
    connect(CheckBoxMove, &QCheckBox::toggled, this, [this](bool on) { Apply(OptionKind::OpponentMove, on); });
    connect(ComboBoxBoard, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) OnBoardChanged(i);
    });
    connect(ComboBoxLang, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        // The language index also picks the flag animation, which is restarted to loop.
        RxGIFAnFlag->load(QString::fromLatin1(kFlagAnimations[i]));
        RxGIFAnFlag->setLoop(true);
        RxGIFAnFlag->start();
        Apply(OptionKind::Language, i);
        // Relabel rewrites every text in the language returned by language(), after the new
        // language was applied.
        Relabel();
    });
}

QString TFormOpt::DepthHint(int level, Language language) {
    // The depth is (level - 1) / 2: level 5 gives 2 and level 4 gives 1.5.
    return LangText(kTxtDepth, language) + QString::number((level - 1) / 2.0);
}

void TFormOpt::TakeSettings() {
    // While m_loading is set, Apply, OnBoardChanged and OnPieceSetChosen return at once.
    m_loading = true;
    // The items start empty; Relabel replaces them with texts and SetItems keeps the selection
    // made here.
    ComboBoxFirst->addItems({QString(), QString()});
    // A stored 1 selects the second item; any other value selects the first.
    ComboBoxFirst->setCurrentIndex(m_settings.FirstMoveSetting == 1 ? 1 : 0);
    ComboBoxLevel->addItems({QString(), QString(), QString(), QString()});
    ComboBoxLevel->setCurrentIndex(LevelIndex(m_settings.LevelSetting));
    ComboBoxTheme->addItems({QString(), QString()});
    ComboBoxTheme->setCurrentIndex(m_settings.Theme);
    CheckBoxDiagonal->setChecked(m_settings.DiagonalFlag);
    CheckBoxSound->setChecked(m_settings.SoundOn);
    // Without voice support the box stays unchecked and disabled, whatever VoiceOn holds.
    CheckBoxVoice->setChecked(m_settings.VoiceOn && m_settings.VoiceAvailable);
    CheckBoxVoice->setEnabled(m_settings.VoiceAvailable);
    CheckBoxRain->setChecked(m_settings.RainOn);
    CheckBoxTime->setChecked(m_settings.ShowTime);
    CheckBoxMove->setChecked(m_settings.ShowOpponentMove);
    for (int i = 0; i < 25; ++i) ComboBoxBoard->addItem(QString());
    ComboBoxBoard->setCurrentIndex(m_settings.BoardStyle);
    const bool perspective = IsPerspectiveStyle(m_settings.BoardStyle);
    RadioSet[0]->setEnabled(!perspective);
    RadioSet[3]->setEnabled(!perspective);
    // PieceSet indexes the four radio buttons, so it must lie from 0 to 3.
    RadioSet[m_settings.PieceSet]->setChecked(true);
    ComboBoxLang->addItems({QString(), QString(), QString(), QString()});
    ComboBoxLang->setCurrentIndex(m_settings.Language);
    // The flag is only loaded here; showEvent starts it.
    RxGIFAnFlag->load(QString::fromLatin1(kFlagAnimations[ComboBoxLang->currentIndex()]));
    // In a game the first move and the theme stay as the game began.
    ComboBoxFirst->setEnabled(!m_inGame);
    ComboBoxTheme->setEnabled(!m_inGame);
    CheckBoxDiagonal->setEnabled(!m_inGame);
    // Frame 3 is the resting frame that PlayChange swings away from and back to.
    RxGIFAnOptionsSm->setCurrentFrame(3);
    ShowPreviews();
    m_loading = false;
}

void TFormOpt::Relabel() {
    const Language lang = language();
    auto tx = [lang](const TLangText& t) { return LangText(t, lang); };
    setWindowTitle(tx(kTxtSetup));
    LabelFirst->setText(tx(kTxtFirstCourse));
    LabelFirst->setToolTip(tx(kTxtAtSingleGameWithComputer));
    SetItems(ComboBoxFirst, {tx(kTxtYou), tx(kTxtContender)});
    LabelLevel->setText(tx(kTxtLevelOfComplexity));
    LabelLevel->setToolTip(tx(kTxtAtSingleGameWithComputer));
    SetItems(ComboBoxLevel, {tx(kTxtLevelLoh), tx(kTxtLevelBeginner), tx(kTxtLevelFan), tx(kTxtLevelPro)});
    // max guards against index -1 when no level is selected.
    ComboBoxLevel->setToolTip(DepthHint(kLevels[std::max(0, ComboBoxLevel->currentIndex())], lang));
    CheckBoxDiagonal->setText(tx(kTxtToGoOnDiagonals));
    CheckBoxDiagonal->setToolTip(tx(kTxtExceptForTournamentWithComputer));
    LabelTheme->setText(tx(kTxtTheme));
    SetItems(ComboBoxTheme, {tx(kTxtThemeDarkBlueGreen), tx(kTxtThemeRedYellow)});
    LabelSound->setText(tx(kTxtSound));
    LabelVoice->setText(tx(kTxtVoice));
    LabelRain->setText(tx(kTxtRain));
    LabelTime->setText(tx(kTxtToShowTime));
    LabelMove->setText(tx(kTxtOpponentMove));
    for (QCheckBox* c : {CheckBoxSound, CheckBoxVoice, CheckBoxRain, CheckBoxTime, CheckBoxMove})
        c->setText(tx(kTxtToEnabled));
    LabelBoard->setText(tx(kTxtBoard));
    QStringList boards;
    for (const TLangText* name : kBoardNames) boards << tx(*name);
    SetItems(ComboBoxBoard, boards);
    GroupPieces->setTitle(tx(kTxtCheckers));
    RadioSet[0]->setText(tx(kTxtWhiteAndRed));
    RadioSet[1]->setText(tx(kTxtDarkBlueAndRed) + QStringLiteral(" 1"));
    RadioSet[2]->setText(tx(kTxtYellowAndViolet));
    RadioSet[3]->setText(tx(kTxtDarkBlueAndRed) + QStringLiteral(" 2"));
    LabelLang->setText(tx(kTxtLanguage));
    SetItems(ComboBoxLang, {tx(kTxtEnglish), tx(kTxtRussian), tx(kTxtGerman), tx(kTxtFrench)});

    const QFont font = WindowFont(QStringLiteral("Comic Sans MS"), kFontHeight, lang);
    // Every child gets the window font first; the Ok button then gets its own larger one.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(font);
    ButtonOk->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 24, lang, true));
}

void TFormOpt::Recolour() {
    const TThemeColors& c = ThemeColors(m_settings.Theme);
    const QString text = ToQColor(c.TextColor).name();
    const QString edit = ToQColor(c.EditColor).name();
    // A control that cannot change now (the first move and the theme in a game, the voice without the
    // spoken squares, two piece sets beside a perspective board) shows its text in grey.
    setStyleSheet(QStringLiteral("QLabel, QCheckBox, QRadioButton, QGroupBox { color: %1; }"
                                 "QComboBox { background-color: %2; color: %1; }"
                                 "QComboBox:disabled, QCheckBox:disabled, QRadioButton:disabled { color: %3; }")
                      .arg(text, edit, ToQColor(kDisabledTextColor).name()));
    // The button keeps its own colours, set here rather than by the style sheet.
    ButtonOk->setColours(ToQColor(c.ButtonColor), ToQColor(c.ButtonFontColor), ToQColor(c.ButtonHotColor),
                         ToQColor(c.ButtonHotFontColor));
    update();
}

void TFormOpt::ShowPreviews() {
    ImagePiece[0]->setPixmap(QPixmap(PiecePath(m_settings.PieceSet, true, false, false)));
    ImagePiece[1]->setPixmap(QPixmap(PiecePath(m_settings.PieceSet, false, false, false)));
}

// Each change plays the animation to the other end: from frame 3 to 1, from anywhere else to 3.
void TFormOpt::PlayChange() { RxGIFAnOptionsSm->playTo(RxGIFAnOptionsSm->currentFrame() == 3 ? 1 : 3); }

void TFormOpt::Apply(OptionKind kind, int value) {
    if (m_loading) return;
    if (m_apply) m_apply(kind, value);
    PlayChange();
}

void TFormOpt::OnBoardChanged(int style) {
    if (m_loading) return;
    // The earlier board type and piece set are read before Apply so the change can be compared.
    const bool wasPerspective = IsPerspectiveStyle(m_settings.BoardStyle);
    const int set = m_settings.PieceSet;
    Apply(OptionKind::Board, style);
    // The board now used, which is style 0 when the chosen one could not be read.
    const bool perspective = IsPerspectiveStyle(m_settings.BoardStyle);
    RadioSet[0]->setEnabled(!perspective);
    RadioSet[3]->setEnabled(!perspective);
    // Sets 0 and 3 are not offered with perspective boards: set 1 takes their place.
    if (perspective && !wasPerspective && (set == 0 || set == 3)) RadioSet[1]->setChecked(true);
}

// Shows the stored board style in the list without firing OnBoardChanged, for when the style used
// differs from the one picked.
void TFormOpt::BoardStyleTaken() {
    const QSignalBlocker block(ComboBoxBoard);
    ComboBoxBoard->setCurrentIndex(m_settings.BoardStyle);
}

void TFormOpt::OnPieceSetChosen(int set) {
    if (m_loading) return;
    Apply(OptionKind::PieceSet, set);
    // The previews show the new set's two pieces.
    ShowPreviews();
}

void TFormOpt::showEvent(QShowEvent* event) {
    // Texts and colours are rebuilt on every show, and the window is centred on its parent's
    // window.
    Relabel();
    Recolour();
    RxGIFAnFlag->setLoop(true);
    RxGIFAnFlag->start();
    if (parentWidget() != nullptr) {
        const QRect p = parentWidget()->window()->geometry();
        move(p.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TFormOpt::hideEvent(QHideEvent* event) {
    // Both animations stop while the window is hidden; showEvent restarts the flag.
    RxGIFAnFlag->stop();
    RxGIFAnOptionsSm->stop();
    QDialog::hideEvent(event);
}

void TFormOpt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& c = ThemeColors(m_settings.Theme);
    // Only the background gradient is painted here; the controls paint themselves.
    GradientFill(p, rect(), ToQColor(c.DialogGradientTop), ToQColor(c.DialogGradientBottom));
}

}  // namespace korvel
