// korvel-assets: draws every picture, animation and sound of the game and writes them as resource
// files with their .qrc lists, or renders a contact sheet of them.
//
//   korvel-assets --own DIR      the program's own resources (DIR/own.qrc)
//   korvel-assets --boards DIR   the board bundle (DIR/boards.qrc)
//   korvel-assets --speech DIR   the speech bundle (DIR/speech.qrc), spoken by espeak-ng
//   korvel-assets --sheet FILE   a PNG contact sheet of the own resources and the boards
//
// Output is the same byte for byte on every run: fixed seeds, no time stamps.

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "Boards.h"
#include "Generators.h"

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "korvel-assets: %s\n", qPrintable(text));
    return 1;
}

assets::Catalog OwnCatalog() {
    assets::Catalog catalog;
    assets::AddOwnBoards(catalog);
    assets::AddPieces(catalog);
    assets::AddAnimations(catalog);
    assets::AddPictures(catalog);
    assets::AddFlags(catalog);
    assets::AddSounds(catalog);
    return catalog;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        return Fail(QStringLiteral("usage: korvel-assets --own|--boards|--speech DIR, or --sheet FILE"));
    }
    const QString mode = args[1];
    const QString target = args[2];
    if (mode == QLatin1String("--own")) {
        if (!assets::WriteCatalog(OwnCatalog(), target, QStringLiteral("own.qrc"))) {
            return Fail(QStringLiteral("cannot write to ") + target);
        }
    } else if (mode == QLatin1String("--boards")) {
        assets::Catalog catalog;
        assets::AddBundleBoards(catalog);
        if (!assets::WriteCatalog(catalog, target, QStringLiteral("boards.qrc"), true)) {
            return Fail(QStringLiteral("cannot write to ") + target);
        }
    } else if (mode == QLatin1String("--speech")) {
        assets::Catalog catalog;
        QString error;
        if (!assets::AddSpeech(catalog, &error)) {
            return Fail(error);
        }
        if (!assets::WriteCatalog(catalog, target, QStringLiteral("speech.qrc"), true)) {
            return Fail(QStringLiteral("cannot write to ") + target);
        }
    } else if (mode == QLatin1String("--sheet")) {
        assets::Catalog boards;
        assets::AddBundleBoards(boards);
        const QImage sheet = assets::RenderSheet(OwnCatalog(), boards);
        if (!sheet.save(target, "png")) {
            return Fail(QStringLiteral("cannot write ") + target);
        }
    } else {
        return Fail(QStringLiteral("unknown mode ") + mode);
    }
    return 0;
}
