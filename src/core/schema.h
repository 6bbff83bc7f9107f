#pragma once
// The one source of the schema of a new database. Each table is declared
// once; the SQLite and the MySQL statements are both produced from it.
#include <QString>
#include <QStringList>
#include <vector>

namespace core::schema {

enum class Type {
    Key,      // integer key numbered by the database
    Integer,  // 32-bit whole number (flags, counters, identifiers)
    Day,      // a stored day or moment in seconds: 64-bit
    Double,
    Text,
    Varchar,  // short text that can be indexed
    Blob,
};

struct Column {
    const char* name;
    Type type;
    const char* defaultValue = nullptr; // SQL literal, e.g. "0" or "''"
};

// An index on whole-number or day columns (text columns are not indexed:
// MySQL would need a prefix length).
struct Index {
    const char* name;
    std::vector<const char*> columns;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    std::vector<Index> indexes = {};
};

const std::vector<Table>& tables();
const Table* findTable(const QString& name);

// CREATE TABLE statements, each followed by its table's CREATE INDEX
// statements, for a new database (dbType 0 SQLite, 1 MySQL).
QStringList createStatements(int dbType);
QString createStatement(const Table& table, int dbType);
// CREATE INDEX statements of one table.
QStringList indexStatements(const Table& table);

} // namespace core::schema
