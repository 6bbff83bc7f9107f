/*
 * Keeps a table of codes and their values in two stores: whole-number keys in m_ints, kept sorted
 * by key, and every other key as text in m_texts, kept in insertion order. Positions run through
 * the sorted numbers first and then the texts, so adding a number shifts every later position by
 * one. insert keeps each normalised key once and replaces the value on a repeat. indexOf, lookup
 * and value scan the positions in order using keyMatches.
 */
#include "core/codelist.h"

#include <algorithm>

namespace core {

namespace {

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QVariant normalisedKey(const QVariant& key) {
    // Char types count as integers, and 64-bit values are narrowed to int; anything else, floats,
    // bools and invalid variants included, is stored as its string form.
    if (isIntegral(key)) return QVariant(int(key.toLongLong()));
    return QVariant(key.toString());
}

} // namespace

const CodeList::Entry* CodeList::entryAt(int i) const {
    if (i < 0) return nullptr;
    const auto n = int(m_ints.size());
    if (i < n) return &m_ints[size_t(i)];
    if (i - n < int(m_texts.size())) return &m_texts[size_t(i - n)];
    return nullptr;
}

QVariant CodeList::keyAt(int i) const {
    const Entry* e = entryAt(i);
    return e ? e->key : QVariant();
}

QString CodeList::labelAt(int i) const {
    const Entry* e = entryAt(i);
    return e ? e->value.toString() : QString();
}

QVariant CodeList::valueAt(int i) const {
    const Entry* e = entryAt(i);
    return e ? e->value : QVariant();
}

void CodeList::insert(const QVariant& key, const QVariant& value) {
    const QVariant k = normalisedKey(key);
    if (k.typeId() == QMetaType::Int) {
        const int n = k.toInt();
        // A binary search keeps m_ints sorted: it finds either the existing key, whose value is
        // replaced, or the place to insert the new one.
        auto it = std::lower_bound(m_ints.begin(), m_ints.end(), n,
                                   [](const Entry& e, int v) { return e.key.toInt() < v; });
        if (it != m_ints.end() && it->key.toInt() == n)
            it->value = value;
        else
            m_ints.insert(it, Entry{k, value});
        return;
    }
    const QString s = k.toString();
    // Text keys are matched case-sensitively here, while keyMatches ignores case, so "ab" and "AB"
    // become two entries and indexOf finds only the earlier one.
    for (Entry& e : m_texts) {
        if (e.key.toString() == s) {
            e.value = value;
            return;
        }
    }
    m_texts.push_back(Entry{k, value});
}

bool CodeList::keyMatches(const QVariant& key, const QVariant& probe) {
    if (!key.isValid() || !probe.isValid()) return false;
    if (key.typeId() == QMetaType::Int) {
        const int n = key.toInt();
        // A number key matches integral probes by value, floating ones when equal (3.0 matches 3),
        // and otherwise by decimal text, so "03" does not match 3.
        if (isIntegral(probe)) return probe.toLongLong() == n;
        if (isFloating(probe)) return probe.toDouble() == double(n);
        return probe.toString() == QString::number(n);
    }
    // Text keys match any probe whose string form is the same, ignoring case.
    return key.toString().compare(probe.toString(), Qt::CaseInsensitive) == 0;
}

QString CodeList::keyText(const QVariant& key) {
    if (key.typeId() == QMetaType::Int) return QString::number(key.toInt());
    return key.toString();
}

int CodeList::indexOf(const QVariant& key) const {
    for (int i = 0; i < count(); ++i)
        if (keyMatches(keyAt(i), key)) return i;
    return -1;
}

QString CodeList::lookup(const QVariant& key, const QString& fallback) const {
    const int i = indexOf(key);
    return i >= 0 ? labelAt(i) : fallback;
}

QVariant CodeList::value(const QVariant& key, const QVariant& fallback) const {
    const int i = indexOf(key);
    return i >= 0 ? valueAt(i) : fallback;
}

} // namespace core
