#pragma once
// One shared instance per window, reached by the window's name: created on
// first use, created anew after it was closed and destroyed.
//
//   auto* w = fw::windows().get<About>(QStringLiteral("About"));
//   w->show();
//
// A window that must close for good sets Qt::WA_DeleteOnClose; the registry
// forgets it when it is destroyed.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace fw {

class WindowRegistry {
public:
    // The window registered under name, created with make() when missing.
    QWidget* instance(const QString& name, const std::function<QWidget*()>& make);

    template <typename W>
    W* get(const QString& name) {
        return static_cast<W*>(instance(name, [] { return static_cast<QWidget*>(new W()); }));
    }

    // The window if it exists, without creating it.
    QWidget* find(const QString& name) const;
    bool exists(const QString& name) const { return find(name) != nullptr; }
    // Forgets (and deletes) every window: for tests and shutdown.
    void clear();

private:
    QHash<QString, QPointer<QWidget>> m_windows;
};

WindowRegistry& windows();

} // namespace fw
