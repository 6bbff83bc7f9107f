/*
 * Keeps one Session and one database pointer for the whole process.
 */
#include "core/session.h"

namespace core {

Session& session() {
    static Session s;
    return s;
}

namespace {
dbClass* g_db = nullptr;
}

dbClass* appDb() { return g_db; }
void setAppDb(dbClass* db) { g_db = db; }

} // namespace core
