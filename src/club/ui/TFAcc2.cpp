/*
 * Edits the own profile and photo: fourteen fields in two columns of seven, filled from the
 * session's user record, which "Update info" sends back. Typing sets m_edited, which enables
 * "Update info". Clicking the photo area picks a JPEG, which is then shown instead of the own
 * photo and enables "Refresh photo". Each request marks the window busy through m_busy until its
 * answer arrives in a callback. TFAcc1 takes ownPhoto() back after the window returns.
 */
#include "club/ui/TFAcc2.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>

#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/ui/MemberPhoto.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {

// Index i of kIcons and kHints belongs to field i in wire order; it gives the field's icon, its
// tooltip and its placeholder.
const char* const kIcons[14] = {"GAcName1",    "GAcName2",   "GAcAbout",      "GAcTelephone", "GAcEMail",
                                "GAcWebSite",  "GAcSkype",   "GAcOK",         "GAcVK",        "GAcTelegram",
                                "GAcFaceBook", "GAcTwitter", "GAcInstagramm", "GAcYouTube"};
const TLangText* const kHints[14] = {&kTxtYourName,        &kTxtYourLastName, &kTxtBriefInformationAboutYou,
                                     &kTxtYourPhoneNumber, &kTxtYourEmail,    &kTxtYourWebSite,
                                     &kTxtYourSkype,       &kTxtYourOK,       &kTxtYourVK,
                                     &kTxtYourTelegram,    &kTxtYourFacebook, &kTxtYourTwitter,
                                     &kTxtYourInstagramm,  &kTxtYourYouTube};

// Field i of the wire order sits in column i / 7, row i % 7.
QPoint FieldAt(int i) { return {10 + 242 * (i / 7), 8 + 40 * (i % 7)}; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// '$' and '~' would end the profile's fields on the wire: they become spaces.
std::string ProfileText(const QString& text) {
    // For example "a$b~c" is sent as "a b c".
    QString t = text;
    t.replace(QLatin1Char('$'), QLatin1Char(' '));
    t.replace(QLatin1Char('~'), QLatin1Char(' '));
    return t.toStdString();
}

}  // namespace

TFAcc2::TFAcc2(ClubSession& club, const std::string& programFolder, Language language, std::optional<QImage> ownPhoto,
               QWidget* parent)
    : QDialog(parent),
      m_club(club),
      m_programFolder(programFolder),
      m_language(language),
      m_ownPhoto(std::move(ownPhoto)) {
    setObjectName(QStringLiteral("TFAcc2"));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(LangText(kTxtMyAccount2, language));
    setMouseTracking(true);
    const QFont fieldFont = WindowFont(QStringLiteral("Comic Sans MS"), 16, language, true, true);
    for (int i = 0; i < 14; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("EditInfo%1").arg(i + 1));
        e->setFont(fieldFont);
        // Each field's length is capped at its wire length from kInfoWireLengths.
        e->setMaxLength(kInfoWireLengths[static_cast<std::size_t>(i)]);
        e->setGeometry(QRect(FieldAt(i) + QPoint(36, 0), QSize(198, 32)));
        e->setStyleSheet(QStringLiteral("color: rgb(150, 0, 0); background: rgb(255, 255, 200);"));
        e->setToolTip(LangText(*kHints[i], language));
        e->setPlaceholderText(LangText(*kHints[i], language));
        // textEdited fires only on user input, not on setText, so FillFields never marks the
        // profile as edited.
        connect(e, &QLineEdit::textEdited, this, [this] {
            m_edited = true;
            UpdateButtons();
        });
        m_fields[static_cast<std::size_t>(i)] = e;
    }
    m_notice = new QLabel(LangText(kTxtInformationMayBeVisible, language), this);
    m_notice->setObjectName(QStringLiteral("LabelNotice"));
    m_notice->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 15, language, true));
    m_notice->setStyleSheet(QStringLiteral("color: yellow;"));
    m_notice->setGeometry(10, 289, 480, 24);
    const QFont buttonFont = WindowFont(QStringLiteral("Comic Sans MS"), 20, language, true);
    const auto button = [&](const char* name, const TLangText& text, int y) {
        auto* b = new QPushButton(LangText(text, language), this);
        b->setObjectName(QLatin1String(name));
        b->setFont(buttonFont);
        b->setGeometry(5, y, 735, 43);
        return b;
    };
    m_update = button("ButtonUpdateInfo", kTxtUpdateInfo, 315);
    m_refreshPhoto = button("ButtonRefreshPhoto", kTxtRefreshPhoto, 360);
    m_close = button("ButtonClose", kTxtClose, 405);
    connect(m_update, &QPushButton::clicked, this, &TFAcc2::SaveProfile);
    connect(m_refreshPhoto, &QPushButton::clicked, this, &TFAcc2::UploadPhoto);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // While busy, all fourteen fields and the three buttons are handled by m_busy.
    m_busy.setControls({m_fields[0], m_fields[1], m_fields[2], m_fields[3], m_fields[4], m_fields[5], m_fields[6],
                        m_fields[7], m_fields[8], m_fields[9], m_fields[10], m_fields[11], m_fields[12], m_fields[13],
                        m_update, m_refreshPhoto, m_close});
    // Both buttons start disabled: nothing is edited and no photo is chosen yet.
    FillFields();
    UpdateButtons();
}

void TFAcc2::UpdateButtons() {
    // While busy, nothing is re-enabled. Every callback calls this again after m_busy.end().
    if (busy()) return;
    m_update->setEnabled(m_edited);
    m_refreshPhoto->setEnabled(m_photoPending);
}

void TFAcc2::FillFields() {
    // The values come in wire order. After a save, this refill shows what the session now holds.
    const std::vector<std::string> values = InfoWireValues(m_club.User().Info);
    for (int i = 0; i < 14; ++i) {
        QLineEdit* e = m_fields[static_cast<std::size_t>(i)];
        e->setText(Q(values[static_cast<std::size_t>(i)]));
        e->setCursorPosition(0);  // a long text shows its beginning
    }
}

// One line, or two when a detail such as a file path is given.
void TFAcc2::Say(const TLangText& text, const QString& detail) {
    QStringList lines{LangText(text, m_language)};
    if (!detail.isEmpty()) lines << detail;
    emit attention(lines);
}

void TFAcc2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(100, 100, 255));
    g.setColorAt(1, QColor(100, 255, 255));
    p.fillRect(rect(), g);
    for (int i = 0; i < 14; ++i)
        p.drawPixmap(QRect(FieldAt(i), QSize(32, 32)), QPixmap(PicturePath(QLatin1String(kIcons[i]))));
    const QRect area = PhotoArea();
    const QPoint at = area.topLeft() + QPoint(20, 20);
    // A chosen photo that is not yet uploaded is shown in place of the own photo.
    const std::optional<QImage>& shown = m_photoPending ? m_chosen : m_ownPhoto;
    if (shown) {
        p.drawImage(QRect(at, kMemberPhotoSize), *shown);
    } else {
        const bool woman = m_club.User().Sex != "M";
        p.drawPixmap(at, QPixmap(PicturePath(woman ? QStringLiteral("GAcNoF") : QStringLiteral("GAcNoM"))));
    }
    p.drawPixmap(area.topLeft(), QPixmap(PicturePath(QStringLiteral("GAcFrame"))));
}

void TFAcc2::mouseMoveEvent(QMouseEvent* event) {
    // The hand cursor follows the mouse only because the constructor turns on mouse tracking.
    if (PhotoArea().contains(event->position().toPoint())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

// Only a left-button release inside the photo area, while not busy, opens the chooser.
void TFAcc2::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && PhotoArea().contains(event->position().toPoint()) && !busy())
        ChoosePhoto();
}

void TFAcc2::SaveProfile() {
    if (busy()) return;
    TInfo14 info;
    std::string* const wire[14] = {&info.Name1,    &info.Name2,   &info.About,      &info.Telephone, &info.EMailO,
                                   &info.WebSite,  &info.Skype,   &info.OK,         &info.VK,        &info.Telegram,
                                   &info.FaceBook, &info.Twitter, &info.Instagramm, &info.YouTube};
    // Every field is copied into a fresh TInfo14, with '$' and '~' made spaces.
    for (int i = 0; i < 14; ++i) *wire[i] = ProfileText(m_fields[static_cast<std::size_t>(i)]->text());
    m_busy.begin();
    m_club.SaveProfile(info, this, [this](const ClubResult<TInfo14>& saved) {
        m_busy.end();
        // On failure m_edited stays true, so UpdateButtons keeps "Update info" enabled.
        if (!saved) {
            UpdateButtons();
            return Say(*saved.failure().told);  // "Update info" stays enabled for another try
        }
        FillFields();
        m_edited = false;
        UpdateButtons();
    });
}

void TFAcc2::ChoosePhoto() {
    // A set m_choose replaces the file dialog. An empty path, as from a cancelled dialog, changes
    // nothing.
    const QString path = m_choose
                             ? m_choose()
                             : QFileDialog::getOpenFileName(this, LangText(kTxtRefreshPhoto, m_language), QString(),
                                                            QStringLiteral("JPEG (*.jpg *.jpeg);;* (*)"));
    if (path.isEmpty()) return;
    const auto bytes = ReadPhotoFile(path);
    // The file must be readable and decode as a JPEG member photo; otherwise only the message is
    // shown.
    const auto photo = bytes ? MemberPhotoFromJpeg(*bytes) : std::nullopt;
    if (!photo) return Say(kTxtPhotoMustBeJpg);
    m_chosen = photo;
    // The path is kept because the upload reads the file again.
    m_chosenPath = path;
    m_photoPending = true;
    UpdateButtons();
    update();
}

void TFAcc2::UploadPhoto() {
    if (busy() || !m_chosen) return;
    // The file is read and checked again here, since it may have changed after it was chosen. A
    // nick with no photo file name also fails.
    const auto bytes = ReadPhotoFile(m_chosenPath);
    const auto fileName = PhotoFileName(m_club.User().Nick);
    if (!bytes || !MemberPhotoFromJpeg(*bytes) || !fileName) return Say(kTxtFailedToUploadPhoto);
    // The photo is kept in the program's folder too, as the club will serve it.
    const QDir folder(QString::fromStdString(m_programFolder));
    const QString path = folder.filePath(QStringLiteral("Ava/") + *fileName);
    if (!folder.mkpath(QStringLiteral("Ava"))) return Say(kTxtFailedToUploadPhoto, QDir::toNativeSeparators(path));
    // QSaveFile writes to a temporary file and only replaces the target on commit, so a failed
    // write leaves no partial photo. Failures name the native path and the error.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        return Say(kTxtFailedToUploadPhoto, QDir::toNativeSeparators(path) + QStringLiteral(": ") + out.errorString());
    m_busy.begin();
    m_club.UploadPhoto(*fileName, *bytes, this, [this](const ClubResult<>& sent) {
        // On failure the photo stays pending, so "Refresh photo" can be pressed again.
        if (!sent) {
            m_busy.end();
            UpdateButtons();
            return Say(*sent.failure().told);
        }
        FetchMemberPhoto(m_club, m_club.User().Nick, this, [this](std::optional<QImage> photo) {
            // The club has the photo; when it cannot be fetched back at once, the one sent stands for it.
            m_ownPhoto = photo ? std::move(photo) : m_chosen;
            // The window stays busy until the fetch back finishes, and only then is the pending
            // photo cleared.
            m_busy.end();
            m_photoPending = false;
            UpdateButtons();
            update();
        });
    });
}

}  // namespace korvel
