#pragma once
// Common base of the drawn controls of the list and button family (the column
// header and the pill button): a widget that paints itself.
#include <QApplication>
#include <QFont>
#include <QWidget>

class QEDITcontrol : public QWidget {
    Q_OBJECT
public:
    explicit QEDITcontrol(QWidget* parent = nullptr) : QWidget(parent) {}

    // The small system font at its default size, used for captions and titles.
    static QFont smallSystemFont(bool bold = false) {
        QFont f = QApplication::font();
        f.setPixelSize(11);
        f.setBold(bold);
        return f;
    }
};
