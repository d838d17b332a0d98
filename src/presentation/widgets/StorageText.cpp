/*
 * Turns a storage failure into text in the interface language. StorageText picks a sentence from
 * the text table by the problem's kind and fills in the file name, line or character. For a failed
 * write it appends SystemReason's wording of the system error number. A kind with no sentence of
 * its own falls back to the English text the caller passes.
 */
#include "presentation/widgets/StorageText.h"

#include <cerrno>

#include "presentation/widgets/UiText.h"

namespace korvel {

namespace {

// The system's reason for a failed write: the common ones in the interface language, the rest as the
// system words them.
QString SystemReason(int error) {
    // Error numbers with the same meaning share one sentence, so EACCES and EPERM both read as
    // permission denied; any number not listed here gets the system's own wording.
    switch (error) {
        case EACCES:
        case EPERM: return Tx(kTxtPermissionDenied);
        case ENOSPC:
        case EDQUOT: return Tx(kTxtNoSpaceLeft);
        case EROFS: return Tx(kTxtReadOnlyFileSystem);
        case ENOENT:
        case ENOTDIR: return Tx(kTxtNoSuchFileOrFolder);
        case EISDIR: return Tx(kTxtIsAFolder);
        default: return QString::fromStdString(SystemErrorText(error));
    }
}

}  // namespace

QString StorageText(const StorageProblem& p, const std::string& english) {
    using Kind = StorageProblem::Kind;
    const QString file = QString::fromStdString(p.file);
    switch (p.kind) {
        // Other leaves the switch, so the English text at the end is returned.
        case Kind::Other: break;
        case Kind::CantFind: return Tx(kTxtCantFind) + file;
        case Kind::CantRead: return Tx(kTxtCantRead) + file;
        case Kind::NotAFile: return Tx(kTxtCantRead) + file + Tx(kTxtNotAFile);
        case Kind::TooLarge: return Tx(kTxtFileTooLarge).arg(file);
        case Kind::CantWrite: return Tx(kTxtCantWrite) + file + QStringLiteral(": ") + SystemReason(p.systemError);
        case Kind::SavedGameTooShort: return Tx(kTxtSavedGameTooShort);
        // The saved-game kinds name no file, only the place in it: the line number, and for the
        // digit and light-square cases also the character position.
        case Kind::SavedGameLineLength: return Tx(kTxtSavedGameLineLength).arg(p.line);
        case Kind::SavedGameNotDigit: return Tx(kTxtSavedGameNotDigit).arg(p.line).arg(p.character);
        case Kind::SavedGameLightSquare: return Tx(kTxtSavedGameLightSquare).arg(p.line).arg(p.character);
    }
    return QString::fromStdString(english);
}

}  // namespace korvel
