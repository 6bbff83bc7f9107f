#pragma once
// The About window: the logo, the program's name and version, and the
// address of the product's web site, which opens in the browser on a click.
#include <QLabel>
#include <QWidget>

// The address label: light grey under the pointer, a pointing hand, and a
// click that opens the site.
class SiteLabel : public QLabel {
    Q_OBJECT
public:
    explicit SiteLabel(QWidget* parent = nullptr);
signals:
    void mouseEntered();
    void mouseExited();
    void mouseMoved(int x, int y);
    void mousePressed(int x, int y);
protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class About : public QWidget {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);
    static About* instance();

    void Event_Open();
    void lblSite_MouseEnter();
    void lblSite_MouseExit();
    void lblSite_MouseMove(int x, int y);
    bool lblSite_MouseDown(int x, int y);

    QLabel* Canvas1 = nullptr;
    QLabel* lblTitleApp = nullptr;
    QLabel* lblVersion = nullptr;
    SiteLabel* lblSite = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Layout();
    bool m_centred = false;
};
