// Draws Korvane's icon: a small storyboard sheet (a grid of frames with black separators,
// one figure per frame, turning from frame to frame) on a rounded tile.
// Usage: korvane-draw-icon OUTPUT_FOLDER  (writes korvane-16.png ... korvane-256.png)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

void DrawFigure(QPainter& painter, const QRectF& cell, int pose, const QColor& cloth) {
    const double w = cell.width(), h = cell.height();
    const double lean = (pose - 1) * w * 0.12;  // the figure turns a little in each frame
    const QPointF head(cell.center().x() + lean, cell.top() + h * 0.28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 200, 160));
    painter.drawEllipse(head, w * 0.16, w * 0.16);
    QPainterPath body;
    body.moveTo(head.x() - w * 0.05, head.y() + w * 0.12);
    body.lineTo(head.x() + w * 0.05, head.y() + w * 0.12);
    body.lineTo(cell.center().x() + w * 0.26, cell.bottom() - h * 0.1);
    body.lineTo(cell.center().x() - w * 0.26, cell.bottom() - h * 0.1);
    body.closeSubpath();
    painter.setBrush(cloth);
    painter.drawPath(body);
}

QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);

    // The tile.
    const double radius = size * 0.18;
    QLinearGradient tile(0, 0, 0, size);
    tile.setColorAt(0, QColor(58, 92, 140));
    tile.setColorAt(1, QColor(28, 44, 78));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);

    // The sheet: columns x rows cells of equal size with one-pixel black lines around.
    const int columns = size >= 32 ? 3 : 2, rows = 2;
    const int margin = size >= 32 ? size / 8 : 2;
    const int cellW = (size - 2 * margin - (columns + 1)) / columns;
    const int cellH = (size - 2 * margin - (rows + 1)) / rows;
    const int sheetW = columns * (cellW + 1) + 1, sheetH = rows * (cellH + 1) + 1;
    const int left = (size - sheetW) / 2, top = (size - sheetH) / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(left, top, sheetW, sheetH, Qt::black);
    const QColor backgrounds[] = {QColor(250, 236, 200), QColor(255, 0, 255)};
    const QColor cloths[] = {QColor(200, 40, 40), QColor(40, 110, 200)};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(left + 1 + c * (cellW + 1), top + 1 + r * (cellH + 1), cellW, cellH);
            // The key colour shows in the last frame: see-through, as in a real sheet.
            const bool key = r == rows - 1 && c == columns - 1;
            painter.fillRect(cell, backgrounds[key ? 1 : 0]);
            painter.setRenderHint(QPainter::Antialiasing, size > 16);
            if (!key || size >= 32) DrawFigure(painter, cell, c, cloths[r]);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    painter.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-draw-icon OUTPUT_FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // 16 to 48 pixels for the program's windows; the larger sizes for application lists and
    // software centres, which scale a small icon up badly.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QString("%1/korvane-%2.png").arg(argv[1]).arg(size);
        if (!DrawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "korvane-draw-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
