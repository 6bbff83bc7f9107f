#pragma once
// The login window: user name and password, checked against the operators
// table one second after "Login" is pressed. On success the login state goes
// into the application object and the main window opens (and closes this
// one); closing this window before a successful login ends the program.
#include "shell/menuupdsql.h"

#include <QMainWindow>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The items of its menu bar (the shared MenuUpdSQL) are reached by name
// through FileQuit(), EditCut() and the others; the window handles none.
class splashScreen : public QMainWindow, public MenuUpdSQLItems {
    Q_OBJECT
public:
    explicit splashScreen(QWidget* parent = nullptr);

    // The shared instance, created on first use ("splashScreen").
    static splashScreen* instance();

    // 1 from the opening until a login succeeds, 0 afterwards.
    int possoChiudere = 0;

    void Event_Open();
    void cmdLogin_Action();
    void TimerLogin_Action();
    // The credential check.
    void Login();

    QLabel* Canvas1 = nullptr;
    QLabel* resultLogin = nullptr;
    QLabel* stUsername = nullptr;
    QLineEdit* tfUsername = nullptr;
    QLabel* stPassword = nullptr;
    QLineEdit* tfPassword = nullptr;
    QPushButton* cmdLogin = nullptr;
    QLabel* lblLoadingPlanning = nullptr;
    QProgressBar* pbLogin = nullptr;
    QTimer* TimerLogin = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void loginFailed(const QString& text);
};

// The program's logo (131 × 195), drawn once and kept for the life of the
// program; the login window and the About window show it.
const QPixmap& logoPicture();
