// The floor for the About window's scrolling: a bare Qt program with one plain
// line edit of Text2's size, place and font, on a window of the About window's
// size, that gets the same turning line every 130 ms and does nothing else.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // Positions in pixels: the About window's twips divided by 15.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kolikkomat ticker"));
    window.setFixedSize(382, 237);
    window.move(230, 182);

    auto *line = new QLineEdit(&window);
    line->setGeometry(216, 16, 153, 19);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    line->setFont(font);

    QString text = QString(30, QLatin1Char(' '))
                   + QStringLiteral("Jos löydät ohjelmasta jotain virheitä niin ilmoitatko sähköpostilla niin yritän "
                                    "korjata bugit.");
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, line, [&text, line] {
        text = text.mid(1) + text.left(1);
        line->setText(text);
        // Shown from its beginning, as the About window shows it.
        line->setCursorPosition(0);
    });
    timer.start(130);

    window.show();
    return app.exec();
}
