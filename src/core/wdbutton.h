#pragma once
// A push button that draws itself: a filled rounded rectangle (corner
// radius 5) in backColor, with a centred, bold, one-line caption over a
// shadow one point below it. A disabled button is drawn 25% transparent and
// otherwise looks the same; there is no pressed look and no focus ring.
//
// It raises action when pressed and released strictly inside it, or when
// Return is pressed while it has the focus. Keypad Enter and the space bar
// do not push it. Every key is first offered to the KeyDown hook; when the
// hook returns true, the window has handled the key and nothing else
// happens.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

class wdButton : public QWidget {
    Q_OBJECT
public:
    explicit wdButton(QWidget* parent = nullptr);

    // The caption. Setting it calls resizeMe(), then repaints the button.
    QString text() const { return mtext; }
    void setText(const QString& value);
    // The fill colour. Setting it repaints the button.
    QColor backColor() const { return mbackColor; }
    void setBackColor(const QColor& value);

    // Shown at the next repaint.
    QColor textColor = QColor(0xFF, 0xFF, 0xFF);
    QColor shadowColor = QColor(0, 0, 0);
    int txtSize = 12;

    // Offered every key that reaches the button, as text (Return is "\r",
    // keypad Enter is the character 3); true means the key was handled.
    std::function<bool(const QString& key)> KeyDown;

    // Pushes the button: raises action and nothing else.
    virtual void Push();

signals:
    void action();
    // Declared for windows that listen for it; the button never raises it.
    void resized();

protected:
    virtual void Event_Paint(QPainter& g);
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual bool Event_KeyDown(const QString& key);
    // Called by setText() before the repaint; does nothing here.
    virtual void resizeMe();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString mtext;
    QColor mbackColor = QColor(0, 0, 0);
    bool m_mouseDown = false; // a press inside started, its release is ours
};
