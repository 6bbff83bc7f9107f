/*
 * Keeps every row of a result in memory as QVariants laid out row after row in shared RowBlocks,
 * with one Row per record pointing at its first value, so a FieldValue can read a cell in place
 * while holding its block alive. Each constructor feeds rows through appendRow and then calls
 * buildIndex, which maps column names case-blind to either a probed slot table (all-ASCII names)
 * or a QHash of lower-cased names. Field and IdxField read the row at m_pos. Edit and SetField
 * gather changes in m_edits, and Update writes them with an UPDATE keyed on the primary key or ID.
 * It then stores them through setCell, which first copies any block still shared with others.
 */
#include "framework/recordset.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace fw {

namespace {
char16_t asciiFold(char16_t u) { return u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u; }

// A quick hash of a name from its length and three of its characters, the
// same whatever the case of ASCII letters.
quint32 quickFoldHash(QStringView s) {
    const qsizetype n = s.size();
    if (n == 0) return 0;
    // Folding before hashing puts "Name" and "NAME" in the same slot. Only three characters are
    // sampled, so names of equal length sharing them collide, and probing sorts those out.
    const quint32 a = asciiFold(s[0].unicode()), b = asciiFold(s[n - 1].unicode()), c = asciiFold(s[n / 2].unicode());
    return (quint32(n) * 2654435761u) ^ (a * 40503u) ^ (b << 7) ^ (c * 9973u);
}

bool isAscii(QStringView s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Only ASCII letters are folded; any other code unit must match exactly.
bool asciiEqualIgnoringCase(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Reads the number at the start of a text, as the framework's Val does.
double leadingNumber(const QString& text) {
    // Accepts leading spaces, a sign, digits with an optional point (or a point then digits), and
    // an exponent: "  -3.5e2kg" gives -350, while "abc" gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}
}

const QVariant& FieldValue::nullValue() {
    // One shared invalid QVariant lets value() return a reference even for an empty FieldValue.
    static const QVariant null;
    return null;
}

QString FieldValue::StringValue() const {
    const QVariant& v = value();
    if (isNull()) return QString();
    if (v.typeId() == QMetaType::Double) {
        // Whole doubles read as their digits ("22"), others in full precision.
        return QString::number(v.toDouble(), 'g', 15);
    }
    // Byte arrays are read as UTF-8 text rather than through QVariant's own conversion.
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

qint64 FieldValue::Int64Value() const {
    if (isNull()) return 0;
    const QVariant& v = value();
    bool ok = false;
    // Values QVariant converts to an integer return directly. Text it cannot convert is read by
    // leadingNumber and truncated: "-7.9x" gives -7.9, then -7.
    qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    const double d = v.typeId() == QMetaType::Double ? v.toDouble() : leadingNumber(StringValue());
    // NaN and infinities give 0 instead of reaching the integer cast.
    if (!std::isfinite(d)) return 0;
    return qint64(std::trunc(d));
}

int FieldValue::IntegerValue() const { return int(Int64Value()); }

double FieldValue::DoubleValue() const {
    if (isNull()) return 0.0;
    const QVariant& v = value();
    bool ok = false;
    double d = v.toDouble(&ok);
    // Text QVariant cannot convert, such as "12,5", falls back to its leading number, here 12.
    return ok ? d : leadingNumber(StringValue());
}

bool FieldValue::BooleanValue() const {
    if (isNull()) return false;
    // Only the word "true", in any case and with any surrounding spaces, counts as a word; any
    // other text is read as a number, so "yes" is false and "2" is true.
    const QString s = StringValue().trimmed().toLower();
    if (s == QLatin1String("true")) return true;
    return DoubleValue() != 0.0;
}

void DatabaseRecord::Column(const QString& name, const QVariant& value) {
    for (int i = 0; i < m_names.size(); ++i) {
        // Matching is case-blind, so Column("id", …) after Column("ID", …) replaces the value but
        // keeps the first spelling and position. The size test skips the comparison for names of
        // other lengths.
        if (m_names[i].size() == name.size() && m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_values[i] = value;
            return;
        }
    }
    m_names.append(name);
    m_values.append(value);
}

// No matching name gives an invalid QVariant.
QVariant DatabaseRecord::value(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return m_values[i];
    return {};
}

namespace detail {
// The values of consecutive rows, one after the other, made in place and
// never moved.
struct RowBlock {
    // Raw storage only: appendRow constructs values one at a time and count says how many exist,
    // so the destructor destroys just those.
    explicit RowBlock(qsizetype capacity)
        : values(static_cast<QVariant*>(::operator new(size_t(capacity) * sizeof(QVariant)))), capacity(capacity) {}
    ~RowBlock() {
        std::destroy_n(values, count);
        ::operator delete(values);
    }
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;
    QVariant* values;
    qsizetype capacity;
    qsizetype count = 0; // values made so far
    // Index in m_rows of the block's first row; setCell uses it to repoint the rows of a copied
    // block.
    qsizetype firstRow = 0;
};
} // namespace detail

namespace {
// A block holds about this much: small enough to come from the heap rather
// than from a mapping of its own, large enough that blocks are few.
constexpr qsizetype kBlockBytes = 64 * 1024;
// A result of unknown length starts with a block this many rows long and
// doubles it up to kBlockBytes.
constexpr qsizetype kFirstBlockRows = 16;
}

template <class ValueAt>
void RecordSet::appendRow(qsizetype rowsToCome, ValueAt&& value) {
    // A new block starts whenever the last one cannot hold a whole row, so a row never spans two
    // blocks.
    const qsizetype n = m_names.size();
    if (m_blocks.empty() || m_blocks.back()->capacity - m_blocks.back()->count < n) {
        // most caps a block near kBlockBytes but never below kFirstBlockRows rows: with 4 columns
        // of 32-byte values, 65536 / 128 gives 512 rows.
        const qsizetype most = std::max<qsizetype>(kFirstBlockRows, kBlockBytes / qsizetype(n * sizeof(QVariant)));
        // A known count sizes the block to the rows still to come. Otherwise the first block has
        // 16 rows and each later one doubles the last (16, 32, 64, …) until most.
        qsizetype rows = rowsToCome > 0 ? rowsToCome
                         : m_blocks.empty() ? kFirstBlockRows
                                            : 2 * (m_blocks.back()->capacity / n);
        rows = std::min(rows, most);
        auto block = std::make_shared<detail::RowBlock>(rows * n);
        block->firstRow = m_rowCount;
        m_blocks.push_back(std::move(block));
    }
    detail::RowBlock& block = *m_blocks.back();
    // Values are constructed in place and counted one by one, so if value(i) throws, the
    // destructor destroys only what was made.
    QVariant* row = block.values + block.count;
    for (qsizetype i = 0; i < n; ++i) {
        new (row + i) QVariant(value(i));
        ++block.count;
    }
    // The Row keeps the block's index rather than a pointer to it, so setCell can swap the block
    // for a copy.
    m_rows.push_back({row, qsizetype(m_blocks.size()) - 1});
    ++m_rowCount;
}

RecordSet::RecordSet(QStringList names, QVector<QVector<QVariant>> rows, QSqlDatabase db, QString table)
    : m_names(std::move(names)), m_db(std::move(db)), m_table(std::move(table)) {
    const qsizetype n = m_names.size();
    if (n > 0) {
        m_rows.reserve(size_t(rows.size()));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QVector<QVariant>& row = rows[r];
            const qsizetype given = row.size();
            // Each value is moved out of the by-value rows. A short row is padded with nulls and a
            // long one cut to names.size(). With no names, nothing is stored and RecordCount is 0.
            appendRow(rows.size() - r, [&](qsizetype i) { return i < given ? std::move(row[i]) : QVariant(); });
        }
    }
    buildIndex();
}

RecordSet::RecordSet(QStringList names, QVector<QVariant> cells, QSqlDatabase db, QString table)
    : m_names(std::move(names)), m_db(std::move(db)), m_table(std::move(table)) {
    const qsizetype n = m_names.size();
    if (n > 0) {
        // A trailing partial row is dropped: 7 cells under 3 names make 2 rows.
        const qsizetype count = cells.size() / n;
        m_rows.reserve(size_t(count));
        for (qsizetype r = 0; r < count; ++r)
            appendRow(count - r, [&](qsizetype i) { return std::move(cells[r * n + i]); });
    }
    buildIndex();
}

RecordSet::RecordSet(QSqlQuery& query, QSqlDatabase db, QString table)
    : m_db(std::move(db)), m_table(std::move(table)) {
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    m_names.reserve(n);
    for (int i = 0; i < n; ++i) m_names << rec.fieldName(i);
    if (n > 0) {
        // The driver may know the length of the result (MySQL does).
        const qsizetype known = query.at() == QSql::BeforeFirstRow ? qsizetype(query.size()) : -1;
        if (known > 0) m_rows.reserve(size_t(known));
        while (query.next())
            appendRow(known > 0 ? known - m_rowCount : -1, [&](qsizetype i) { return query.value(int(i)); });
    }
    buildIndex();
}

void RecordSet::buildIndex() {
    bool allAscii = true;
    for (int i = 0; i < m_names.size() && allAscii; ++i) allAscii = isAscii(m_names[i]);
    // Non-ASCII names need Unicode lower-casing, so they go into the QHash of lower-cased names,
    // where the first column with a name wins.
    if (!allAscii) {
        m_index.reserve(m_names.size());
        for (int i = 0; i < m_names.size(); ++i) {
            const QString key = m_names[i].toLower();
            if (!m_index.contains(key)) m_index.insert(key, i);
        }
        return;
    }
    // The slot table is a power of two at least twice the column count, so it is at most half full
    // and every probe meets an empty slot. 5 columns give 16 slots; 3 give 8.
    size_t size = 8;
    while (size < 2 * size_t(m_names.size())) size <<= 1;
    m_slots.assign(size, 0);
    for (int i = 0; i < m_names.size(); ++i) {
        // Linear probing. Slots hold column + 1, so 0 marks an empty slot.
        size_t slot = quickFoldHash(m_names[i]) & (size - 1);
        bool seen = false; // a later column of the same name is never found
        for (; m_slots[slot] != 0 && !seen; slot = (slot + 1) & (size - 1))
            seen = asciiEqualIgnoringCase(m_names[m_slots[slot] - 1], m_names[i]);
        if (!seen) m_slots[slot] = i + 1;
    }
}

int RecordSet::indexOf(const QString& name) const {
    // An empty slot table means buildIndex took the QHash route.
    if (m_slots.empty()) {
        auto it = m_index.constFind(name.toLower());
        return it == m_index.constEnd() ? -1 : it.value();
    }
    const size_t mask = m_slots.size() - 1;
    const size_t first = quickFoldHash(name) & mask;
    // Most often the name is spelled as the result spells it.
    for (size_t slot = first; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const int column = m_slots[slot] - 1;
        // An exact spelling ends here without folding. Any other casing goes to the second pass,
        // which for an ASCII name starts from the same slot because the hash is case-blind.
        if (m_names[column] == name) return column;
    }
    // Every column name is in ASCII, where lower case is plain folding. A
    // name with other letters can still lower-case into ASCII (the Kelvin
    // sign into k).
    QString lower;
    QStringView key = name;
    if (!isAscii(name)) {
        lower = name.toLower();
        // A name still non-ASCII after lower-casing cannot equal any ASCII column.
        if (!isAscii(lower)) return -1;
        key = lower;
    }
    for (size_t slot = quickFoldHash(key) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const int column = m_slots[slot] - 1;
        if (asciiEqualIgnoringCase(m_names[column], key)) return column;
    }
    return -1;
}

FieldValue RecordSet::Field(const QString& name) const {
    const int i = indexOf(name);
    // Before the first row, past the end, or after Close, every field is null.
    if (i < 0 || EOF_() || m_pos < 0) return FieldValue();
    // While editing, a field set through SetField reads back its pending value before Update
    // stores it.
    if (m_editing && m_edits.contains(i)) return FieldValue(m_edits.value(i));
    const Row& row = m_rows[size_t(m_pos)];
    // The FieldValue shares the block, so its value stays as read even after later edits, because
    // setCell copies a shared block instead of changing it.
    return FieldValue(row.values + i, m_blocks[size_t(row.block)]);
}

FieldValue RecordSet::IdxField(int index) const {
    // Reads the stored row only; m_edits is not consulted here.
    if (index < 0 || index >= m_names.size() || EOF_() || m_pos < 0) return FieldValue();
    const Row& row = m_rows[size_t(m_pos)];
    return FieldValue(row.values + index, m_blocks[size_t(row.block)]);
}

// Starting an edit drops any pending changes.
void RecordSet::Edit() { m_editing = true; m_edits.clear(); }

void RecordSet::SetField(const QString& name, const QVariant& value) {
    const int i = indexOf(name);
    // An unknown name sets lastError and leaves the edit state as it was.
    if (i < 0) { m_error = QStringLiteral("Campo inesistente: ") + name; return; }
    // SetField starts editing by itself, so calling Edit first is not required.
    m_editing = true;
    m_edits.insert(i, value);
}

bool RecordSet::Update() {
    m_error.clear();
    // With nothing pending, Update succeeds without writing.
    if (!m_editing || m_edits.isEmpty()) { m_editing = false; return true; }
    if (m_table.isEmpty() || EOF_() || m_pos < 0) {
        m_error = QStringLiteral("Il record non può essere aggiornato");
        return false;
    }
    QString key;
    // The key is the table's primary key when it has exactly one column and that column is in the
    // result; otherwise it is a column named ID, matched case-blind.
    const QSqlIndex pk = m_db.primaryIndex(m_table);
    if (pk.count() == 1) key = pk.fieldName(0);
    if (key.isEmpty() || indexOf(key) < 0) key = QStringLiteral("ID");
    const int keyIdx = indexOf(key);
    if (keyIdx < 0) {
        m_error = QStringLiteral("Il record non può essere aggiornato: manca la chiave");
        return false;
    }
    QStringList sets;
    QVariantList values;
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
        // Names are quoted by the driver and values are bound as parameters. sets and values are
        // built in the same pass, so placeholders and values stay in step whatever order the hash
        // yields.
        sets << m_db.driver()->escapeIdentifier(m_names[it.key()], QSqlDriver::FieldName) + QStringLiteral(" = ?");
        values << it.value();
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE ") + m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName) +
              QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
              m_db.driver()->escapeIdentifier(m_names[keyIdx], QSqlDriver::FieldName) + QStringLiteral(" = ?"));
    for (const QVariant& v : values) q.addBindValue(v);
    // The key value comes from the stored row, not from m_edits, so changing the key column itself
    // still targets the row as it was read.
    q.addBindValue(cell(m_pos, keyIdx));
    // On failure the edits stay pending and the stored rows are unchanged.
    if (!q.exec()) { m_error = q.lastError().text(); return false; }
    // The rows take the new values only after the database has accepted the update.
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) setCell(m_pos, it.key(), it.value());
    m_edits.clear();
    m_editing = false;
    return true;
}

void RecordSet::setCell(qsizetype row, int column, const QVariant& value) {
    Row& at = m_rows[size_t(row)];
    std::shared_ptr<detail::RowBlock>& block = m_blocks[size_t(at.block)];
    if (block.use_count() > 1) {
        // Someone else still reads the block as it is (a FieldValue taken
        // from it, a copy of this record set): the rows here change in a
        // copy of their own.
        auto copy = std::make_shared<detail::RowBlock>(block->count);
        copy->firstRow = block->firstRow;
        for (qsizetype i = 0; i < block->count; ++i) {
            new (copy->values + i) QVariant(block->values[i]);
            ++copy->count;
        }
        // The block's rows start at firstRow, and there are count / column-count of them. Each Row
        // keeps its offset, so a row 3 values into the old block points 3 values into the copy.
        const qsizetype rows = block->count / m_names.size();
        for (qsizetype r = block->firstRow; r < block->firstRow + rows; ++r)
            m_rows[size_t(r)].values = copy->values + (m_rows[size_t(r)].values - block->values);
        // Replacing the shared_ptr leaves the old block unchanged for its other holders.
        block = std::move(copy);
    }
    at.values[column] = value;
}

QString singleTableOf(const QString& sql) {
    // Matches SELECT … FROM name, with optional backquotes or double quotes and an optional alias
    // with or without AS. After that, only a WHERE, ORDER or LIMIT clause or a semicolon may
    // follow to the end.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+.+?\\s+from\\s+[`\"]?(\\w+)[`\"]?(\\s+(as\\s+)?\\w+)?\\s*(where\\b.*|order\\b.*|limit\\b.*|;)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    // A bare trailing keyword can be taken as the alias, as in "select * from t where". The table
    // is then returned at once.
    const QString alias = m.captured(2).trimmed().toLower();
    if (alias == QLatin1String("where") || alias == QLatin1String("order") || alias == QLatin1String("limit")) return m.captured(1);
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b"), QRegularExpression::CaseInsensitiveOption);
    // Any text containing the word JOIN gives no table, wherever the word appears.
    if (sql.contains(join)) return {};
    return m.captured(1);
}

} // namespace fw
