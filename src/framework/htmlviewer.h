#pragma once
// A web view for the program's windows: Qt WebEngine when the build has it,
// otherwise a plain text browser that fetches the page itself (no scripts,
// simple HTML only). Either way the window sees the same three events: a
// page begins loading, a page has loaded, a page failed to load.
#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace fw {

class HTMLViewer : public QWidget {
    Q_OBJECT
public:
    explicit HTMLViewer(QWidget* parent = nullptr);
    ~HTMLViewer() override;

    void LoadURL(const QString& url);
    void LoadPage(const QString& html, const QUrl& base = QUrl());
    QString currentUrl() const { return m_url; }
    // True when the native web engine renders the pages.
    static bool usesWebEngine();
    // The inner view (a QWebEngineView or a QTextBrowser).
    QWidget* view() const { return m_view; }

signals:
    void DocumentBegin(const QString& url);
    void DocumentComplete(const QString& url);
    void Error(int errorNumber, const QString& errorText);

private:
    QWidget* m_view = nullptr;
    QString m_url;
#ifndef OSTRIVO_HAVE_WEBENGINE
    QNetworkAccessManager* m_net = nullptr;
    QNetworkReply* m_reply = nullptr;
#endif
};

} // namespace fw
