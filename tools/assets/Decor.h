#pragma once
// Small ornaments shared by the boards, the menu screen and the animations: rivets and bolts, pumpkins,
// bats, shamrocks, paw prints, cherries, a golden cup, candles. Each draws itself centred on a point at
// a given size with the painter's current transform.

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace assets {

void DrawRivet(QPainter& p, const QPointF& c, double r, const QColor& metal);
void DrawHexBolt(QPainter& p, const QPointF& c, double r, const QColor& metal, double angle = 0);
void DrawPumpkin(QPainter& p, const QPointF& c, double r, bool face = true);
void DrawBat(QPainter& p, const QPointF& c, double span, double flap = 0.5);
void DrawShamrock(QPainter& p, const QPointF& c, double r, const QColor& colour);
void DrawPawPrint(QPainter& p, const QPointF& c, double r, const QColor& colour, double angle = 0);
void DrawCherry(QPainter& p, const QPointF& c, double r);
void DrawCup(QPainter& p, const QPointF& c, double h, const QColor& gold);
void DrawCobweb(QPainter& p, const QPointF& corner, double size, int quadrant);
void DrawTorch(QPainter& p, const QPointF& c, double h, double flicker);
void DrawMiniBoard(QPainter& p, const QRectF& r, double brightness = 1.0);
void DrawBanner(QPainter& p, const QRectF& r, const QColor& cloth, const QColor& trim, int emblem);

}  // namespace assets
