// Turns one of the flag XPMs into the PNG that the hicolor icon theme wants,
// so that the XPM text stays the only drawing of each size.
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: xpm2png INPUT.xpm OUTPUT.png\n", stderr);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "xpm2png: cannot read %s\n", argv[1]);
        return 1;
    }
    // Alpha kept: the flag sits on a transparent square.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "xpm2png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
