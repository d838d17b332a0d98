// The contact sheet: every board with a full set of pieces placed through the board geometry, every
// piece set, the frames of every animation, the pictures, the icons and the flags, on one PNG.

#include <QPainter>

#include <algorithm>

#include "Generators.h"
#include "Paint.h"
#include "presentation/BoardGeometry.h"

namespace assets {

namespace {

constexpr int kSheetWidth = 2600;

QImage MagentaToTransparent(const QImage& in) {
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFF00FF) {
                line[x] = 0;
            }
        }
    }
    return out;
}

QString PieceName(int set, bool firstMover, bool king) {
    if (set == 3) {
        return QStringLiteral("pieces/G1") + (king ? QStringLiteral("Damka") : QStringLiteral("Check")) +
               (firstMover ? QLatin1Char('B') : QLatin1Char('R'));
    }
    return QStringLiteral("pieces/P%1").arg(set) + (king ? QStringLiteral("Damka") : QStringLiteral("Check")) +
           (firstMover ? QLatin1Char('A') : QLatin1Char('B'));
}

// A board with the opening position, a king of each side on the middle rows, drawn as the game does.
QImage BoardWithPieces(const QImage& board, int style, int set, const Catalog& own) {
    const bool perspective = korvel::IsPerspectiveStyle(style);
    QImage image = perspective ? MagentaToTransparent(board) : board.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    for (int row = 3; row <= 10; ++row) {
        for (int col = 3; col <= 10; ++col) {
            if ((row + col) % 2 == 0) {  // light square
                continue;
            }
            bool topSide = row <= 5;
            bool king = false;
            if (row == 6 && col == 5) {
                topSide = true;
                king = true;
            } else if (row == 7 && col == 8) {
                topSide = false;
                king = true;
            } else if (row == 6 || row == 7) {
                continue;
            }
            // The local player (bottom) moves first here.
            const QImage piece = own.images.value(PieceName(set, !topSide, king));
            const korvel::PixelPoint o = korvel::CellOrigin(style, row, col);
            p.drawImage(o.x, o.y, piece);
        }
    }
    return image;
}

class Layout {
public:
    explicit Layout(QPainter& p) : m_p(p) {}
    void place(const QImage& image, const QString& caption) {
        const int w = image.width();
        const int h = image.height() + (caption.isEmpty() ? 0 : 18);
        if (m_x + w > kSheetWidth - 10) {
            newRow();
        }
        m_p.drawImage(m_x, m_y, image);
        if (!caption.isEmpty()) {
            m_p.setPen(Qt::white);
            m_p.setFont(SansFont(12, false));
            m_p.drawText(QRect(m_x, m_y + image.height() + 1, std::max(w, 120), 16), Qt::AlignLeft, caption);
        }
        m_x += w + 12;
        m_rowHeight = std::max(m_rowHeight, h);
    }
    void heading(const QString& text) {
        newRow();
        m_p.setPen(QColor(255, 220, 120));
        m_p.setFont(SansFont(22));
        m_p.drawText(QPoint(10, m_y + 24), text);
        m_y += 34;
    }
    void newRow() {
        if (m_rowHeight > 0) {
            m_y += m_rowHeight + 12;
        }
        m_x = 10;
        m_rowHeight = 0;
    }
    int bottom() const { return m_y + m_rowHeight + 10; }

private:
    QPainter& m_p;
    int m_x = 10;
    int m_y = 10;
    int m_rowHeight = 0;
};

// The menu screen as the game lays it out: background, animations at their rest frames, caption, icons.
QImage MenuMock(const Catalog& own, int theme) {
    QImage screen = own.images.value(theme == 0 ? QStringLiteral("img/FonB") : QStringLiteral("img/FonG"))
                        .convertToFormat(QImage::Format_ARGB32);
    QPainter p(&screen);
    struct Placed {
        const char* name;
        int x, y, frame;
    };
    const Placed placed[] = {{"GWindow", 4, 5, 0},      {"GKamin", 420, 273, 0},  {"GRose", 125, 260, 0},
                             {"GExit", 5, 365, 7},      {"GOptions", 75, 467, 5}, {"GPopR", 237, 273, 0},
                             {"GPopB", 590, 269, 0},    {"GPCL", 355, 368, 5},    {"GPCR", 485, 368, 5},
                             {"GSafeMSm", 420, 365, 0}, {"GLarezR", 700, 465, 0}};
    for (const Placed& a : placed) {
        const Animation anim = own.animations.value(QString::fromLatin1(a.name));
        p.drawImage(a.x, a.y, anim.frames.value(a.frame));
    }
    p.drawImage(150, 5, own.images.value(theme == 1 ? QStringLiteral("img/CAPVELEY") : QStringLiteral("img/CAPVELEG")));
    const char* icons[] = {"Earth48", "GChat048", "Android", "Stat48", "WTour48", "Help48"};
    for (int i = 0; i < 6; ++i) {
        p.drawImage(837, 5 + 53 * i, own.images.value(QStringLiteral("img/") + QLatin1String(icons[i])));
    }
    p.drawImage(784, 270, own.images.value(QStringLiteral("img/Account48")));
    p.drawImage(784 + 24, 270, own.images.value(QStringLiteral("img/LampG24")));
    p.drawImage(731, 270, own.images.value(QStringLiteral("img/Store48")));
    return screen;
}

void Draw(QPainter& p, const Catalog& own, const Catalog& boards, Layout& layout) {
    layout.heading(QStringLiteral("Menu screen, both themes"));
    layout.place(MenuMock(own, 0), QStringLiteral("FonB"));
    layout.place(MenuMock(own, 1), QStringLiteral("FonG"));
    layout.heading(QStringLiteral("Boards with pieces placed through the geometry"));
    for (int style = 0; style < korvel::kBoardStyleCount; ++style) {
        const QString name = QString::fromLatin1(korvel::BoardPictureName(style));
        const QImage board = korvel::IsOwnBoardStyle(style) ? own.images.value(QStringLiteral("boards/") + name)
                                                            : boards.images.value(QStringLiteral("bundle/") + name);
        const int set = korvel::IsPerspectiveStyle(style) ? 1 + style % 2 : style % 4;
        layout.place(BoardWithPieces(board, style, set, own),
                     QStringLiteral("%1 %2, set %3").arg(style).arg(name).arg(set));
    }
    layout.heading(QStringLiteral("Label strips (reversed orientation)"));
    for (int style = 0; style < korvel::kBoardStyleCount; ++style) {
        const QString name = QString::fromLatin1(korvel::BoardPictureName(style));
        const QString folder = korvel::IsOwnBoardStyle(style) ? QStringLiteral("boards/") : QStringLiteral("bundle/");
        const Catalog& c = korvel::IsOwnBoardStyle(style) ? own : boards;
        layout.place(c.images.value(folder + name + QLatin1Char('G')), name + QLatin1Char('G'));
        layout.place(c.images.value(folder + name + QLatin1Char('V')), QString());
    }
    layout.heading(QStringLiteral("Pieces"));
    for (auto it = own.images.cbegin(); it != own.images.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("pieces/"))) {
            layout.place(it.value().scaled(it.value().size() * 2), it.key().mid(7));
        }
    }
    layout.heading(QStringLiteral("Animations (every frame)"));
    for (auto it = own.animations.cbegin(); it != own.animations.cend(); ++it) {
        layout.newRow();
        for (int f = 0; f < it.value().frames.size(); ++f) {
            layout.place(it.value().frames[f], f == 0 ? it.key() + QStringLiteral(" 0") : QString::number(f));
        }
    }
    layout.heading(QStringLiteral("Pictures"));
    for (auto it = own.images.cbegin(); it != own.images.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("img/"))) {
            layout.place(it.value(), it.key().mid(4));
        }
    }
    layout.heading(QStringLiteral("Flags"));
    for (auto it = own.images.cbegin(); it != own.images.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("flags/"))) {
            layout.place(it.value().scaled(28, 24), it.key().mid(6));
        }
    }
    (void)p;
}

}  // namespace

QImage RenderSheet(const Catalog& own, const Catalog& boards) {
    // Draw once to learn the height, then for real.
    QImage probe(kSheetWidth, 10, QImage::Format_RGB32);
    int height = 0;
    {
        QImage scratch(kSheetWidth, 30000, QImage::Format_RGB32);
        QPainter p(&scratch);
        Layout layout(p);
        Draw(p, own, boards, layout);
        height = layout.bottom();
    }
    QImage sheet(kSheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(70, 74, 84));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    Layout layout(p);
    Draw(p, own, boards, layout);
    (void)probe;
    return sheet;
}

}  // namespace assets
