#pragma once
// The online help viewer: the help page of the product's web site
// (SiteAddress + "/guida/index.php") in a web view that fills the window,
// with a grey notice while a page loads.
#include <QWidget>

class QLabel;
namespace fw { class HTMLViewer; }

class guida : public QWidget {
    Q_OBJECT
public:
    explicit guida(QWidget* parent = nullptr);
    static guida* instance();

    void Event_Open();
    void centraLoading();
    void guidaContent_DocumentBegin(const QString& url);
    void guidaContent_DocumentComplete(const QString& url);
    void guidaContent_Error(int errorNumber, const QString& errorText);

    fw::HTMLViewer* guidaContent = nullptr;
    QLabel* loading = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    bool m_opened = false;
};
