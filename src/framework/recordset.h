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
#include <vector>

namespace fw {

// One value read from a record set, with the framework's typed readers.
class FieldValue {
public:
    FieldValue() = default;
    explicit FieldValue(QVariant v) : m_v(std::move(v)) {}
    bool isNull() const { return m_v.isNull() || !m_v.isValid(); }
    QVariant Value() const { return m_v; }
    // The value as text; a null value is the empty text.
    QString StringValue() const;
    // Whole numbers read from the start of the value's text (a text that does
    // not start with a number gives 0); doubles are truncated toward zero.
    int IntegerValue() const;
    qint64 Int64Value() const;
    double DoubleValue() const;
    bool BooleanValue() const;
private:
    QVariant m_v;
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
    int indexOf(const QString& name) const;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> first column with it
    // The same map for names in plain ASCII, as an open-addressing table of
    // column + 1 under a case-blind hash: a lookup needs neither a
    // lower-cased copy of the name nor the general string hash. Empty when
    // a column name is not plain ASCII.
    std::vector<int> m_slots;
    void buildIndex();
    const QVariant& cell(qsizetype row, int column) const { return m_cells[row * m_names.size() + column]; }
    // Every row's values one after the other: one allocation for the
    // whole result rather than one per row.
    QVector<QVariant> m_cells;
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
