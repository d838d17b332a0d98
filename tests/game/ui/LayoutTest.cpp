// Every window as the player sees it, in the four languages and both themes: no text is wider or taller
// than the control that shows it, and no text runs into another text or into another control. Set
// KORVEL_SHOTS_DIR to a folder to keep a picture of every window walked.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "KorvelAssets.h"
#include "game/LocalTournament.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormInfo.h"
#include "game/ui/TFormOpt.h"
#include "game/ui/TFormPw.h"
#include "game/ui/TFormQuest.h"
#include "game/ui/TFormTable.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/UiText.h"
#include "presentation/windows/TFormAbout.h"
#include "presentation/windows/TFormLink.h"
#include "presentation/windows/TFormPapa.h"
#include "presentation/windows/TitleScreen.h"
#include "support/GameStateAccess.h"
#include "support/Members.h"

using namespace korvel;

namespace {

class SilentSound : public SoundSink {
public:
    void PlaySoundNamed(const QString&, bool) override {}
    void SpeakSquare(int, int, const std::string&, bool) override {}
};

// A text as drawn, in the coordinates of its window, and the area it must stay in.
struct Drawn {
    QString where;
    QString text;
    QPolygonF area;
    QRectF room;
    const QWidget* owner = nullptr;
};

// Shifts a rectangle from the coordinates of `w` into those of `root` by the offset of `w`'s
// origin within `root`; every area and room is compared in the coordinates of the window being
// looked at.
QRectF Within(const QWidget* w, const QWidget* root, const QRect& r) {
    return QRectF(r.translated(w->mapTo(root, QPoint(0, 0))));
}

// Places a box of the text's advance width and ascent plus descent (leading not counted) inside
// `box` by `align`; the result may be wider than `box`. For example, a 150-pixel text left-aligned
// in a 60 x 20 box gives a rectangle from x 0 to x 150, which `Faults` then reports as cut.
QRectF Aligned(const QRect& box, const QFontMetrics& fm, const QString& text, Qt::Alignment align) {
    const QSize size(fm.horizontalAdvance(text), fm.ascent() + fm.descent());
    return QRectF(QStyle::alignedRect(Qt::LeftToRight, align, size, box));
}

// Falls back to the class name when no object name is set, so a fault names either an object name
// or a class such as "QLineEdit"; the self-check accepts both forms.
QString Name(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The texts of a window's controls.
QList<Drawn> TextsOf(QWidget* root) {
    // Each entry gets its own widget as owner, except combo and list items, whose owner stays null
    // so they are checked only against their room.
    QList<Drawn> out;
    auto add = [&](const QWidget* w, const QString& text, const QRectF& area, const QRectF& room) {
        out.append({Name(w), text, QPolygonF(area), room, w});
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // `isVisibleTo(root)` skips hidden children, such as a stacked widget's other pages, even
        // before the root itself is shown.
        if (!w->isVisibleTo(root)) continue;
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Rich text is skipped because its laid-out size does not follow the plain font
            // metrics used here.
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
            const QRect box = label->contentsRect();
            // A wrapping label is measured with word wrap inside its contents rectangle, so its
            // height grows with the number of lines; the room is the whole label rectangle,
            // margins included.
            const QRect text = label->wordWrap()
                                   ? fm.boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text())
                                   : Aligned(box, fm, label->text(), label->alignment()).toRect();
            add(w, label->text(), Within(w, root, text), Within(w, root, label->rect()));
        } else if (auto* check = qobject_cast<QCheckBox*>(w); check || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (b->text().isEmpty()) continue;
            // The text of a check box or radio button starts after the indicator and the spacing
            // that the style reports, so that width is cut from the left of the box before the
            // text is placed.
            const int indicator = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                                  b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
            const QRect box = b->rect().adjusted(indicator, 0, 0, 0);
            add(w, b->text(), Within(w, root, Aligned(box, fm, b->text(), Qt::AlignLeft | Qt::AlignVCenter).toRect()),
                Within(w, root, b->rect()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty()) continue;
            // A push button's text is centred on the button, while its room is narrowed by 3
            // pixels on each side to leave the frame clear.
            add(w, button->text(),
                Within(w, root, Aligned(button->rect(), fm, button->text(), Qt::AlignCenter).toRect()),
                Within(w, root, button->rect().adjusted(3, 0, -3, 0)));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            // A group title is taken to start 8 pixels in from the left edge, on the top row, at
            // the full font height.
            add(w, group->title(), Within(w, root, QRect(8, 0, fm.horizontalAdvance(group->title()), fm.height())),
                Within(w, root, group->rect()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The shown item lies between 4 pixels from the left and 20 pixels from the right,
            // clear of the drop-down arrow. Every item is measured, because any of them may be the
            // one shown; an item with an icon starts the icon's width plus 4 further right, and
            // the room is widened by the same amount.
            const QRect box = combo->rect().adjusted(4, 0, -20, 0);
            for (int i = 0; i < combo->count(); ++i) {
                const QString item = combo->itemText(i);
                const QRectF room = Within(w, root, box.adjusted(0, 0, combo->iconSize().width() + 4, 0));
                const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
                out.append(
                    {Name(w), item,
                     QPolygonF(Within(w, root,
                                      QRect(box.left() + icon, box.top(), fm.horizontalAdvance(item), box.height()))),
                     room, nullptr});  // items are shown one at a time: never compared with others
            }
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            const QRect viewport = list->viewport()->geometry();
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem* item = list->item(i);
                const QFontMetrics im(item->font());
                // `visualItemRect` is in viewport coordinates, so it is moved by the viewport's
                // position into list coordinates. Its width is then set to the text's advance plus
                // the focus frame margin on both sides, so the item is judged by its text rather
                // than by the full row.
                QRect r = list->visualItemRect(item).translated(viewport.topLeft());
                r.setWidth(im.horizontalAdvance(item->text()) +
                           2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin));
                out.append({Name(w), item->text(), QPolygonF(Within(w, root, r)), Within(w, root, viewport), nullptr});
            }
        } else if (auto* vyx = qobject_cast<TVyxLabel*>(w)) {
            // Rotated captions are skipped, since a rectangle cannot describe them. Any alignment
            // other than left or centre is taken as right, the text always sits at the top, and
            // its width gets 4 extra pixels.
            if (vyx->caption().isEmpty() || vyx->angle() != 0) continue;
            const Qt::Alignment align = vyx->align() == TVyxLabel::DLeft     ? Qt::AlignLeft
                                        : vyx->align() == TVyxLabel::DCenter ? Qt::AlignHCenter
                                                                             : Qt::AlignRight;
            QRect box = vyx->rect();
            const QSize size(fm.horizontalAdvance(vyx->caption()) + 4, fm.ascent() + fm.descent());
            QRect text = QStyle::alignedRect(Qt::LeftToRight, align | Qt::AlignTop, size, box);
            add(w, vyx->caption(), Within(w, root, text), Within(w, root, box));
        }
    }
    return out;
}

// The controls a text must not run into: boxes, lists and buttons.
QList<QPair<const QWidget*, QRectF>> ControlsOf(QWidget* root) {
    QList<QPair<const QWidget*, QRectF>> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        // Only line edits, combo boxes, lists and buttons other than check boxes and radio buttons
        // count as obstacles. Labels are compared as texts, not as controls.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w) ||
            (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)))
            out.append({w, Within(w, root, w->rect())});
    }
    return out;
}

bool Related(const QWidget* a, const QWidget* b) {
    // A text may lie over its own control and over controls it contains or is contained in; those
    // pairs are never faults.
    return a == b || (a && b && (a->isAncestorOf(b) || b->isAncestorOf(a)));
}

// The faults of a window: texts cut by their control, texts over texts or over controls.
QStringList Faults(const QList<Drawn>& texts, const QList<QPair<const QWidget*, QRectF>>& controls) {
    QStringList faults;
    for (const Drawn& t : texts) {
        const QRectF r = t.area.boundingRect();
        // A pixel of rounding is allowed on each side.
        if (!t.room.adjusted(-1, -1, 1, 1).contains(r))
            faults << QStringLiteral("%1: \"%2\" is cut (%3 x %4 in %5 x %6)")
                          .arg(t.where, t.text)
                          .arg(r.width())
                          .arg(r.height())
                          .arg(t.room.width())
                          .arg(t.room.height());
        for (const auto& [control, box] : controls)
            if (!Related(control, t.owner) && t.owner != nullptr &&
                t.area.intersects(QPolygonF(box.adjusted(-1, -1, 1, 1))))
                faults << QStringLiteral("%1: \"%2\" runs into %3").arg(t.where, t.text, Name(control));
    }
    // Each unordered pair of texts is tested once, because j starts at i + 1.
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const Drawn& a = texts[i];
            const Drawn& b = texts[j];
            if (a.owner == nullptr || b.owner == nullptr || Related(a.owner, b.owner)) continue;
            if (a.area.intersects(b.area))
                faults << QStringLiteral("\"%1\" (%2) overlaps \"%3\" (%4)").arg(a.text, a.where, b.text, b.where);
        }
    return faults;
}

QString LanguageName(int language) {
    // The index runs from 0 to 3, as the language loop below does; the name is used only in the
    // window names that label faults and pictures.
    static const char* const kNames[] = {"English", "Russian", "German", "French"};
    return QString::fromLatin1(kNames[language]);
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private:
    // Faults collect across every window and pass, so a single run lists them all instead of
    // stopping at the first.
    QStringList m_faults;
    // When the variable is unset or empty, no pictures are saved.
    QString m_shots = qEnvironmentVariable("KORVEL_SHOTS_DIR");

    // Looks at one window: records its faults under `name` and keeps its picture when asked.
    void Look(QWidget* window, const QString& name, const QList<Drawn>& painted = {}) {
        QList<Drawn> texts = TextsOf(window);
        // Texts painted by hand are added before the check, so they are compared with the window's
        // widget texts and controls as well as with each other.
        texts += painted;
        for (const QString& fault : Faults(texts, ControlsOf(window))) m_faults << name + QStringLiteral(": ") + fault;
        if (!m_shots.isEmpty()) window->grab().save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { InitKorvelAssets(); }

    // The check itself finds a cut label, a label over a box and two texts over each other.
    void checkSeesCutAndOverlappingTexts() {
        // Built to trip each check exactly once. The long label in a 60-pixel box is cut, and it
        // also runs into the line edit, which starts at x 50. The "Over it" label, 5 pixels lower
        // and 10 to the right, overlaps "Wide enough".
        QWidget w;
        w.resize(300, 100);
        auto* label = new QLabel(QStringLiteral("Encore une fois pour vérifier..."), &w);
        label->setGeometry(0, 0, 60, 20);
        auto* edit = new QLineEdit(&w);
        edit->setGeometry(50, 0, 100, 20);
        auto* other = new QLabel(QStringLiteral("Wide enough"), &w);
        other->setGeometry(0, 40, 200, 20);
        auto* over = new QLabel(QStringLiteral("Over it"), &w);
        over->setGeometry(10, 45, 200, 20);
        const QStringList faults = Faults(TextsOf(&w), ControlsOf(&w));
        QVERIFY2(faults.size() >= 3, qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(faults.filter(QStringLiteral("is cut")).size() == 1);
        QVERIFY(faults.filter(QStringLiteral("runs into LineEdit")).size() +
                    faults.filter(QStringLiteral("runs into QLineEdit")).size() ==
                1);
        QVERIFY(faults.filter(QStringLiteral("overlaps")).size() == 1);
    }

    void everyWindowInEveryLanguageAndTheme() {
        QTemporaryDir dir;
        const InstallationSettings settings = DefaultInstallationSettings();
        // 2 themes times 4 languages gives 8 passes, each building its windows anew.
        for (int theme : {0, 1})
            for (int language = 0; language < 4; ++language) {
                const Language lang = static_cast<Language>(language);
                const QString suffix = QStringLiteral("-%1-theme%2").arg(LanguageName(language)).arg(theme);
                Settings ws = DefaultSettings();
                ws.Language = language;
                ws.Theme = theme;
                ws.PieceSet = 1;
                SilentSound sound;
                TForm1 form(ws);
                form.setProgramFolder(QStringLiteral(KORVEL_TEST_DIST_DIR));
                form.setSoundSink(&sound);
                // Every question is answered with its first choice at once, and attention and
                // message handlers discard what they get, so no dialog waits for a player during
                // the walk.
                form.setQuestionHandler([](int, const QString&) { return static_cast<int>(AnswerFirst); });
                form.setAttentionHandler([](const QStringList&) {});
                form.setMessageHandler([](const QString&) {});
                form.setTheme(theme);
                form.show();
                // The shared language and theme are switched for the windows built afterwards, and
                // put back to 0 once every pass is done.
                SetUiLanguage(language);
                SetUiTheme(theme);

                // The title screen: its painted texts stay in their panels and clear of each other.
                TitleScreen title;
                title.setLanguage(lang);
                QList<Drawn> painted;
                for (const TitleScreen::DrawnText& t : title.drawnTexts())
                    painted.append({QStringLiteral("title screen"), t.text, t.area, t.room, &title});
                // Each painted text is its own: compare them with each other as separate owners.
                std::vector<std::unique_ptr<QWidget>> owners;
                for (Drawn& d : painted) {
                    owners.push_back(std::make_unique<QWidget>());
                    d.owner = owners.back().get();
                }
                Look(&title, QStringLiteral("title") + suffix, painted);

                // The game screen with long names, on a flat and on perspective boards.
                for (int style : {0, 10, 20}) {
                    form.setBoardStyle(style);
                    form.MGamePC1Click();
                    Game& g = form.game();
                    // A long own name and one recorded move put names and a history line on screen
                    // for the width check.
                    EditState(g).OwnName = "Maximilian";
                    EditState(g).history.Reset(
                        {"16.12.2026", "12:34", g.state().OwnName + "/" + g.state().OpponentName, " "});
                    EditState(g).history.RecordMove(g.state().FirstSide, g.state().FirstSide, 8, 5, 7, 6);
                    form.RefreshScreen();
                    Look(form.canvas(), QStringLiteral("game-style%1").arg(style) + suffix);
                    // The game is left for the menu before the next board style starts a new one.
                    form.LeaveToMenu();
                }

                Settings values = DefaultSettings();
                values.Language = language;
                values.Theme = theme;
                // The options window is looked at twice, from the menu and from within a game.
                for (bool inGame : {false, true}) {
                    TFormOpt options(values, inGame, [](OptionKind, int) {});
                    options.show();
                    Look(&options,
                         QStringLiteral("options%1").arg(inGame ? QStringLiteral("-game") : QString()) + suffix);
                }
                // Each of the question window's states 1 to 20 is built with the same score text
                // and looked at separately.
                for (int state = 1; state <= 20; ++state) {
                    TFormQuest quest(static_cast<QuestionState>(state), QStringLiteral("Score: 7; Place: 2"));
                    quest.show();
                    Look(&quest, QStringLiteral("quest%1").arg(state) + suffix);
                }

                // The tournament file lives in the temporary folder, which is removed when the
                // test ends.
                LocalTournament tournament(std::filesystem::path(dir.path().toStdString()) / "Korvel.clb", settings);
                GameSetup s;
                std::string playerName;
                TFormTable table(tournament, playerName, theme);
                table.show();
                Look(&table, QStringLiteral("members") + suffix);
                // The password window is looked at both for a new member and for an existing slot.
                for (int slot : {kNewMemberSlot, 1}) {
                    s.GameSlot = slot;
                    TFormPw pw(s, tournament, playerName, theme);
                    pw.show();
                    Look(&pw, QStringLiteral("password-slot%1").arg(slot) + suffix);
                }
                std::unique_ptr<TFormInfo> info(
                    TFormInfo::ForPlayer(testing::Member("Maximilian", "a1", 3, 17), theme, nullptr));
                info->show();
                Look(info.get(), QStringLiteral("info") + suffix);

                TFormAbout about(lang, theme);
                about.show();
                Look(&about, QStringLiteral("about") + suffix);
                TFormPapa papa(lang, theme);
                papa.show();
                Look(&papa, QStringLiteral("dedication") + suffix);
                TFormLink link(QString::fromStdString(Lang(kTxtChatUnavailable, lang)), QString(), QString(), lang);
                link.show();
                Look(&link, QStringLiteral("attention") + suffix);
            }
        SetUiLanguage(0);
        SetUiTheme(0);
        // Every fault is printed first, so the single verification that follows reports them all
        // along with their count.
        for (const QString& fault : m_faults) qWarning("%s", qPrintable(fault));
        QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 cut or overlapping texts").arg(m_faults.size())));
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
