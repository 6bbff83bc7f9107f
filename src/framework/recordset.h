#pragma once
// Record sets over Qt SQL: every row of a result is buffered, fields are
// found by name regardless of case, and a row can be edited and written back
// by its key.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace fw {

namespace detail {
struct RowBlock;
}

// One value read from a record set, with the framework's typed readers.
// A value still in the record set's rows is read there rather than copied
// out; the rows it lies in stay alive as long as the FieldValue does.
class FieldValue {
public:
    FieldValue() = default;
    explicit FieldValue(QVariant v) : m_own(std::move(v)) {}
    bool isNull() const { return value().isNull() || !value().isValid(); }
    QVariant Value() const { return value(); }
    // The value as text; a null value is the empty text.
    QString StringValue() const;
    // Whole numbers read from the start of the value's text (a text that does
    // not start with a number gives 0); doubles are truncated toward zero.
    int IntegerValue() const;
    qint64 Int64Value() const;
    double DoubleValue() const;
    bool BooleanValue() const;
private:
    friend class RecordSet;
    FieldValue(const QVariant* cell, std::shared_ptr<const detail::RowBlock> rows)
        : m_cell(cell), m_rows(std::move(rows)) {}
    const QVariant& value() const { return m_cell ? *m_cell : m_own ? *m_own : nullValue(); }
    static const QVariant& nullValue();
    const QVariant* m_cell = nullptr;              // in m_rows
    std::shared_ptr<const detail::RowBlock> m_rows;
    std::optional<QVariant> m_own;                 // a value given to it
};

// A row to insert: ordered fields, each name once.
class DatabaseRecord {
public:
    void Column(const QString& name, const QVariant& value);
    void IntegerColumn(const QString& name, qint64 value) { Column(name, QVariant(value)); }
    void DoubleColumn(const QString& name, double value) { Column(name, QVariant(value)); }
    void BooleanColumn(const QString& name, bool value) { Column(name, QVariant(value ? 1 : 0)); }
    int FieldCount() const { return int(m_names.size()); }
    const QStringList& names() const { return m_names; }
    const QVariantList& values() const { return m_values; }
    QVariant value(const QString& name) const;
private:
    QStringList m_names;
    QVariantList m_values;
};

class RecordSet {
public:
    RecordSet(QStringList names, QVector<QVector<QVariant>> rows, QSqlDatabase db, QString table);
    // The rows one after the other in one list, names.size() values each.
    RecordSet(QStringList names, QVector<QVariant> cells, QSqlDatabase db, QString table);
    // Every row an executed query has left to give, read to its end.
    RecordSet(QSqlQuery& query, QSqlDatabase db, QString table);

    int RecordCount() const { return int(m_rowCount); }
    int FieldCount() const { return int(m_names.size()); }
    QString FieldName(int index) const { return m_names.value(index); }
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }

    bool EOF_() const { return m_pos >= m_rowCount || m_closed; }
    bool AtEnd() const { return EOF_(); }
    bool BOF() const { return m_pos < 0 || m_rowCount == 0; }
    void MoveNext() { if (m_pos < m_rowCount) ++m_pos; }
    void MovePrevious() { if (m_pos >= 0) --m_pos; }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = m_rowCount == 0 ? 0 : m_rowCount - 1; }
    int position() const { return int(m_pos); }

    // The named field of the current row; a missing field or a position past
    // the end gives a null value.
    FieldValue Field(const QString& name) const;
    // The field at a position of the current row, counting from 0.
    FieldValue IdxField(int index) const;

    // Edit-and-update: set fields of the current row, then Update() writes
    // the changed fields back to the row with the same key.
    void Edit();
    void SetField(const QString& name, const QVariant& value);
    bool Update();
    QString lastError() const { return m_error; }
    QString table() const { return m_table; }

    void Close() { m_closed = true; }

private:
    struct Row {
        QVariant* values; // the row's first value, in m_blocks[block]
        qsizetype block;
    };
    int indexOf(const QString& name) const;
    QStringList m_names;
    // Lower-case name -> first column with it; made only when a column name
    // is not plain ASCII.
    QHash<QString, int> m_index;
    // Otherwise the same map as an open-addressing table of column + 1
    // under a case-blind hash: a lookup needs neither a lower-cased copy of
    // the name nor the general string hash.
    std::vector<int> m_slots;
    void buildIndex();
    // Adds a row of values made by value(column); rowsToCome, when known,
    // counts this row and those after it.
    template <class ValueAt>
    void appendRow(qsizetype rowsToCome, ValueAt&& value);
    void setCell(qsizetype row, int column, const QVariant& value);
    const QVariant& cell(qsizetype row, int column) const { return m_rows[size_t(row)].values[column]; }
    // The rows' values one after the other in blocks that never move once
    // filled: a growing result is not copied over as it grows.
    std::vector<std::shared_ptr<detail::RowBlock>> m_blocks;
    std::vector<Row> m_rows;
    qsizetype m_rowCount = 0;
    qsizetype m_pos = 0;
    QSqlDatabase m_db;
    QString m_table;
    QHash<int, QVariant> m_edits;
    bool m_editing = false;
    bool m_closed = false;
    QString m_error;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

// The table of a plain "SELECT ... FROM table [WHERE ...]" statement, or the
// empty text for joins and anything less simple.
QString singleTableOf(const QString& sql);

} // namespace fw
