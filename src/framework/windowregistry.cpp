/*
 * Keeps one window per name in a hash of guarded pointers. instance() builds the window with the
 * given factory when its slot is empty, so a window that was deleted is built again on the next
 * request.
 */
#include "framework/windowregistry.h"

namespace fw {

QWidget* WindowRegistry::instance(const QString& name, const std::function<QWidget*()>& make) {
    // operator[] inserts an empty slot for a new name before the factory runs, so find() returns
    // null for that name until a window is stored in the slot.
    QPointer<QWidget>& slot = m_windows[name];
    if (!slot) {
        QWidget* w = make();
        w->setObjectName(name);
        slot = w;
    }
    return slot.data();
}

QWidget* WindowRegistry::find(const QString& name) const {
    const auto it = m_windows.constFind(name);
    return it == m_windows.constEnd() ? nullptr : it.value().data();
}

void WindowRegistry::clear() {
    for (auto& w : m_windows)
        if (w) delete w.data();
    m_windows.clear();
}

WindowRegistry& windows() {
    static WindowRegistry r;
    return r;
}

} // namespace fw
