// ostrivo-initdb: creates a new database for Ostrivo.
//
//   ostrivo-initdb [FOLDER]
//
// FOLDER is the program's folder (by default this tool's own folder). With
// a "db.txt" there, the tables are created in that MySQL database, which
// must not hold them yet; otherwise a new "ostrivo.rsd" is created there.
// The first administrator's user name and password are asked for on the
// terminal, or taken from OSTRIVO_ADMIN_USER and OSTRIVO_ADMIN_PASSWORD.
#include "core/dbclass.h"
#include "core/dbsetup.h"
#include "core/passwords.h"
#include "framework/uiservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {
QString readLine(bool echo) {
    termios old{};
    const bool tty = isatty(STDIN_FILENO);
    if (!echo && tty) {
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (!echo && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fputs("\n", stderr);
    }
    return line;
}

int fail(const QString& text) {
    QTextStream(stderr) << "Errore: " << text << "\n";
    return 1;
}
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The database object's messages go to the terminal.
    fw::ConsoleUi console;
    fw::setUi(&console);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? QDir(args[1]).absolutePath() : app.applicationDirPath();
    if (!QDir(folder).exists()) return fail(QStringLiteral("la cartella non esiste: ") + folder);

    QString user = qEnvironmentVariable("OSTRIVO_ADMIN_USER");
    QString password = qEnvironmentVariable("OSTRIVO_ADMIN_PASSWORD");
    if (user.isEmpty()) {
        std::fputs("Nome utente dell'amministratore: ", stderr);
        user = readLine(true).trimmed();
    }
    if (password.isEmpty()) {
        std::fputs("Password dell'amministratore: ", stderr);
        password = readLine(false);
        std::fputs("Ripeti la password: ", stderr);
        if (readLine(false) != password) return fail(QStringLiteral("le due password non coincidono"));
    }
    if (user.isEmpty()) return fail(QStringLiteral("il nome utente è obbligatorio"));
    if (password.isEmpty()) return fail(QStringLiteral("la password è obbligatoria"));
    if (password.size() > core::kMaxPasswordLength) return fail(QStringLiteral("la password è troppo lunga"));

    const QDir dir(folder);
    QString error;
    if (QFileInfo::exists(dir.filePath(QStringLiteral("ostrivo.rsd"))))
        return fail(QStringLiteral("il database esiste già: ") + dir.filePath(QStringLiteral("ostrivo.rsd")));
    if (QFileInfo::exists(dir.filePath(QStringLiteral("db.txt")))) {
        dbClass db(folder);
        if (!db.isConnected()) return fail(QStringLiteral("connessione al server MySQL non riuscita"));
        if (db.connection().tables().contains(QStringLiteral("operatori"), Qt::CaseInsensitive))
            return fail(QStringLiteral("il database MySQL contiene già le tabelle di Ostrivo"));
        if (!core::createSchema(db.connection(), 1, &error) || !core::seedDatabase(db.connection(), user, password, &error))
            return fail(error);
        QTextStream(stdout) << "Tabelle create nel database MySQL " << db.db_name << "\n";
        return 0;
    }
    const QString path = dir.filePath(QStringLiteral("ostrivo.rsd"));
    if (!core::createSqliteDatabase(path, user, password, &error)) return fail(error);
    QTextStream(stdout) << "Database creato: " << path << "\n";
    return 0;
}
