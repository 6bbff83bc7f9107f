#pragma once
// The program's own exceptions carry the call stack of the place where they
// were raised, so that the unhandled-exception handler can show where an
// error came from, not only what it was.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace fw {

// The current call stack, one text per frame, innermost first; the first
// `skip` frames (this function's callers inside the exception machinery)
// are left out.
QStringList captureStack(int skip = 0);

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message);
    QString Message() const { return m_message; }
    const QStringList& Stack() const { return m_stack; }

private:
    QString m_message;
    QStringList m_stack;
};

} // namespace fw
