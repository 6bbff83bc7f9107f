/*
 * Paints the button and turns Qt's mouse and key events into pushes. Each Qt event is passed to a
 * virtual Event_ handler, so a subclass can change drawing or input by overriding that handler.
 * Every path that pushes ends in Push(), which only raises action. A press sets m_mouseDown, and
 * only the release that follows such a press is handled.
 */
#include "core/wdbutton.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

wdButton::wdButton(QWidget* parent) : QWidget(parent) {
    // StrongFocus lets Tab or a click give the button the focus, which Return needs in order to
    // reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

void wdButton::setText(const QString& value) {
    mtext = value;
    resizeMe();
    update();
}

void wdButton::setBackColor(const QColor& value) {
    mbackColor = value;
    update();
}

void wdButton::Push() {
    emit action();
}

void wdButton::resizeMe() {}

void wdButton::paintEvent(QPaintEvent*) {
    QPainter g(this);
    Event_Paint(g);
}

void wdButton::Event_Paint(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    g.setOpacity(isEnabled() ? 1.0 : 0.75);

    g.setPen(Qt::NoPen);
    g.setBrush(mbackColor);
    g.drawRoundedRect(QRectF(0, 0, width(), height()), 5, 5);

    QFont f = g.font();
    f.setPointSize(txtSize);
    f.setBold(true);
    g.setFont(f);
    const QFontMetricsF fm(f, this);
    // Example: a caption 40.6 wide in a 100-wide button is floored to 40, so x is 30. With height
    // 30, font height 16 and ascent 12, the baseline y is 19.
    const double w = std::floor(fm.horizontalAdvance(mtext));
    const double x = (width() - w) / 2.0;
    const double y = (height() - fm.height()) / 2.0 + fm.ascent();

    g.setBrush(Qt::NoBrush);
    g.setPen(shadowColor);
    g.drawText(QPointF(x, y + 1), mtext);
    g.setPen(textColor);
    g.drawText(QPointF(x, y), mtext);
}

bool wdButton::Event_MouseDown(int, int) {
    return true;
}

void wdButton::Event_MouseUp(int x, int y) {
    // The edges count as outside: a release at x 0 or at x equal to width() does not push.
    if (x > 0 && x < width() && y > 0 && y < height()) Push();
}

bool wdButton::Event_KeyDown(const QString& key) {
    if (KeyDown && KeyDown(key)) return true;
    if (key == QString(QChar(13))) {
        Push();
        return true;
    }
    return false;
}

void wdButton::mousePressEvent(QMouseEvent* event) {
    const QPoint p(int(std::floor(event->position().x())), int(std::floor(event->position().y())));
    m_mouseDown = Event_MouseDown(p.x(), p.y());
    event->accept();
}

void wdButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    m_mouseDown = false;
    Event_MouseUp(int(std::floor(event->position().x())), int(std::floor(event->position().y())));
    event->accept();
}

void wdButton::keyPressEvent(QKeyEvent* event) {
    QString key;
    switch (event->key()) {
    case Qt::Key_Return: key = QString(QChar(13)); break;
    // Keypad Enter becomes character 3, which Event_KeyDown does not treat as Return.
    case Qt::Key_Enter: key = QString(QChar(3)); break;
    default: key = event->text(); break;
    }
    if (Event_KeyDown(key))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
