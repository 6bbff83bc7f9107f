#pragma once
// "Configurazione T3sv1k": the address at which the export of a day's
// reservations reaches the external guest program, kept in the preferences
// store under PathInstallationTesvik. Loaded when the window opens; "Salva"
// writes it and saves the preferences file; closing otherwise discards.
#include "shell/menuupdsql.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPushButton;

class ConfTesvikWin : public QMainWindow, public MenuUpdSQLItems {
    Q_OBJECT
public:
    explicit ConfTesvikWin(QWidget* parent = nullptr);

    // The single shared instance, created (and loaded) on first use.
    static ConfTesvikWin* instance();

    QLabel* Label1() const { return m_label1; }
    QLineEdit* txtPathInstall() const { return m_txtPathInstall; }
    QPushButton* btnSave() const { return m_btnSave; }

    void Event_Open();
    void btnSave_Action();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QLabel* m_label1 = nullptr;
    QLineEdit* m_txtPathInstall = nullptr;
    QPushButton* m_btnSave = nullptr;
    int m_barHeight = 0;
};
