#pragma once
// "Aggiornamento database": the SQL console. An administrator types SQL and
// runs it, unchanged, against the open database; the console reports success
// or the engine's error message and shows no rows. A second button copies
// the local database file into a folder that the operator chooses.
//
// Only administrators (role 1) may use it: anyone else is told so when the
// window opens, the window closes, and running is refused as well.
#include "shell/menuupdsql.h"

#include <QMainWindow>

class QLabel;
class QPushButton;
class QTextEdit;

class updateSQL : public QMainWindow, public MenuUpdSQLItems {
    Q_OBJECT
public:
    explicit updateSQL(QWidget* parent = nullptr);

    // The single shared instance, created on first use.
    static updateSQL* instance();

    QLabel* Label1() const { return m_label1; }
    QTextEdit* txtSQL() const { return m_txtSQL; }
    QPushButton* cmdEsegui() const { return m_cmdEsegui; }
    QPushButton* btnBackup() const { return m_btnBackup; }

    void cmdEsegui_Action();
    void btnBackup_Open();
    void btnBackup_Action();

    // The messages of the console.
    static QString refusedMessage();
    static QString successMessage() { return QStringLiteral("Operazione eseguita con successo!"); }
    static QString backupMessage() { return QStringLiteral("Backup eseguito con successo!"); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    static bool allowed();

    QLabel* m_label1 = nullptr;
    QTextEdit* m_txtSQL = nullptr;
    QPushButton* m_cmdEsegui = nullptr;
    QPushButton* m_btnBackup = nullptr;
};
