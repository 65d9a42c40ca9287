// Writes one of the XPM drawings as the PNG that the hicolor icon theme wants.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: xpmconvert INPUT.xpm OUTPUT.png\n", stderr);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "xpmconvert: cannot read %s\n", argv[1]);
        return 1;
    }
    // Alpha kept: the flag sits on a transparent square.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "xpmconvert: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
