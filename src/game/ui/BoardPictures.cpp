#include "game/ui/BoardPictures.h"
#include "presentation/widgets/ThemePaint.h"

#include <QPixmap>

#include <cmath>

#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/ResourceBundle.h"

namespace korvel {

namespace {

constexpr QRgb kMagenta = 0xFFFF00FFu;

// Perspective boards stand on magenta, their transparent colour.
QImage MagentaToTransparent(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == kMagenta) line[x] = 0;
    }
    return out;
}

QImage ReadPicture(const QString& path) {
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool IsFirstMoverPiece(int code, int firstSide) {
    const bool sideOne = code == TopMan || code == TopKing;
    return sideOne == (firstSide == 1);
}

}  // namespace

QString BoardPictures::BundleFileName() { return ResourceBundle::FileNameFor(kBoardBundleName); }

bool BoardPictures::LoadBoard(int style, const QString& programFolder) {
    if (!IsValidBoardStyle(style)) style = 0;
    bool found = true;
    ResourceBundle bundle;
    if (!IsOwnBoardStyle(style) && !bundle.load(kBoardBundleName, programFolder)) {
        found = false;
        style = 0;
    }
    m_style = style;
    m_board = ReadPicture(BoardPicturePath(style));
    m_digits = ReadPicture(BoardPicturePath(style, QStringLiteral("V")));
    m_letters = ReadPicture(BoardPicturePath(style, QStringLiteral("G")));
    const TBoardGeometry& g = BoardGeometry(style);
    if (m_board.isNull()) {
        // A bundle without this board: an empty picture of the right size keeps the screen usable.
        m_board = QImage(g.ImageWidth, g.ImageHeight, QImage::Format_ARGB32_Premultiplied);
        m_board.fill(QColor(0x60, 0x60, 0x60));
    }
    m_lettersUnder = m_board.copy(QRect(QPoint(g.LettersX, g.LettersY), m_letters.size()));
    m_digitsUnder = m_board.copy(QRect(QPoint(g.DigitsX, g.DigitsY), m_digits.size()));
    // The bundle is let go here; the pictures are kept.
    bundle.unload();
    SetBoardLabels(m_labelsSide);
    return found;
}

void BoardPictures::SetBoardLabels(int firstSide) {
    m_labelsSide = firstSide == 1 ? 1 : 2;
    if (m_board.isNull()) return;
    const TBoardGeometry& g = BoardGeometry(m_style);
    QImage labelled = m_board;
    {
        QPainter p(&labelled);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(g.LettersX, g.LettersY, m_labelsSide == 1 ? m_letters : m_lettersUnder);
        p.drawImage(g.DigitsX, g.DigitsY, m_labelsSide == 1 ? m_digits : m_digitsUnder);
    }
    m_clean = IsPerspectiveStyle(m_style) ? MagentaToTransparent(labelled) : labelled;
}

void BoardPictures::LoadPieces(int set) {
    m_set = set >= 0 && set <= 3 ? set : 1;
    for (int first = 0; first < 2; ++first)
        for (int king = 0; king < 2; ++king)
            for (int small = 0; small < 2; ++small) {
                QImage image = ReadPicture(PiecePath(m_set, first != 0, king != 0, small != 0));
                if (image.isNull()) {
                    image = QImage(small ? 25 : 40, small ? 25 : 40, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                }
                m_pieces[first][king][small] = image;
            }
}

const QImage& BoardPictures::Piece(int code, int firstSide, bool small) const {
    return m_pieces[IsFirstMoverPiece(code, firstSide) ? 1 : 0][IsKing(static_cast<std::uint8_t>(code)) ? 1 : 0]
                   [small ? 1 : 0];
}

QPoint BoardPictures::CellTopLeft(int row, int col) const {
    const PixelPoint o = CellOrigin(m_style, row, col);
    return {o.x, o.y};
}

QRect BoardPictures::EraseRect(int row, int col) const {
    const QPoint o = CellTopLeft(row, col);
    if (!IsPerspectiveStyle(m_style)) return QRect(o, QSize(kCellSize, kCellSize));
    return QRect(o.x(), o.y() + 4, kCellSize, 32);
}

void BoardPictures::DrawField(QImage& image, const Board& board, int row, int col, int code, int firstSide) const {
    const QRect erase = EraseRect(row, col);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(erase.topLeft(), m_clean, erase);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!IsPerspectiveStyle(m_style)) {
        if (code != Empty) p.drawImage(erase.topLeft(), Piece(code, firstSide));
        return;
    }
    p.setClipRect(erase);
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const int cell = r == row && c == col ? code : board.at(r, c);
            if (cell == Empty || !EraseRect(r, c).intersects(erase)) continue;
            p.drawImage(CellTopLeft(r, c), Piece(cell, firstSide));
        }
}

QImage BoardPictures::DrawAllFields(const Board& board, int firstSide) const {
    QImage image = m_clean;
    QPainter p(&image);
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const int code = board.at(r, c);
            if (code != Empty) p.drawImage(CellTopLeft(r, c), Piece(code, firstSide));
        }
    return image;
}

QImage CaptionPicture(int language, bool yellow) {
    return ReadPicture(PicturePath(CaptionPictureName(language, yellow)));
}

QImage RecolouredCaption(const QImage& caption, int theme) {
    QImage out = caption.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = theme == 1 ? qRgba(qGreen(c), qRed(c), qBlue(c), qAlpha(c))
                                 : qRgba(qRed(c), qGreen(c), qGreen(c), qAlpha(c));
        }
    }
    return out;
}

void DrawGameCaption(QPainter& p, const QRect& area, int language, int theme) {
    // The pictures change only with the language and the theme.
    static QImage cached;
    static int cachedKey = -1;
    const int key = language * 2 + (theme == 1 ? 1 : 0);
    if (key != cachedKey) {
        cached = RecolouredCaption(CaptionPicture(language, false), theme);
        cachedKey = key;
    }
    p.drawImage(area.topLeft(), cached, QRect(QPoint(0, 0), area.size()));
}

void DrawMenuScreen(QPainter& p, int theme, int language) {
    p.drawImage(QPoint(150, 5), CaptionPicture(language, theme == 1));
}

QCursor DragCursor() {
    const QImage image(PicturePath(QStringLiteral("CURSOR1")));
    if (image.isNull()) return QCursor(Qt::ClosedHandCursor);
    const QStringList hot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
    const int x = hot.size() == 2 ? hot[0].toInt() : -1;
    const int y = hot.size() == 2 ? hot[1].toInt() : -1;
    return QCursor(QPixmap::fromImage(image), x, y);
}

void DrawHistoryFrame(QPainter& p, const QRect& area, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 3));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    p.restore();
}

}  // namespace korvel
