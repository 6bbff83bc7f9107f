#pragma once
// The login state that every window reads, and the one database object.
// The application object exposes both as its own properties; the data
// layer reads the operator for its insert log.
#include <QString>

class dbClass;

namespace core {

struct Session {
    int tipo = 0;                  // role: 1 administrator, 0 operator
    QString username;
    QString nome;
    int session_id_operatore = 0;  // operatori.ID of the logged-in operator
    bool version_alert = true;
    int larghezza_colonne = 0;
};

Session& session();

// The program's one database object (App.db). Null before start-up made it.
dbClass* appDb();
void setAppDb(dbClass* db);

} // namespace core
