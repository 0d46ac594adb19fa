// orvex-icon: draws the program's icon, the start-up seal inked in blue on a
// round sheet of paper, into a hicolor icon tree (OUT/NxN/apps/NAME.png).
// It runs at build time, so the icon always shows what this build renders.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "app/bitmap_image.h"
#include "core/io/startup_picture.h"
#include "core/render/renderer.h"

namespace {

// Large enough that every smaller size is a smooth reduction of it.
constexpr int kMaster = 1024;
constexpr orvex::TColor kStampBlue = 0xA0381E;  // 0x00BBGGRR

QImage masterIcon(const QString& emptyFolder) {
    orvex::model::TSealDesign design = orvex::io::startupDesign(emptyFolder.toStdString());
    design.inkColor = kStampBlue;
    orvex::render::Renderer renderer(design);
    orvex::raster::Bitmap seal(kMaster, kMaster, orvex::raster::PixelFormat::Rgb555);
    renderer.preview(seal, 1);

    // The square bitmap's white corners become clear; the paper stays a disc.
    QImage icon(kMaster, kMaster, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(orvex::app::toImage(seal)));
    painter.drawEllipse(QRectF(0, 0, kMaster, kMaster));
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orvex-icon OUTDIR NAME SIZE...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]), name = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    const QImage master = masterIcon(out);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > kMaster) {
            std::fprintf(stderr, "orvex-icon: bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir = QString("%1/%2x%2/apps").arg(out).arg(size);
        const QString file = dir + "/" + name + ".png";
        QDir().mkpath(dir);
        if (!master.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file)) {
            std::fprintf(stderr, "orvex-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
