#include "programtest.h"
#include "screenreader.h"

#include "moneyvaluewindow/moneyvaluefields.h"
#include "moneyvaluewindow/moneyvaluewindow.h"

#include <QAccessible>
#include <QMenu>
#include <QWindow>

#include <functional>

namespace {
QMenu *shownMenu()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu && menu->isVisible() ? menu : nullptr;
}

// Runs `use` on the menu once it is shown, and once an item is chosen where
// `chosen`, from the event loop, as the menu may run a loop of its own until
// it closes; true once `use` has run.
class WhenShown {
public:
    explicit WhenShown(std::function<void(QMenu *)> use, bool chosen = false)
        : use(std::move(use))
    {
        QObject::connect(&poll, &QTimer::timeout, [this, chosen] {
            if (QMenu *menu = shownMenu(); menu && (!chosen || menu->activeAction())) {
                poll.stop();
                this->use(menu);
                done = true;
            }
        });
        poll.start(20);
    }

    bool done = false;

private:
    std::function<void(QMenu *)> use;
    QTimer poll;
};

enum class Opening { RightButton, MenuKey, ShiftF10, MenuKeyAsX, KeyboardRequest };

// Opens the display's menu as a user does: a right click on the display, or
// a key wherever the focus is.
void openMenu(Form1 *form1, Opening how)
{
    QWindow *window = form1->windowHandle();
    switch (how) {
    case Opening::RightButton:
        // Through the window, where the platform's right click becomes a context menu request.
        QTest::mouseClick(window, Qt::RightButton, {}, form1->Label1->geometry().center());
        break;
    case Opening::MenuKey:
        QTest::keyClick(window, Qt::Key_Menu);
        break;
    case Opening::ShiftF10:
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Opening::MenuKeyAsX:
    case Opening::KeyboardRequest: {
        // What Qt's X platform makes of the Menu key: a context menu request
        // for the focused control, then the key itself.
        QWidget *focused = QApplication::focusWidget();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), focused->mapToGlobal(QPoint()));
        QApplication::sendEvent(focused, &request);
        if (how == Opening::MenuKeyAsX)
            QTest::keyClick(window, Qt::Key_Menu);
        break;
    }
    }
}

const QStringList menuItems {QStringLiteral("Kopioi"), QStringLiteral("Rahanarvo…")};

QStringList textsOf(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}
} // namespace

Q_DECLARE_METATYPE(Opening)

class TestContextMenu : public QObject {
    Q_OBJECT

private slots:
    void keysOpenItAtTheDisplayFromEveryTabStop_data();
    void keysOpenItAtTheDisplayFromEveryTabStop();
    void rightButtonOpensItWhereClicked();
    void rahanarvoFromTheKeyboard_data();
    void rahanarvoFromTheKeyboard();
    void everyOpeningIsToldToAScreenReader_data();
    void everyOpeningIsToldToAScreenReader();
};

namespace {
void addKeyRows()
{
    QTest::addColumn<Opening>("how");
    QTest::newRow("Menu key") << Opening::MenuKey;
    QTest::newRow("Shift+F10") << Opening::ShiftF10;
    QTest::newRow("Menu key, as X sends it") << Opening::MenuKeyAsX;
    QTest::newRow("a keyboard request alone") << Opening::KeyboardRequest;
}
} // namespace

void TestContextMenu::keysOpenItAtTheDisplayFromEveryTabStop_data()
{
    addKeyRows();
}

void TestContextMenu::keysOpenItAtTheDisplayFromEveryTabStop()
{
    QFETCH(Opening, how);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    const QRect display(form1->Label1->mapToGlobal(QPoint(0, 0)), form1->Label1->size());

    QList<QWidget *> visited;
    for (int stop = 0; stop < 20; ++stop) {
        QTest::keyClick(form1->windowHandle(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused && !visited.contains(focused));
        visited << focused;

        openMenu(form1, how);
        QTRY_VERIFY2(shownMenu(), qPrintable(focused->objectName()));
        QMenu *menu = shownMenu();
        QCOMPARE(textsOf(menu), menuItems);
        // Under the display, as a menu opened from the keyboard is put by
        // what it belongs to, not by the pointer.
        const QRect shown = menu->geometry();
        QVERIFY2(qAbs(shown.top() - display.bottom()) <= 2, qPrintable(focused->objectName()));
        QVERIFY(shown.left() >= display.left() && shown.left() < display.right());
        QTRY_COMPARE(menu->activeAction(), menu->actions().constFirst());

        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!shownMenu());
        QCOMPARE(QApplication::focusWidget(), focused);
    }
}

void TestContextMenu::rightButtonOpensItWhereClicked()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    const QPoint clicked = form1->Label1->geometry().center() + QPoint(-20, 3);
    QPoint shownAt;
    QStringList offered;
    WhenShown chooser([&](QMenu *menu) {
        shownAt = menu->pos();
        offered = textsOf(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {}, clicked);
    QTRY_VERIFY(chooser.done);
    QCOMPARE(offered, menuItems);
    QCOMPARE(shownAt, form1->mapToGlobal(clicked));

    // Elsewhere in the window there is no menu to open; the click is handled
    // before mouseClick returns.
    QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {}, form1->Command5->geometry().center());
    QVERIFY(!shownMenu());
}

void TestContextMenu::rahanarvoFromTheKeyboard_data()
{
    addKeyRows();
}

void TestContextMenu::rahanarvoFromTheKeyboard()
{
    QFETCH(Opening, how);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command1);
    click(form1->Command11);
    QTest::keyClick(form1->windowHandle(), Qt::Key_Tab);

    openMenu(form1, how);
    QTRY_VERIFY(shownMenu() && shownMenu()->activeAction());
    // The first item is chosen as the menu opens; the next is Rahanarvo….
    QCOMPARE(shownMenu()->activeAction()->text(), menuItems.first());
    QTest::keyClick(shownMenu(), Qt::Key_Down);
    QTest::keyClick(shownMenu(), Qt::Key_Return);

    QTRY_VERIFY(program.loadedMoneyValue() && program.loadedMoneyValue()->isVisible());
    QCOMPARE(program.loadedMoneyValue()->amount->text(), QStringLiteral("100"));
    QTRY_VERIFY(program.loadedMoneyValue()->isActiveWindow());
    // The keys typed nothing into the display.
    QCOMPARE(form1->Label1->caption(), QStringLiteral("100"));
}

void TestContextMenu::everyOpeningIsToldToAScreenReader_data()
{
    QTest::addColumn<Opening>("how");
    QTest::addColumn<QStringList>("said");
    // Opened from the keyboard, the first item is chosen at once; Down then
    // moves on. Opened by the mouse, Down chooses the first.
    QTest::newRow("right button") << Opening::RightButton << QStringList {menuItems.first()};
    QTest::newRow("Menu key") << Opening::MenuKey << menuItems;
    QTest::newRow("Shift+F10") << Opening::ShiftF10 << menuItems;
    QTest::newRow("Menu key, as X sends it") << Opening::MenuKeyAsX << menuItems;
}

void TestContextMenu::everyOpeningIsToldToAScreenReader()
{
    QFETCH(Opening, how);
    QFETCH(QStringList, said);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    ScreenReader reader;

    for (int opening = 1; opening <= 3; ++opening) {
        reader.events.clear();
        QMenu *shown = nullptr;
        WhenShown chooser(
            [&](QMenu *menu) {
                shown = menu;
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Escape);
            },
            how != Opening::RightButton);
        openMenu(form1, how);
        QTRY_VERIFY2(chooser.done, qPrintable(QString::number(opening)));
        QTRY_VERIFY(!shownMenu());

        bool told = false;
        QStringList focused;
        for (const Heard &event : std::as_const(reader.events)) {
            told |= event.object == shown
                && (event.type == QAccessible::PopupMenuStart || event.type == QAccessible::ObjectShow);
            // A focused item that does not lie in the menu on screen is one a
            // screen reader cannot place, and leaves unsaid.
            if (event.type == QAccessible::Focus && event.object == shown && event.parent == shown)
                focused << event.name;
        }
        QVERIFY2(told, qPrintable(QString::number(opening)));
        QVERIFY2(focused == said, qPrintable(QStringLiteral("opening %1: %2").arg(opening).arg(focused.join(u", "))));
    }
}

PROGRAM_TEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
