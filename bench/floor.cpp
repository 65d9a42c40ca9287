// The floor for the start-up and memory figures: a bare Qt program that shows
// one fixed 239x365 window with the main window's kinds and number of controls,
// their captions and absolute positions, and nothing else (no logic, no other
// windows, no icon, no font settings).

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {
// Positions as the main window gives them, in twips, 15 to a pixel.
QRect px(int left, int top, int width, int height)
{
    const auto p = [](int twips) { return (twips + 7) / 15; };
    return {p(left), p(top), p(width), p(height)};
}

template <class Control> Control *place(Control *control, const QRect &geometry)
{
    control->setGeometry(geometry);
    return control;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Kolikkomat floor"));
    window.setFixedSize(239, 365);
    window.move(px(4620, 2520, 0, 0).topLeft());

    // Frames first, so that the controls over them are drawn above.
    place(new QFrame(&window), px(240, 840, 3135, 975))->setFrameStyle(QFrame::Box | QFrame::Sunken);
    place(new QFrame(&window), px(240, 1920, 3135, 3375))->setFrameStyle(QFrame::Box | QFrame::Sunken);

    auto *display = place(new QLabel(&window), px(120, 120, 3375, 615));
    display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display->setAutoFillBackground(true);
    QPalette white = display->palette();
    white.setColor(QPalette::Window, Qt::white);
    display->setPalette(white);

    place(new QRadioButton(QStringLiteral("Markat / Euroiksi"), &window), px(360, 1080, 1575, 255))->setChecked(true);
    place(new QRadioButton(QStringLiteral("Eurot / Markoiksi"), &window), px(360, 1440, 1575, 195));
    place(new QCheckBox(QStringLiteral("Lisänäyttö"), &window), px(2160, 1080, 1095, 255));
    place(new QCheckBox(QStringLiteral("Tietoja"), &window), px(2160, 1440, 1095, 255));

    const struct {
        const char *caption;
        int left, top, width;
    } keys[] = {
        {"7", 600, 2160, 495},
        {"8", 1200, 2160, 495},
        {"9", 1800, 2160, 495},
        {"0", 2400, 2160, 615},
        {"4", 600, 2760, 495},
        {"5", 1200, 2760, 495},
        {"6", 1800, 2760, 495},
        {"00", 2400, 2760, 615},
        {"1", 600, 3360, 495},
        {"2", 1200, 3360, 495},
        {"3", 1800, 3360, 495},
        {"000", 2400, 3360, 615},
        {".", 600, 3960, 495},
        {"Muuta euroiksi", 1200, 3960, 1815},
        {"Tyhjennä", 600, 4560, 1335},
        {"Lopeta", 2040, 4560, 975},
    };
    for (const auto &key : keys)
        place(new QPushButton(QString::fromUtf8(key.caption), &window), px(key.left, key.top, key.width, 495));

    window.show();
    return app.exec();
}
