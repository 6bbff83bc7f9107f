/*
 * Builds the viewer's inner widget at compile time. With WebEngine the view loads pages itself,
 * and its loadingChanged notices are turned into DocumentBegin, DocumentComplete and Error.
 * Without it, a QTextBrowser shows HTML that a QNetworkAccessManager fetches, and the same signals
 * are emitted around each fetch. m_url holds the address last asked for and is the base that
 * relative links resolve against in the text browser. At most one fetch is in flight, because a
 * new LoadURL drops the previous reply before starting.
 */
#include "framework/htmlviewer.h"

#include <QVBoxLayout>

#ifdef OSTRIVO_HAVE_WEBENGINE
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#else
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextBrowser>
#endif

namespace fw {

HTMLViewer::HTMLViewer(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
#ifdef OSTRIVO_HAVE_WEBENGINE
    auto* web = new QWebEngineView(this);
    m_view = web;
    // Begin records the URL the engine actually loads, so a link followed inside the page also
    // updates currentUrl. A stopped load emits nothing.
    connect(web->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const QString url = info.url().toString();
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_url = url;
            emit DocumentBegin(url);
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            emit DocumentComplete(url);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            emit Error(info.errorCode(), info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            break;
        }
    });
#else
    auto* browser = new QTextBrowser(this);
    // The browser does not follow links itself; the click handler below fetches them through
    // LoadURL, so they get the same signals and timeout.
    browser->setOpenLinks(false);
    m_view = browser;
    m_net = new QNetworkAccessManager(this);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        LoadURL(QUrl(m_url).resolved(link).toString());
    });
#endif
    lay->addWidget(m_view);
}

HTMLViewer::~HTMLViewer() = default;

bool HTMLViewer::usesWebEngine() {
#ifdef OSTRIVO_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

void HTMLViewer::LoadURL(const QString& url) {
    m_url = url;
#ifdef OSTRIVO_HAVE_WEBENGINE
    static_cast<QWebEngineView*>(m_view)->load(QUrl(url));
#else
    // The earlier reply is disconnected before abort, so the finished signal that abort raises
    // does not reach the handler below and emit an Error for a page no longer wanted.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit DocumentBegin(url);
    QNetworkRequest req{QUrl(url)};
    // A 30 s stall ends the transfer with an error. Redirects are followed except those that would
    // go from https to http.
    req.setTransferTimeout(30000);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_net->get(req);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // m_reply is cleared only if no newer load has replaced it.
        if (reply == m_reply) m_reply = nullptr;
        reply->deleteLater();
        // Non-HTTP schemes give status 0, so then only the network error decides. An HTTP status
        // outside 200–299 is an error even when Qt reports none. Error carries the HTTP status
        // when there is one, otherwise the QNetworkReply error code.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || (status != 0 && (status < 200 || status > 299))) {
            emit Error(status != 0 ? status : int(reply->error()), reply->errorString());
            return;
        }
        auto* browser = static_cast<QTextBrowser*>(m_view);
        // The body is read as UTF-8 whatever charset the server declares.
        browser->setHtml(QString::fromUtf8(reply->readAll()));
        emit DocumentComplete(url);
    });
#endif
}

void HTMLViewer::LoadPage(const QString& html, const QUrl& base) {
    m_url = base.toString();
#ifdef OSTRIVO_HAVE_WEBENGINE
    static_cast<QWebEngineView*>(m_view)->setHtml(html, base);
#else
    // Without the engine the page is shown at once, so both signals fire synchronously. The base
    // sets only currentUrl and the base for link resolution; setHtml gets no base.
    emit DocumentBegin(m_url);
    static_cast<QTextBrowser*>(m_view)->setHtml(html);
    emit DocumentComplete(m_url);
#endif
}

} // namespace fw
