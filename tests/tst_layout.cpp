/*
 * Checks the running program's windows against their design. It verifies each Form1 control's
 * place, container, caption and font, that the named controls stay inside the window without
 * overlapping, that caption text fits the room the style leaves it, the window icon's pixels, and
 * where the X server puts each window. A single Program, started with a Finnish locale in
 * initTestCase, is shared by every test, which reaches its windows through form1(), form2() and
 * about(). Design rectangles given in twips become pixels through designPixels, and expectedScale
 * gives the factor that device sizes are expected to grow by.
 */
#include "programtest.h"
#include "xserver.h"

#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>

namespace {
// The style's room around a caption: the indicator and its spacing, or a
// push button's frame.
int captionRoom(const QWidget *control)
{
    // The room is the control's width minus what the style draws beside the caption. The three
    // button kinds are told apart by cast, and any other widget falls through to its contents
    // rectangle.
    const QStyle *style = control->style();
    // A radio button loses its round indicator and the gap after it. For example, a 105 px option
    // with a 13 px indicator and 4 px spacing leaves 88 px for its text.
    if (qobject_cast<const QRadioButton *>(control))
        return control->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control)
               - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
    if (qobject_cast<const QCheckBox *>(control))
        return control->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control)
               - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
    // A push button's frame is drawn on both sides, so the frame width is taken off twice.
    if (qobject_cast<const QPushButton *>(control))
        return control->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
    // Labels and other widgets use contentsRect, which already leaves out a frame's width and the
    // contents margins.
    return control->contentsRect().width();
}

// Unset or empty QT_SCALE_FACTOR counts as 1.0, and "1.5" gives 1.5. The result multiplies logical
// sizes to get device pixels in the scale and screen tests.
double expectedScale()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}
}

// Qt Test runs these slots in declaration order. Each name_data slot fills the rows for the slot
// of the same name, initTestCase runs before all of them and cleanupTestCase after.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindow();
    void form1Controls_data();
    void form1Controls();
    void form1ControlsDoNotOverlap();
    void captionsFit_data();
    void captionsFit();
    void physicalSizeFollowsScale();
    void aboutTextShowsEveryLine();
    void flagIcon_data();
    void flagIcon();
    void windowsOnTheScreen_data();
    void windowsOnTheScreen();

private:
    // Created in initTestCase and deleted in cleanupTestCase; every test in between shares this
    // one running program and its windows.
    Program *program = nullptr;
};

void TestLayout::initTestCase()
{
    // The Finnish locale is what makes the tooltip and captions compared below Finnish.
    program = new Program(finnishLocale());
    // If this check fails, Qt Test runs none of the test functions, so they never see a program
    // that did not start.
    QVERIFY(startAndWaitActive(*program));
    // Loads the other two windows so that their captions are measured too.
    program->form2();
    program->about();
}

void TestLayout::cleanupTestCase()
{
    delete program;
}

void TestLayout::mainWindow()
{
    Form1 *form1 = program->form1();
    // designPixels gives fractional pixels, so the widget's integer geometry is widened to QRectF
    // before the exact comparison.
    QCOMPARE(QRectF(form1->geometry()), designPixels({4620, 2520, 3585, 5475}));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(form1->minimumSize(), form1->maximumSize());
    QVERIFY(form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    // QFontInfo reports the family actually matched, not the one asked for, so this fails when
    // that font is not available.
    QCOMPARE(QFontInfo(form1->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form1->Check1->toolTip(), QStringLiteral("Valitse jos haluat suuremman lisänäytön."));
    QCOMPARE(form1->Label1->palette().color(QPalette::Window), QColor(Qt::white));
    // The white Window colour is painted only when the label fills its background, so both
    // settings are needed.
    QVERIFY(form1->Label1->autoFillBackground());
    // Only the horizontal alignment bits are compared, so any vertical alignment passes.
    QCOMPARE(form1->Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(form1->Label1->frameShape() != QFrame::NoFrame);
}

void TestLayout::form1Controls_data()
{
    // Each row is tagged with a control's object name; container is the name of its parent widget,
    // and twips is its rectangle in window coordinates.
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");

    // The design's form: a control in a frame is placed relative to the frame.
    const QPoint frame2(240, 840), frame1(240, 1920);
    // Rows default to an 8.25 pt, non-bold font. The row name is the object name that
    // form1Controls looks up through the data tag.
    const auto row = [](const char *name, const char *container, QRect twips, const QString &caption,
                        double points = 8.25, bool bold = false) {
        QTest::newRow(name) << QString::fromLatin1(container) << twips << caption << points << bold;
    };
    // Label1 and the two frames are expected to show no text of their own.
    row("Label1", "Form1", {120, 120, 3375, 615}, QString(), 9.75);
    row("Frame2", "Form1", {frame2, QSize(3135, 975)}, QString());
    row("Option2", "Form1", {360, 1080, 1575, 255}, "Markat / Euroiksi");
    row("Option1", "Form1", {360, 1440, 1575, 195}, "Eurot / Markoiksi");
    row("Check1", "Form1", {2160, 1080, 1095, 255}, "Lisänäyttö");
    // Check2 is designed relative to Frame2, so adding the frame's origin gives window
    // coordinates: (1920 + 240, 600 + 840) = (2160, 1440).
    row("Check2", "Frame2", QRect(1920, 600, 1095, 255).translated(frame2), "Tietoja");
    row("Frame1", "Form1", {frame1, QSize(3135, 3375)}, QString());
    row("Command7", "Form1", {600, 2160, 495, 495}, "7");
    row("Command8", "Form1", {1200, 2160, 495, 495}, "8");
    row("Command9", "Form1", {1800, 2160, 495, 495}, "9");
    row("Command10", "Form1", {2400, 2160, 615, 495}, "0");
    row("Command4", "Form1", {600, 2760, 495, 495}, "4");
    row("Command5", "Form1", {1200, 2760, 495, 495}, "5");
    row("Command6", "Form1", {1800, 2760, 495, 495}, "6");
    row("Command11", "Form1", {2400, 2760, 615, 495}, "00");
    row("Command1", "Form1", {600, 3360, 495, 495}, "1");
    row("command2", "Form1", {1200, 3360, 495, 495}, "2");
    row("Command3", "Form1", {1800, 3360, 495, 495}, "3");
    row("Command12", "Form1", {2400, 3360, 615, 495}, "000");
    row("Command13", "Form1", {600, 3960, 495, 495}, ".", 8.25, true);
    row("Command14", "Form1", {1200, 3960, 1815, 495}, "Muuta euroiksi");
    // The frame's origin is added again: (360 + 240, 2640 + 1920) = (600, 4560).
    row("Command15", "Frame1", QRect(360, 2640, 1335, 495).translated(frame1), "Tyhjennä");
    row("Command16", "Frame1", QRect(1800, 2640, 975, 495).translated(frame1), "Lopeta");
}

void TestLayout::form1Controls()
{
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(double, points);
    QFETCH(bool, bold);

    // The tag must match the child's object name exactly, including its case.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto *control = program->form1()->findChild<QWidget *>(name);
    QVERIFY(control);
    // This checks the direct parent, so a control placed straight in the window instead of in its
    // frame fails even when its position matches.
    QCOMPARE(control->parentWidget()->objectName(), container);
    // Where it ends up in the window, its frame's place included.
    QCOMPARE(laidOutInWindow(control), designPixels(twips));
    QVERIFY(control->isVisible());
    // QTEST compares against the caption column without a QFETCH.
    QTEST(shownText(control), "caption");
    // An exact comparison works here because 8.25 and 9.75 are exact binary fractions.
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
}

void TestLayout::form1ControlsDoNotOverlap()
{
    Form1 *form1 = program->form1();
    QList<QWidget *> controls;
    for (QWidget *child : form1->findChildren<QWidget *>()) {
        // Unnamed widgets inside Qt's own controls are left out. So are the frames, which contain
        // controls and would always intersect them.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("Frame")))
            controls << child;
    }
    // The 23 designed rows minus the two frames make 21, so an extra named widget fails here too.
    QCOMPARE(controls.size(), 21);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Mapping to form1 puts controls inside frames into the same coordinates as the others.
        const QRect a(controls[i]->mapTo(form1, QPoint()), controls[i]->size());
        QVERIFY2(form1->rect().contains(a), qPrintable(controls[i]->objectName()));
        // Starting at i + 1 checks each pair once.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect b(controls[j]->mapTo(form1, QPoint()), controls[j]->size());
            QVERIFY2(!a.intersects(b), qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
        }
    }
}

void TestLayout::captionsFit_data()
{
    QTest::addColumn<QWidget *>("control");
    // The three windows were loaded in initTestCase, so all their children exist when the rows are
    // built.
    for (QWidget *window : {static_cast<QWidget *>(program->form1()), static_cast<QWidget *>(program->form2()),
                            static_cast<QWidget *>(program->about())}) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Captions: a text box's contents may scroll.
            const bool captioned = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLabel *>(control);
            // Whitespace-only captions and unnamed widgets get no row. The row name is, for
            // example, "Form1.Command7".
            if (captioned && !shownText(control).trimmed().isEmpty() && !control->objectName().isEmpty())
                QTest::newRow(qPrintable(window->objectName() + "." + control->objectName())) << control;
        }
    }
}

void TestLayout::captionsFit()
{
    QFETCH(QWidget *, control);
    const QFontMetrics metrics(control->font());
    // Each line of a multi-line caption is measured on its own against the whole room.
    const QStringList lines = shownText(control).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= captionRoom(control),
                 qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                .arg(line)
                                .arg(metrics.horizontalAdvance(line))
                                .arg(captionRoom(control))));
    // Only one line's height, ascent plus descent, has to fit the control's height.
    QVERIFY(metrics.ascent() + metrics.descent() <= control->height());
}

void TestLayout::physicalSizeFollowsScale()
{
    Form1 *form1 = program->form1();
    // The window's device pixel ratio must equal the scale factor from the environment.
    QCOMPARE(form1->devicePixelRatioF(), expectedScale());
    // A grab is sized in device pixels, so a 300×400 window at scale 1.5 should grab as 450×600.
    QCOMPARE(form1->grab().size(), (QSizeF(form1->size()) * expectedScale()).toSize());
}

void TestLayout::aboutTextShowsEveryLine()
{
    frmAbout *about = program->about();
    about->show();
    // The view's size and each block's layout are only final once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QPlainTextEdit *text = about->Text1;
    // The viewport rectangle and cursorRect share viewport coordinates, so they can be compared
    // directly.
    const QRect view = text->viewport()->rect();

    // The box has no scroll bars: each of the five lines must be laid out on
    // a line of its own and lie whole inside the view.
    QTextBlock block = text->document()->begin();
    // The block advances with the line count; isValid fails if there are fewer than five blocks.
    for (int line = 1; line <= 5; ++line, block = block.next()) {
        QVERIFY(block.isValid());
        // One layout line means the block did not wrap.
        QVERIFY2(block.layout()->lineCount() == 1,
                 qPrintable(QStringLiteral("line %1 wraps into %2").arg(line).arg(block.layout()->lineCount())));
        QTextCursor start(block);
        QTextCursor end(block);
        // The end cursor stops after the trimmed length, so trailing blanks may fall outside the
        // view.
        end.setPosition(block.position() + int(block.text().trimmed().size()));
        const QRect first = text->cursorRect(start);
        const QRect last = text->cursorRect(end);
        // Both the first and the last character's cursor rectangles must lie inside the view, so
        // neither end is clipped.
        QVERIFY2(view.contains(first) && view.contains(last),
                 qPrintable(QStringLiteral("line %1 spans (%2,%3)-(%4,%5) in a %6x%7 view")
                                .arg(line).arg(first.left()).arg(first.top()).arg(last.right()).arg(last.bottom())
                                .arg(view.width()).arg(view.height())));
    }
}

void TestLayout::flagIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QList<int>>("crossColumns");
    QTest::addColumn<QList<int>>("crossRows");

    // At 32 px, rows 6–25 hold the picture and rows outside them are transparent. Its border is on
    // rows 6 and 25 and columns 0 and 31, and columns 9–12 and rows 14–17 are blue.
    QTest::newRow("32") << 32 << 6 << 25 << QList<int>{9, 10, 11, 12} << QList<int>{14, 15, 16, 17};
    // The 16 px image uses the same layout at half size.
    QTest::newRow("16") << 16 << 3 << 13 << QList<int>{5, 6} << QList<int>{7, 8};
}

void TestLayout::flagIcon()
{
    QFETCH(int, size);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QList<int>, crossColumns);
    QFETCH(QList<int>, crossRows);

    for (QWidget *window : {static_cast<QWidget *>(program->form1()), static_cast<QWidget *>(program->form2()),
                            static_cast<QWidget *>(program->about())})
        QVERIFY(window->windowIcon().availableSizes().contains(QSize(size, size)));

    // Asking for device ratio 1.0 makes the image exactly size×size, whatever the scale factor.
    const QImage image = program->form1()->windowIcon().pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            QColor expected;
            // The tests are ordered so transparency wins over the border and the border over the
            // cross. At size 16, (5, 4) is blue, (0, 4) black and (5, 2) transparent.
            if (y < top || y > bottom)
                expected = Qt::transparent;
            else if (y == top || y == bottom || x == 0 || x == size - 1)
                expected = Qt::black;
            else if (crossColumns.contains(x) || crossRows.contains(y))
                expected = QColor(0, 0, 255);
            else
                expected = Qt::white;
            const QColor actual = image.pixelColor(x, y);
            // A transparent pixel is checked only for zero alpha, since its colour is not seen.
            // Other pixels must match exactly, and the first mismatch stops the row.
            if (expected.alpha() == 0 ? actual.alpha() != 0 : actual != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(actual.name(QColor::HexArgb))));
        }
    }
}

void TestLayout::windowsOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QRect>("twips");
    // These are window rectangles in twips; Form1's matches the one in mainWindow.
    QTest::newRow("Form1") << "Form1" << QRect(4620, 2520, 3585, 5475);
    QTest::newRow("Form2") << "Form2" << QRect(45, 555, 8325, 1485);
    QTest::newRow("frmAbout") << "frmAbout" << QRect(3450, 2730, 5730, 3555);
}

void TestLayout::windowsOnTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QRect, twips);
    // The window is opened by its name and must be exposed before the X server's geometry is read.
    QWidget *form = openedWindow(*program, window);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // The client area where the X server has it, in the screen's pixels: the
    // design's place and size at the screen's scale, each edge within the
    // pixel that a fractional scale rounds to.
    const QRect onScreen = serverGeometry(form);
    const QRectF design = designPixels(twips);
    // Place and size are both scaled, so a design x of 100.4 at scale 1.5 expects 150.6.
    const QRectF expected(design.topLeft() * expectedScale(), design.size() * expectedScale());
    // One pixel of slack on each value, so 150 and 151 both pass for 150.6.
    const auto near = [](qreal a, qreal b) { return qAbs(a - b) <= 1; };
    QVERIFY2(near(onScreen.x(), expected.x()) && near(onScreen.y(), expected.y())
                 && near(onScreen.width(), expected.width()) && near(onScreen.height(), expected.height()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on the screen, the design %5,%6 %7x%8")
                            .arg(onScreen.x()).arg(onScreen.y()).arg(onScreen.width()).arg(onScreen.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
}

PROGRAM_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
