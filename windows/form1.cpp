#include "windows/form1.h"

#include "calculator/displayfigure.h"
#include "desktop/accessibility.h"
#include "desktop/fonts.h"
#include "windows/buildsettings.h"
#include "windows/twips.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

namespace {
QFrame *frame(QWidget *parent, const char *name, const QRect &twips)
{
    auto *frame = place(new QFrame(parent), name, twips);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &twips)
{
    return place(new QPushButton(caption, parent), name, twips);
}
}

Form1::Form1(Module1 &module, const QLocale &numberLocale)
    : FormWindow(QStringLiteral(KOLIKKOMAT_MAIN_TITLE), 4620, 2520, 3585, 5475,
                 Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint),
      logic(*this, module, numberLocale)
{
    setObjectName(QStringLiteral("Form1"));
    setFont(msSansSerif(8.25));
    createControls();
    describeForAssistiveTools();
    bindEvents();
    setTabOrder();
    addDisplayMenu();
    // Closing the main window quits: a hidden secondary display left loaded
    // would keep an invisible program running.
    connect(this, &TopLevelWindow::closeRequested, this, &Form1::Command16_Click);
}

void Form1::createControls()
{
    // Created first, so the window's own controls over them are drawn above.
    Frame2 = frame(this, "Frame2", {240, 840, 3135, 975});
    Frame1 = frame(this, "Frame1", {240, 1920, 3135, 3375});

    Label1 = place(new CaptionLabel(this, Qt::AlignRight), "Label1", {120, 120, 3375, 615});
    Label1->setFont(msSansSerif(9.75));

    Option2 = place(new QRadioButton(QStringLiteral("Markat / Euroiksi"), this), "Option2", {360, 1080, 1575, 255});
    Option1 = place(new QRadioButton(QStringLiteral("Eurot / Markoiksi"), this), "Option1", {360, 1440, 1575, 195});
    Option2->setChecked(true);

    Check1 = place(new MouseUpCheckBox(QStringLiteral("Lisänäyttö"), this), "Check1", {2160, 1080, 1095, 255});
    Check1->setToolTip(QStringLiteral("Valitse jos haluat suuremman lisänäytön."));
    Check2 = place(new CheckBox(QStringLiteral("Tietoja"), Frame2), "Check2", {1920, 600, 1095, 255});

    Command7 = button(this, "Command7", QStringLiteral("7"), {600, 2160, 495, 495});
    Command8 = button(this, "Command8", QStringLiteral("8"), {1200, 2160, 495, 495});
    Command9 = button(this, "Command9", QStringLiteral("9"), {1800, 2160, 495, 495});
    Command10 = button(this, "Command10", QStringLiteral("0"), {2400, 2160, 615, 495});
    Command4 = button(this, "Command4", QStringLiteral("4"), {600, 2760, 495, 495});
    Command5 = button(this, "Command5", QStringLiteral("5"), {1200, 2760, 495, 495});
    Command6 = button(this, "Command6", QStringLiteral("6"), {1800, 2760, 495, 495});
    Command11 = button(this, "Command11", QStringLiteral("00"), {2400, 2760, 615, 495});
    Command1 = button(this, "Command1", QStringLiteral("1"), {600, 3360, 495, 495});
    command2 = button(this, "command2", QStringLiteral("2"), {1200, 3360, 495, 495});
    Command3 = button(this, "Command3", QStringLiteral("3"), {1800, 3360, 495, 495});
    Command12 = button(this, "Command12", QStringLiteral("000"), {2400, 3360, 615, 495});
    Command13 = button(this, "Command13", QStringLiteral("."), {600, 3960, 495, 495});
    Command13->setFont(msSansSerif(8.25, true));
    Command14 = button(this, "Command14", QStringLiteral("Muuta euroiksi"), {1200, 3960, 1815, 495});

    Command15 = place(new MouseUpButton(QStringLiteral("Tyhjennä"), Frame1), "Command15", {360, 2640, 1335, 495});
    Command16 = button(Frame1, "Command16", QStringLiteral("Lopeta"), {1800, 2640, 975, 495});
    displayAnnouncer = new Announcer(this);
}

void Form1::describeForAssistiveTools()
{
    // The captions name the controls; these are the ones a caption cannot.
    // The display is named by the figure it shows; this says what it is.
    Label1->setAccessibleDescription(QStringLiteral("Näyttö"));
    Frame1->setAccessibleName(QStringLiteral("Näppäimistö"));
    Frame2->setAccessibleName(QStringLiteral("Muunnossuunta ja ikkunat"));
    Command13->setAccessibleName(QStringLiteral("desimaalipilkku"));
}

void Form1::addDisplayMenu()
{
    // One menu for the window's life. Qt makes an actions menu anew at each
    // opening while an item keeps its first menu for assistive tools, so a
    // screen reader could not place the items after the first opening.
    displayMenu = new QMenu(this);
    QAction *copy = displayMenu->addAction(QStringLiteral("Kopioi"), this, &Form1::copyFigure);
    copy->setShortcut(QKeySequence::Copy);
    // A shortcut answers while its action is on a shown widget; the menu is
    // hidden but the window is not.
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    displayMenu->addAction(QStringLiteral("Rahanarvo…"), this, [this] {
        emit moneyValueRequested(
            displayEntry(displayText()), isOption1Selected() ? Direction::EurosToMarks : Direction::MarksToEuros);
    });
    Label1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Label1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &position) { openDisplayMenu(Label1->mapToGlobal(position), false); });
}

void Form1::openDisplayMenu(const QPoint &position, bool fromKeyboard)
{
    displayMenu->popup(position);
    // As desktop menus opened from the keyboard: the first item is chosen, and
    // a screen reader says it at once. Chosen once the menu is open: chosen
    // while it opened, Orca said the window again after the item.
    if (fromKeyboard)
        QTimer::singleShot(0, displayMenu, [menu = displayMenu] {
            if (menu->isVisible() && !menu->activeAction())
                menu->setActiveAction(menu->actions().constFirst());
        });
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // The display takes no focus; the keyboard's context menu keys open its
    // menu wherever the focus is.
    const QKeyCombination key = event->keyCombination();
    if (key == QKeyCombination(Qt::Key_Menu) || key == QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)) {
        openDisplayMenu(Label1->mapToGlobal(QPoint(0, Label1->height())), true);
        return;
    }
    FormWindow::keyPressEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent *event)
{
    // On X the Menu key comes both as a context menu request for the focused
    // control and, just after, as the key. The key opens the menu, the same
    // way as Shift+F10; the request does where no key follows it.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (!displayMenu->isVisible())
            openDisplayMenu(Label1->mapToGlobal(QPoint(0, Label1->height())), true);
    });
}

void Form1::copyFigure()
{
    const QString figure = displayFigure(displayText());
    if (!figure.isEmpty())
        QGuiApplication::clipboard()->setText(figure);
}

void Form1::bindEvents()
{
    const std::pair<QPushButton *, void (Form1Logic::*)()> clicks[] = {
        {Command1, &Form1Logic::Command1_Click},   {command2, &Form1Logic::command2_Click},
        {Command3, &Form1Logic::Command3_Click},   {Command4, &Form1Logic::Command4_Click},
        {Command5, &Form1Logic::Command5_Click},   {Command6, &Form1Logic::Command6_Click},
        {Command7, &Form1Logic::Command7_Click},   {Command8, &Form1Logic::Command8_Click},
        {Command9, &Form1Logic::Command9_Click},   {Command10, &Form1Logic::Command10_Click},
        {Command11, &Form1Logic::Command11_Click}, {Command12, &Form1Logic::Command12_Click},
        {Command13, &Form1Logic::Command13_Click}, {Command14, &Form1Logic::Command14_Click},
    };
    for (const auto &[control, handler] : clicks)
        connect(control, &QPushButton::clicked, this, [this, handler = handler] {
            (logic.*handler)();
            announceDisplay();
        });

    Command15->onMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position) {
        logic.Command15_MouseUp(button, shift, position);
        announceDisplay();
    };
    connect(Command16, &QPushButton::clicked, this, &Form1::Command16_Click);
    // A click that selects the option; clicking the one already selected reports none.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            logic.Option1_Click();
            announceDisplay();
        }
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            logic.Option2_Click();
            announceDisplay();
        }
    });
    Check1->onMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position) {
        Check1_MouseUp(button, shift, position);
    };
    connect(Check2, &QCheckBox::toggled, this, &Form1::Check2_Click);
}

void Form1::announceDisplay()
{
    // A screen reader leaves a label's new text unsaid. The display is said
    // as it reads: its lines with a pause between them, or that it is empty.
    QStringList lines;
    for (const QString &line : displayText().split(QLatin1Char('\r'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    displayAnnouncer->announce(lines.isEmpty() ? QStringLiteral("tyhjä") : lines.join(QStringLiteral(", ")));
}

void Form1::setTabOrder()
{
    QWidget *const order[] = {Command1,  command2,  Command3,  Command4,  Command5,  Command6,
                              Command7,  Command8,  Command9,  Command10, Command11, Command12,
                              Command13, Command14, Command15, Option1,   Option2,   Check1,
                              Command16, Check2};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Form1::Form_Activate()
{
    // A disabled button cannot take the focus; it then stays where it was.
    Command14->setFocus(Qt::ActiveWindowFocusReason);
}

void Form1::Check1_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)
{
    if (Check1->isChecked()) {
        setMirrorText(displayText());
        emit showRequested(Form::Form2);
        emit activateRequested(Form::Form1);
    }
    if (!Check1->isChecked())
        emit unloadRequested(Form::Form2);
}

void Form1::Check2_Click()
{
    if (Check2->isChecked())
        emit showRequested(Form::frmAbout);
    if (!Check2->isChecked())
        emit unloadRequested(Form::frmAbout);
}

void Form1::Command16_Click()
{
    emit unloadRequested(Form::Form2);
    emit unloadRequested(Form::frmAbout);
    emit unloadRequested(Form::Form1);
    emit unloadRequested(Form::MoneyValue);
}

void Form1::showConversion(const QString &amount, Direction direction)
{
    // The option's click clears the display, as a user's would.
    (direction == Direction::EurosToMarks ? Option1 : Option2)->setChecked(true);
    logic.showConversion(amount);
}

QString Form1::displayText() const
{
    return Label1->caption();
}

void Form1::setDisplayText(const QString &text)
{
    Label1->setCaption(text);
}

void Form1::setMirrorText(const QString &text)
{
    emit mirrorTextWritten(text);
}

void Form1::setConvertEnabled(bool enabled)
{
    Command14->setEnabled(enabled);
}

void Form1::setConvertCaption(const QString &caption)
{
    Command14->setText(caption);
}

bool Form1::isOption1Selected() const
{
    return Option1->isChecked();
}

int Form1::check1Value() const
{
    return Check1->isChecked() ? 1 : 0;
}

void Form1::activateForm1()
{
    emit activateRequested(Form::Form1);
}
