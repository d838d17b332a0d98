#pragma once
// The profile window: the fourteen texts of the own profile and the photo. "Update info" saves the
// profile on the club and reads it back; a click on the photo chooses a picture file (a JPEG of exactly
// 200 x 250), and "Refresh photo" keeps it under "Ava" in the program's folder, uploads it and shows the
// photo as the club then serves it. Requests run in the background as in the account window.

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "club/ClubRecords.h"
#include "club/ui/WindowBusy.h"
#include "texts/Texts.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace korvel {

class ClubSession;

class TFAcc2 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 745;
    static constexpr int kClientHeight = 450;

    TFAcc2(ClubSession& club, const std::string& programFolder, Language language, std::optional<QImage> ownPhoto,
           QWidget* parent = nullptr);

    // How the window asks for a picture file; the default is the file dialog.
    void setFileChooser(std::function<QString()> choose) { m_choose = std::move(choose); }

    bool busy() const { return m_busy.busy(); }
    // The fields in the order of the profile record's wire (Name1 .. YouTube).
    QLineEdit* field(int index) const { return m_fields.at(static_cast<std::size_t>(index)); }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* photoButton() const { return m_refreshPhoto; }
    const std::optional<QImage>& ownPhoto() const { return m_ownPhoto; }
    const std::optional<QImage>& chosenPhoto() const { return m_chosen; }

    // "Update info": the profile saved and read back.
    void SaveProfile();
    // A click on the photo: the chosen file is checked and shown.
    void ChoosePhoto();
    // "Refresh photo": kept under "Ava", uploaded, fetched back.
    void UploadPhoto();

    // The photo area, for clicks.
    static QRect PhotoArea() { return {495, 5, 240, 290}; }

signals:
    void attention(const QStringList& lines);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Say(const TLangText& text, const QString& detail = QString());
    void FillFields();
    // "Update info" after an edit, "Refresh photo" while a chosen photo waits.
    void UpdateButtons();

    ClubSession& m_club;
    std::string m_programFolder;
    Language m_language;
    WindowBusy m_busy;
    std::optional<QImage> m_ownPhoto;
    std::optional<QImage> m_chosen;
    QString m_chosenPath;
    bool m_edited = false;
    bool m_photoPending = false;
    std::function<QString()> m_choose;
    std::array<QLineEdit*, 14> m_fields{};
    QLabel* m_notice = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_refreshPhoto = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace korvel
