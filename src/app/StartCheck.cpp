#include "StartCheck.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

#include "game/ui/TForm1.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TitleScreen.h"

namespace korvel {

bool StartCheckAsked(const QStringList& arguments) { return arguments.contains(QStringLiteral("--start-check")); }

int RunStartCheck(TForm1& window, int timeoutMs) {
    QEventLoop loop;
    int code = 1;
    const auto finish = [&loop, &code](int result, const QString& line) {
        std::fprintf(result == 0 ? stdout : stderr, "%s\n", qPrintable(line));
        std::fflush(result == 0 ? stdout : stderr);
        code = result;
        loop.quit();
    };
    window.setAttentionHandler([&finish](const QStringList& lines) {
        finish(1, QStringLiteral("korvel: ") + lines.join(QLatin1Char(' ')).simplified());
    });
    window.setEndProgramHandler([&finish] { finish(1, QStringLiteral("korvel: the start-up ended the program")); });

    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.startupDone()) return;
        if (window.menuScreen() != nullptr && window.menuScreen()->isVisible())
            return finish(0, QStringLiteral("menu screen"));
        if (clicked || window.titleScreen() == nullptr) return;
        clicked = true;
        // The player's first click on the title screen.
        QWidget* title = window.titleScreen();
        const QPointF at(title->width() / 2.0, title->height() / 2.0);
        const QPointF global = title->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(title, &press);
        QApplication::sendEvent(title, &release);
    });
    poll.start(50);
    QTimer::singleShot(timeoutMs, &loop, [&finish, timeoutMs] {
        finish(1, QStringLiteral("korvel: no menu screen after %1 ms").arg(timeoutMs));
    });
    loop.exec();
    // Closed as the player closes it, which writes the settings.
    if (code == 0) window.close();
    return code;
}

}  // namespace korvel
