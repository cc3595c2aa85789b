#include "views/print/print_logo.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include "common/file_io.h"
#include "views/diagram/painting.h"

namespace vd::views {

QImage builtInLogo() {
    QImage logo(400, 210, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x10, 0x40, 0x90);
    const QColor red(0xC8, 0x20, 0x20);

    // Two wheels joined by a frame: a bicycle seen from the side.
    p.setPen(QPen(blue, 9));
    p.drawEllipse(QPointF(95, 80), 55, 55);
    p.drawEllipse(QPointF(305, 80), 55, 55);
    QPainterPath frame;
    frame.moveTo(95, 80);
    frame.lineTo(170, 35);
    frame.lineTo(250, 35);
    frame.lineTo(305, 80);
    frame.moveTo(170, 35);
    frame.lineTo(200, 80);
    frame.lineTo(250, 35);
    p.setPen(QPen(red, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(frame);

    QFont f = arialFont(-52, true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(blue);
    p.drawText(QRect(0, 145, 400, 62), Qt::AlignCenter, QStringLiteral("ZIRKO SPORT"));
    return logo;
}

QImage loadUserLogo(const QString& path) {
    if (path.isEmpty())
        return {};
    // Read like every other file (a FIFO or a device named in the settings must not stall the
    // print); the picture's kind is then found from its content.
    constexpr std::size_t kMaxLogoBytes = 32u << 20;
    std::vector<std::uint8_t> bytes;
    if (!readFile(QFile::encodeName(path).toStdString(), kMaxLogoBytes, bytes).ok())
        return {};
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace vd::views
