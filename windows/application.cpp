#include "windows/application.h"

#include "windows/accessibility.h"

#include <QApplication>

// The pictures, compiled in as pixels: loading them from files or resources
// would have Qt try every image plugin first.
#include "resources/flag16.h"
#include "resources/flag32.h"
#include "resources/flag64.h"
#include "resources/hand.h"
#include "resources/hand64.h"

namespace {
const char *const noSharedMemory = "QT_XCB_NO_MITSHM";
bool noSharedMemorySetHere = false;

template <class Picture> QPixmap pixmap(const Picture &picture)
{
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(picture.pixels), picture.width, picture.height,
                                     QImage::Format_ARGB32_Premultiplied));
}
}

void prepareDisplayConnection()
{
    // The scrolling line repaints a small area eight times a second: shared
    // memory saves little copying there and costs a round trip to the X
    // server before every repaint. Read once, when the application connects.
    if (!qEnvironmentVariableIsSet(noSharedMemory))
        noSharedMemorySetHere = qputenv(noSharedMemory, "1");
}

void configureApplication()
{
    // Programs started from the windows, such as the browser, get the
    // environment the user gave.
    if (noSharedMemorySetHere) {
        qunsetenv(noSharedMemory);
        noSharedMemorySetHere = false;
    }
    QApplication::setApplicationName(applicationName);
    QApplication::setApplicationVersion(applicationVersion);
    QApplication::setOrganizationName(QStringLiteral("1999"));
    QApplication::setDesktopFileName(QStringLiteral("com.example.Kolikkomat"));
    QApplication::setWindowIcon(flagIcon());
    // The windows end the program themselves: a hidden one must not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);
    installAccessibility();
}

QIcon flagIcon()
{
    // One icon shared by every window: Qt caches pixmaps per icon, so an icon
    // made for each opening would leave its pixmaps behind in that cache. Never
    // destroyed, so that nothing of it outlives the application object.
    static const QIcon *const icon = [] {
        auto *flag = new QIcon;
        flag->addPixmap(pixmap(flag16));
        flag->addPixmap(pixmap(flag32));
        // Twice the size, pixel for pixel, so that the flag stays sharp on dense screens.
        flag->addPixmap(pixmap(flag64));
        return flag;
    }();
    return *icon;
}

QCursor handCursor()
{
    // The X server takes the picture and its hot spot in the picture's own
    // pixels, so each picture carries its own fingertip: (12, 1) of the 32x32
    // hand, (24, 2) of the one drawn twice as large for dense screens.
    if (qApp->devicePixelRatio() > 1)
        return QCursor(pixmap(hand64), 24, 2);
    return QCursor(pixmap(hand), 12, 1);
}
