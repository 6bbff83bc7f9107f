#pragma once
// The application object: it starts the program, holds the login state that
// every window reads (a view of core::session()) and the one database object,
// and turns any exception that leaves an event handler into a support
// request, so that the program goes on.
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class dbClass;

namespace shell {

// The start-up steps, in order: the database object (which connects, or
// ends the program with its message), App.db, quitting with the last
// window, the preferences file, SIZE_COL into larghezza_colonne, the login
// window, the default reservation colours. programFolder is where the
// database is looked for (the program's own folder when empty). Returns the
// database object, which the caller keeps for the life of the program; when
// its connection ended the program, nothing after step 1 has run.
std::unique_ptr<dbClass> startUp(const QString& programFolder = QString());

// The text the support form receives for an exception: its message, an
// empty line and its stack, one frame a line.
QString exceptionReport(const QString& message, const QStringList& stack);

} // namespace shell

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // Start-up, then the event loop; the program's exit code.
    int run();
    void Event_Open();
    void Event_Close() {}

    // Fills the support form with the exception's message and stack and
    // shows it; always true: the program goes on.
    static bool Event_UnhandledException(const QString& message, const QStringList& stack);
    // Runs one event delivery; an exception that leaves it goes to
    // Event_UnhandledException instead of ending the program.
    static bool deliverGuarded(const std::function<bool()>& deliver);
    bool notify(QObject* receiver, QEvent* event) override;

    // The login state and the database object.
    static int& tipo();
    static QString& username();
    static QString& nome();
    static int& session_id_operatore();
    static bool& version_alert();
    static int& larghezza_colonne();
    static dbClass* db();

    // Stored days (see core/dates.h).
    static qint64 DateToUnix(QDateTime& date);
    static qint64 DateToUnix(const QDate& date);
    static QDateTime UnixToDate(qint64 n);
    static QString formatItalianDate(const QDate& date);
    static QString Sqldate_to_italian_format(const QString& text, const QString& separator);
    // One column of the first row whose key column equals the key value;
    // "Nessuno" when the statement fails, empty when no row has that key.
    static QString getFieldName(const QString& table, const QString& keyColumn, const QString& keyValue,
                                const QString& column);

private:
    std::unique_ptr<dbClass> m_db;
};
