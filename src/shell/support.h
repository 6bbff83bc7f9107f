#pragma once
// The support-request form: an e-mail address and a message, sent with a
// description of the program and the computer as an HTML form POST to the
// maker's support service at SiteAddress + "/send.php".
#include "shell/menuupdsql.h"

#include <QMainWindow>
#include <QString>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextEdit;

class Support : public QMainWindow, public MenuUpdSQLItems {
    Q_OBJECT
public:
    explicit Support(QWidget* parent = nullptr);

    // The shared instance; a new one is shown at once.
    static Support* instance();

    // What the computer tells about itself, as the request describes it.
    struct SystemInfo {
        QString osVersion;
        double physicalRam = 0;   // bytes
        double availableRam = 0;  // bytes
        double cpuSpeed = 0;      // hertz
        QString computerName;
        QString shortUsername;
        QString userName;
        QString machineId;
    };
    static SystemInfo readSystemInfo();
    // The eight lines joined by "<br/>".
    static QString systemInformations(const SystemInfo& info);

    // Replaces the whole text of the message area.
    void setMessageText(const QString& text);

    void btnSend_Action();
    bool ValidateForm(const QString& mode);
    void sendSupport();

    QLabel* lblEmail = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLabel* lblMessage = nullptr;
    QTextEdit* txtMessage = nullptr;
    QPushButton* btnSend = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void wdSocket_Finished(QNetworkReply* reply);
    void ready();
    void placeControls();

    QWidget* m_area = nullptr;
    QNetworkAccessManager* m_net = nullptr;
};
