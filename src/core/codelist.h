#pragma once
// A small ordered map from a code to its label, the form in which the fixed
// choice lists and the key/label controls pass coded fields around.
//
// Keys are 32-bit integers or texts. Whatever order entries are added in,
// the list hands them out by position as follows: first the integer keys in
// ascending order, then the text keys in the order they were added. So in a
// list whose integer keys run from 0 without a gap, position i holds key i,
// and two lists built the same way hand out their entries in the same order.
//
// A value is usually a label (text); the VAT-rate list by class holds
// doubles. labelAt() and lookup() give a value as text, valueAt() and
// value() as stored.
#include <QString>
#include <QVariant>
#include <vector>

namespace core {

class CodeList {
public:
    int count() const { return int(m_ints.size() + m_texts.size()); }
    bool isEmpty() const { return count() == 0; }

    // The key at position i: a QVariant holding an int or a QString. An
    // invalid QVariant when i is out of range.
    QVariant keyAt(int i) const;
    // The key at position i as text ("2" for the integer 2).
    QString keyTextAt(int i) const { return keyText(keyAt(i)); }
    QString labelAt(int i) const;
    QVariant valueAt(int i) const;

    // Adds an entry, or replaces the value of an entry with the same key
    // (same kind and same value: the integer 2 and the text "2" are two
    // different keys). Integral QVariants become integer keys, anything
    // else a text key.
    void insert(const QVariant& key, const QVariant& value);

    // Lookups follow keyMatches(): the first position whose key matches.
    int indexOf(const QVariant& key) const;
    bool hasKey(const QVariant& key) const { return indexOf(key) >= 0; }
    QString lookup(const QVariant& key, const QString& fallback = QString()) const;
    QVariant value(const QVariant& key, const QVariant& fallback = QVariant()) const;

    // How a stored key is compared with a key that a window passes in:
    // an integer key matches the same number or the text of its decimal
    // digits ("2", not "02" or " 2"); a text key matches the same text,
    // ignoring letter case (a number passed in is compared by its text).
    static bool keyMatches(const QVariant& key, const QVariant& probe);
    // A key as text: the decimal digits of an integer, a text as it is.
    static QString keyText(const QVariant& key);

private:
    struct Entry {
        QVariant key;
        QVariant value;
    };
    const Entry* entryAt(int i) const;
    std::vector<Entry> m_ints;   // ascending by key
    std::vector<Entry> m_texts;  // in order of addition
};

} // namespace core
