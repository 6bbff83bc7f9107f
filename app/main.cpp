#include "core/dbclass.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dbClass db;
    if (db.ended()) return 1;
    QLabel label(QStringLiteral("Ostrivo"));
    label.show();
    return app.exec();
}
