/*
 * Sets up the white display label and the clickable label, whose onClick runs only for a left
 * press followed by a left release inside the label.
 */
#include "windows/controls.h"

CaptionLabel::CaptionLabel(QWidget *parent, Qt::Alignment alignment) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(alignment | Qt::AlignTop);
    setWordWrap(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
}

void CaptionLabel::setCaption(const QString &caption)
{
    captionText = caption;
    // Only the shown text turns each CR into a new line. The stored caption keeps it, so caption()
    // gives back the CR text unchanged.
    setText(QString(caption).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label, or one after another button's press, clears the press without a
    // click.
    const bool click = pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed = false;
    if (click && onClick)
        onClick();
}
