/*
 * Starts the program and runs it. startUp() creates the database object, publishes it to core,
 * sets quitting on the last window, reads the column-width preference, shows the login window and
 * creates the default colours. App::run() calls it and returns 1 when the database ended the
 * program; otherwise it runs the event loop. Every event delivery passes through deliverGuarded,
 * which sends escaping exceptions to the support form. The static accessors forward to core's
 * session, date and field helpers.
 */
#include "shell/app.h"

#include "core/dates.h"
#include "core/dbclass.h"
#include "core/modfunzioni.h"
#include "core/session.h"
#include "framework/recordset.h"
#include "framework/runtimeexception.h"
#include "framework/windowregistry.h"
#include "shell/mainwindow.h"
#include "shell/splashscreen.h"
#include "shell/support.h"

#include "core/preferences.h"

#include <exception>

namespace shell {

std::unique_ptr<dbClass> startUp(const QString& programFolder) {
    // 1-2. The database object connects at once, or ends the program.
    auto db = std::make_unique<dbClass>(programFolder);
    // Returns before core's database pointer is set, so no later step runs after the database has
    // ended the program. run() sees ended() and returns 1.
    if (db->ended()) return db;
    core::setAppDb(db.get());
    // 3. The program ends when its last window closes.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // 4-5. The one preference the application object keeps.
    core::InitPrefFile(QStringLiteral("ostrivo.pref"));
    // 30 is the width used when the preferences file has no SIZE_COL entry.
    core::session().larghezza_colonne = core::GetPrefInteger(QStringLiteral("SIZE_COL"), 30);
    // 6. The login window.
    splashScreen::instance()->show();
    // 7. The default reservation colours: the first query of the run.
    creaColoriDefault();
    return db;
}

QString exceptionReport(const QString& message, const QStringList& stack) {
    // Example: message "x" with stack {"a", "b"} gives "x\n\na\nb". An empty stack leaves the
    // message followed by two newlines.
    return message + QLatin1Char('\n') + QLatin1Char('\n') + stack.join(QLatin1Char('\n'));
}

} // namespace shell

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Ostrivo"));
    setApplicationVersion(QStringLiteral("15.45"));
}

App::~App() {
    // Windows go before the database object they may still use.
    fw::windows().clear();
    core::setAppDb(nullptr);
}

int App::run() {
    Event_Open();
    // A null or ended database skips both exec() and Event_Close().
    if (!m_db || m_db->ended()) return 1;
    const int code = exec();
    Event_Close();
    return code;
}

void App::Event_Open() { m_db = shell::startUp(); }

bool App::Event_UnhandledException(const QString& message, const QStringList& stack) {
    Support* form = Support::instance();
    form->setMessageText(shell::exceptionReport(message, stack));
    form->show();
    form->raise();
    return true;
}

bool App::deliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const fw::RuntimeException& e) {
        // Each handler returns Event_UnhandledException's result, which is true, so notify()
        // reports the event as handled and the event loop goes on.
        return Event_UnhandledException(e.Message(), e.Stack());
    } catch (const std::exception& e) {
        return Event_UnhandledException(QString::fromLocal8Bit(e.what()), {});
    } catch (...) {
        return Event_UnhandledException(QStringLiteral("Eccezione sconosciuta"), {});
    }
}

bool App::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

int& App::tipo() { return core::session().tipo; }
QString& App::username() { return core::session().username; }
QString& App::nome() { return core::session().nome; }
int& App::session_id_operatore() { return core::session().session_id_operatore; }
bool& App::version_alert() { return core::session().version_alert; }
int& App::larghezza_colonne() { return core::session().larghezza_colonne; }
dbClass* App::db() { return core::appDb(); }

qint64 App::DateToUnix(QDateTime& date) { return core::DateToUnix(date); }
qint64 App::DateToUnix(const QDate& date) { return core::DateToUnix(date); }
QDateTime App::UnixToDate(qint64 n) { return core::UnixToDate(n); }
QString App::formatItalianDate(const QDate& date) { return core::formatItalianDate(date); }
QString App::Sqldate_to_italian_format(const QString& text, const QString& separator) {
    return core::Sqldate_to_italian_format(text, separator);
}

QString App::getFieldName(const QString& table, const QString& keyColumn, const QString& keyValue,
                          const QString& column) {
    return core::getFieldName(table, keyColumn, keyValue, column);
}
