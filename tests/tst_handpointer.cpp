#include "programtest.h"

#include <QGuiApplication>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace {
struct CursorImage
{
    QSize size;
    QPoint hotSpot;
    QImage picture;
};

// What the X server itself shows as the pointer now, hot spot included.
CursorImage serverCursor()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
        xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr), &std::free);
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> reply(
        xcb_xfixes_get_cursor_image_reply(connection, xcb_xfixes_get_cursor_image(connection), nullptr), &std::free);
    if (!version || !reply)
        return {};
    CursorImage cursor{QSize(reply->width, reply->height), QPoint(reply->xhot, reply->yhot),
                       QImage(reply->width, reply->height, QImage::Format_ARGB32_Premultiplied)};
    const uint32_t *pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    for (int y = 0; y < reply->height; ++y)
        for (int x = 0; x < reply->width; ++x)
            cursor.picture.setPixel(x, y, pixels[y * reply->width + x]);
    return cursor;
}

// The middle of the topmost drawn row: where the finger points.
QPoint fingertip(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0)
            return {(first + last) / 2, y};
    }
    return {-1, -1};
}
}

class TestHandPointer : public QObject
{
    Q_OBJECT

private slots:
    void hotSpotIsTheFingertip();
};

void TestHandPointer::hotSpotIsTheFingertip()
{
    START_PROGRAM(program);
    click(program.form1()->Check2);
    frmAbout *about = program.loadedAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    QCursor::setPos(about->lblWebsite->mapToGlobal(about->lblWebsite->rect().center()));
    // The hand's own picture, as the X server holds it: a cursor theme's arrow
    // can be just as large.
    const QImage hand = handCursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTRY_VERIFY(serverCursor().picture == hand);

    const CursorImage cursor = serverCursor();
    // The large picture on dense screens, pixel for pixel.
    const int scale = qApp->devicePixelRatio() > 1 ? 2 : 1;
    QCOMPARE(cursor.size, QSize(32, 32) * scale);
    QCOMPARE(cursor.hotSpot, QPoint(12, 1) * scale);
    QCOMPARE(cursor.hotSpot, fingertip(cursor.picture));

    // Away from the link the pointer is the arrow again.
    QCursor::setPos(about->mapToGlobal(about->Label2->geometry().center()));
    QTRY_VERIFY(serverCursor().picture != hand);
}

PROGRAM_TEST_MAIN(TestHandPointer)
#include "tst_handpointer.moc"
