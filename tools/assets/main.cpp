// korvel-assets: draws every picture, animation and sound of the game and writes them as resource
// files with their .qrc lists, or renders a contact sheet of them.
//
//   korvel-assets --own DIR      the program's own resources (DIR/own.qrc)
//   korvel-assets --boards DIR   the board bundle (DIR/boards.qrc)
//   korvel-assets --speech DIR   the speech bundle (DIR/speech.qrc), spoken by espeak-ng
//   korvel-assets --web DIR      the club server's pictures for its web pages (DIR/web.qrc): the flags, the
//                                faces and the no-photo pictures, the same as the game's
//   korvel-assets --sheet FILE   a PNG contact sheet of the own resources and the boards
//   korvel-assets --country-names FILE   the country tables' Russian, German and French names (C++ rows)
//   korvel-assets --icons DIR    the program's desktop icon at every size of the icon theme
//                                (DIR/<size>x<size>/apps/korvel.png)
//
// Output is the same byte for byte on every run: fixed seeds, no time stamps.

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <utility>

#include "Boards.h"
#include "Generators.h"
#include "presentation/AssetNames.h"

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

// The pictures, animations and sounds drawn are exactly those of the program's table of names: an empty
// text when they are, else what differs.
QString DifferencesFromTheTable(const assets::Catalog& catalog) {
    const std::pair<QString, QStringList> folders[] = {{QStringLiteral("img"), korvel::kPictureNames},
                                                       {QStringLiteral("anim"), korvel::kAnimationNames},
                                                       {QStringLiteral("snd"), korvel::kSoundNames}};
    QStringList differences;
    for (const auto& [folder, table] : folders) {
        QStringList drawn;
        for (const assets::Entry& entry : catalog.entries())
            if (entry.folder == folder) drawn << entry.name;
        for (const QString& name : table)
            if (!drawn.contains(name))
                differences << folder + QLatin1Char('/') + name + QStringLiteral(" is not drawn");
        for (const QString& name : drawn)
            if (!table.contains(name))
                differences << folder + QLatin1Char('/') + name + QStringLiteral(" is not in the table");
    }
    return differences.join(QStringLiteral("; "));
}

// What the club's web pages show of the game's pictures: the flags, the sex symbols and the pictures of a
// member without a photo.
assets::Catalog WebCatalog() {
    assets::Catalog drawn;
    assets::AddPictures(drawn);
    assets::AddFlags(drawn);
    static const QStringList kWebPictures{QStringLiteral("FaceMan16"), QStringLiteral("FaceWoman16"),
                                          QStringLiteral("GAcNoM"), QStringLiteral("GAcNoF")};
    assets::Catalog web;
    for (const assets::Entry& entry : drawn.entries()) {
        if (entry.folder != QLatin1String("flags") && !kWebPictures.contains(entry.name)) continue;
        web.addPng(entry.folder, entry.name, drawn.images.value(entry.folder + QLatin1Char('/') + entry.name));
    }
    return web;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        return Fail(QStringLiteral(
            "usage: korvel-assets --own|--boards|--speech|--web|--icons DIR, or --sheet|--country-names FILE"));
    }
    const QString mode = args[1];
    const QString target = args[2];
    if (mode == QLatin1String("--own")) {
        const assets::Catalog catalog = OwnCatalog();
        const QString differences = DifferencesFromTheTable(catalog);
        if (!differences.isEmpty()) {
            return Fail(QStringLiteral("the names differ from presentation/AssetNames.h: ") + differences);
        }
        if (!assets::WriteCatalog(catalog, target, QStringLiteral("own.qrc"))) {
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
    } else if (mode == QLatin1String("--web")) {
        if (!assets::WriteCatalog(WebCatalog(), target, QStringLiteral("web.qrc"))) {
            return Fail(QStringLiteral("cannot write to ") + target);
        }
    } else if (mode == QLatin1String("--country-names")) {
        QString error;
        if (!assets::WriteCountryNames(target, &error)) {
            return Fail(error);
        }
    } else if (mode == QLatin1String("--icons")) {
        if (!assets::WriteAppIcons(target)) {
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
