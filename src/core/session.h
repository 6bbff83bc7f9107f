#pragma once
// The login state that every window reads. The application object exposes
// it as its own properties; the data layer reads the operator for its log.
#include <QString>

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

} // namespace core
