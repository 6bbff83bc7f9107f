/*
 * Turns a Dictionary, with the dictionaries and collections nested in it, into an indented xmldict
 * DOM tree and text, and reads such text, or a property list, back into a Dictionary. Writing runs
 * DictToXmlString, DictToXmlDocument, then WriteXmlValues, which recurses through valueElement for
 * each value and uses AppendIndent to add line ends and tabs as text nodes; serialise then turns
 * the tree into text. Reading runs ParseXml, parse into a QDomDocument, then XmlDocumentToDict and
 * ReadXmlValues, which stores each value through SetContainerValue. Dictionary copies share one
 * Data, so filling a copy taken out of a QVariant fills the original.
 */
#include "core/xmldictionary.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <cmath>

namespace core {

// --- Dictionary ------------------------------------------------------------------

struct Dictionary::Data {
    // keys and values are parallel lists in first-stored order; index maps each key to its
    // position in both and must stay in step with them.
    QStringList keys;
    QVariantList values;
    QHash<QString, int> index;
};

// Each default-constructed Dictionary gets its own Data; only copies share it.
Dictionary::Dictionary() : d(std::make_shared<Data>()) {}

int Dictionary::count() const { return int(d->keys.size()); }

QString Dictionary::key(int i) const {
    return i >= 0 && i < count() ? d->keys.at(i) : QString();
}

QVariant Dictionary::valueAt(int i) const {
    return i >= 0 && i < count() ? d->values.at(i) : QVariant();
}

QStringList Dictionary::keys() const { return d->keys; }

bool Dictionary::hasKey(const QString& key) const { return d->index.contains(key); }

QVariant Dictionary::value(const QString& key, const QVariant& def) const {
    auto it = d->index.constFind(key);
    return it == d->index.cend() ? def : d->values.at(*it);
}

void Dictionary::setValue(const QString& key, const QVariant& value) {
    auto it = d->index.constFind(key);
    if (it != d->index.cend()) {
        d->values[*it] = value;
        return;
    }
    // A new key goes at the end: its position is the count before the append, e.g. 0 for the first
    // key.
    d->index.insert(key, count());
    d->keys.append(key);
    d->values.append(value);
}

bool Dictionary::remove(const QString& key) {
    auto it = d->index.constFind(key);
    if (it == d->index.cend()) return false;
    const int at = *it;
    d->keys.removeAt(at);
    d->values.removeAt(at);
    // Removing shifts every later position down by one, so the index is rebuilt from the keys;
    // removing "b" from a, b, c moves c from 2 to 1.
    d->index.clear();
    for (int i = 0; i < count(); ++i) d->index.insert(d->keys.at(i), i);
    return true;
}

void Dictionary::clear() {
    d->keys.clear();
    d->values.clear();
    d->index.clear();
}

// Copies the Data struct, so the top level is separate, but Dictionary values nested in it still
// share entries with the original's.
Dictionary Dictionary::clone() const {
    Dictionary c;
    *c.d = *d;
    return c;
}

namespace XMLDictionary {

namespace {

// Function-local static, set by setDtdSiteAddress and read by DictToXmlString.
QString& siteAddress() {
    static QString address = QStringLiteral("http://www.example.com");
    return address;
}

const QString kLineEnd = QStringLiteral("\n");
constexpr int kBase64LineLength = 45;

// The number at the start of a text, as the framework's Val reads it: leading
// blanks skipped, then an optional sign, digits, a decimal point and an
// exponent; 0 when no number starts the text.
double leadingNumber(const QString& text) {
    // Examples: " -3.5e2x" gives -350, "12abc" gives 12, "abc" and "" give 0. The C locale makes
    // '.' the decimal point whatever the user's locale.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(m.captured(1), &ok);
    return ok ? v : 0.0;
}

// A whole number kept to 32 bits, the fraction dropped.
int toInt32(double v) {
    // Truncates toward zero, then keeps only the low 32 bits of the 64-bit integer, so 4294967297
    // gives 1; NaN, infinities and values too large for qint64 give 0.
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v >= 9.2e18 || v <= -9.2e18) return 0;
    return static_cast<int>(static_cast<quint32>(static_cast<qint64>(v)));
}

QString colorText(const QColor& c) {
    // Alpha is stored inverted, so an opaque colour has a zero top byte that number() leaves out:
    // opaque red gives "#FF0000", alpha 128 gives "#7FFF0000".
    const QColor rgb = c.toRgb();
    const quint32 v = (quint32(255 - rgb.alpha()) << 24) | (quint32(rgb.red()) << 16) |
                      (quint32(rgb.green()) << 8) | quint32(rgb.blue());
    return QLatin1Char('#') + QString::number(v, 16).toUpper();
}

QColor colorFromText(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#'))) t.remove(0, 1);
    // Reads hex digits up to the first other character, keeping the last 32 bits; "#FF0000" has
    // top byte 0, so alpha 255, which reverses colorText. Text with no digits gives opaque black.
    quint64 v = 0;
    for (const QChar ch : std::as_const(t)) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(ch.toLower());
        if (digit < 0) break;
        v = ((v << 4) | quint64(digit)) & 0xFFFFFFFFull;
    }
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), 255 - int((v >> 24) & 0xFF));
}

QString dateText(const QDateTime& dt) {
    // Written in local time with no zone; an invalid QDateTime gives an empty <date>, which the
    // reader stores as no value.
    return dt.isValid() ? dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QByteArray base64Of(const QString& text) {
    QString t = text;
    // Strips the line ends and tabs that appendBase64Lines and AppendIndent put between the lines,
    // before decoding.
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\t'));
    return QByteArray::fromBase64(t.toLatin1());
}

QDomElement textElement(QDomDocument& doc, const QString& name, const QString& text) {
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(text));
    return e;
}

void appendBase64Lines(QDomElement& element, const QByteArray& bytes, int depth) {
    // Each 45-character slice becomes its own text node, preceded by a line end and depth tabs; an
    // empty byte array adds no nodes.
    const QByteArray b64 = bytes.toBase64();
    QDomDocument doc = element.ownerDocument();
    for (qsizetype at = 0; at < b64.size(); at += kBase64LineLength) {
        QDomNode line = element.appendChild(
            doc.createTextNode(QString::fromLatin1(b64.mid(at, kBase64LineLength))));
        AppendIndent(line, depth, false);
    }
}

// Only Dictionaries get an identity, the address of their shared Data; every other value gives
// null and is never tracked.
const void* containerIdentity(const QVariant& container) {
    return IsDictionary(container) ? container.value<Dictionary>().identity() : nullptr;
}

// The value element of one value; `closeOnOwnLine` tells whether its closing
// tag goes on a line of its own.
QDomElement valueElement(QDomDocument& doc, const QVariant& value, WrittenList& written, int depth,
                         bool& closeOnOwnLine) {
    // Dictionaries and collections are checked first; a QStringList is written as <array> and
    // reads back as a QVariantList. Their entries go one level deeper, depth + 1, while their
    // closing tag comes back to depth.
    closeOnOwnLine = false;
    if (IsDictionary(value) || IsCollection(value)) {
        QDomElement e = doc.createElement(IsDictionary(value) ? QStringLiteral("dict") : QStringLiteral("array"));
        WriteXmlValues(value, e, written, depth + 1);
        closeOnOwnLine = true;
        return e;
    }
    const QMetaType type = value.metaType();
    // FileRef is a user type with no fixed type id to use as a case label, so it is matched by
    // meta type before the switch.
    if (type == QMetaType::fromType<FileRef>()) {
        QDomElement e = doc.createElement(QStringLiteral("file"));
        appendBase64Lines(e, value.value<FileRef>().path.toUtf8(), depth);
        closeOnOwnLine = true;
        return e;
    }
    // Types not listed here, such as qint64, uint or float, fall to <null/>.
    switch (value.typeId()) {
    case QMetaType::Int:
        return textElement(doc, QStringLiteral("integer"), QString::number(value.toInt()));
    case QMetaType::Double:
        return textElement(doc, QStringLiteral("real"), FormatReal(value.toDouble()));
    case QMetaType::QDateTime:
        return textElement(doc, QStringLiteral("date"), dateText(value.toDateTime()));
    case QMetaType::QString:
        return textElement(doc, QStringLiteral("string"), value.toString());
    case QMetaType::QByteArray: {
        QDomElement e = doc.createElement(QStringLiteral("data"));
        appendBase64Lines(e, value.toByteArray(), depth);
        closeOnOwnLine = true;
        return e;
    }
    case QMetaType::Bool:
        // Booleans are empty elements, serialised as <true/> or <false/>.
        return doc.createElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::QColor:
        return textElement(doc, QStringLiteral("color"), colorText(value.value<QColor>()));
    default:
        return doc.createElement(QStringLiteral("null"));
    }
}

// Characters that an XML 1.0 document cannot hold in any form, not even as
// character references. Written as they are, they would make the whole file
// unreadable, so the writer leaves them out.
bool notAllowedInXml(char16_t u) {
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF;
}

QString escapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (notAllowedInXml(ch.unicode())) continue;
        switch (ch.unicode()) {
        // '>' is escaped as well, so text containing "]]>" stays well-formed.
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;  // a parser would turn a bare CR into LF
        default: out += ch;
        }
    }
    return out;
}

QString escapeAttribute(const QString& text) {
    QString out = escapeText(text);
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    // A parser turns literal line ends and tabs in an attribute value into spaces, so they are
    // written as character references to keep them.
    out.replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
    out.replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    return out;
}

void serialise(const QDomNode& node, QString& out) {
    switch (node.nodeType()) {
    case QDomNode::DocumentNode:
    case QDomNode::DocumentFragmentNode:
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) serialise(c, out);
        break;
    case QDomNode::ElementNode: {
        const QDomElement e = node.toElement();
        out += QLatin1Char('<') + e.tagName();
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            out += QLatin1Char(' ') + a.name() + QStringLiteral("=\"") + escapeAttribute(a.value()) + QLatin1Char('"');
        }
        // An element with no children is self-closed, e.g. <null/>; textElement always adds a text
        // node, so an empty string still gives <string></string>.
        if (!e.hasChildNodes()) {
            out += QStringLiteral("/>");
            break;
        }
        out += QLatin1Char('>');
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) serialise(c, out);
        out += QStringLiteral("</") + e.tagName() + QLatin1Char('>');
        break;
    }
    case QDomNode::TextNode:
        out += escapeText(node.toText().data());
        break;
    case QDomNode::CDATASectionNode:
        // CDATA, comment and processing-instruction contents are written unescaped, as stored.
        out += QStringLiteral("<![CDATA[") + node.toCDATASection().data() + QStringLiteral("]]>");
        break;
    case QDomNode::CommentNode:
        out += QStringLiteral("<!--") + node.toComment().data() + QStringLiteral("-->");
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out += QStringLiteral("<?") + pi.target();
        if (!pi.data().isEmpty()) out += QLatin1Char(' ') + pi.data();
        out += QStringLiteral("?>");
        break;
    }
    case QDomNode::EntityReferenceNode:
        out += QLatin1Char('&') + node.nodeName() + QLatin1Char(';');
        break;
    default:
        break;  // document type and the like: not part of the content
    }
}

bool parse(QXmlStreamReader& reader, QDomDocument& document) {
    // With namespace processing off, prefixed names are kept whole as qualified names.
    reader.setNamespaceProcessing(false);
    QDomDocument doc;
    QDomNode current;  // null while at the document's own level
    auto append = [&](const QDomNode& node) {
        if (current.isNull())
            doc.appendChild(node);
        else
            current.appendChild(node);
    };
    // Builds the tree by hand so whitespace text, comments and CDATA sections are kept; the XML
    // declaration arrives as StartDocument and falls to the default case, so it is not kept.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QDomElement e = doc.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            append(e);
            current = e;
            break;
        }
        case QXmlStreamReader::EndElement:
            // Closing the root reaches the document node; current goes back to null so later
            // comments and instructions land at the document level.
            current = current.parentNode();
            if (current.isDocument()) current = QDomNode();
            break;
        case QXmlStreamReader::Characters:
            if (current.isNull()) break;  // whitespace around the root
            if (reader.isCDATA())
                append(doc.createCDATASection(reader.text().toString()));
            else
                append(doc.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            append(doc.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(doc.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                   reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            append(doc.createEntityReference(reader.name().toString()));
            break;
        case QXmlStreamReader::Invalid:
            // A read error ends the parse with document left unchanged.
            return false;
        default:
            break;
        }
    }
    // Input with no root element, e.g. an empty text, fails too; document is replaced only on
    // success.
    if (reader.hasError() || doc.documentElement().isNull()) return false;
    document = doc;
    return true;
}

} // namespace

// --- writing -----------------------------------------------------------------

void setDtdSiteAddress(const QString& address) { siteAddress() = address; }
QString dtdSiteAddress() { return siteAddress(); }

QString FormatReal(double value) {
    // Examples: 2.5 gives "2.5", 0.25 gives ".25", 100 gives "100.0", NaN gives "NAN", minus
    // infinity "-INF".
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString s = QString::number(std::fabs(value), 'f', 15);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    qsizetype end = s.size();
    while (end > dot + 2 && s.at(end - 1) == QLatin1Char('0')) --end;
    s.truncate(end);
    // The leading zero goes, so a value below 1 starts at the point.
    if (s.startsWith(QStringLiteral("0."))) s.remove(0, 1);
    // A negative value that rounds to ".0" at 15 decimals, e.g. -1e-20, gets no sign; -0.0 does
    // not compare below 0 and gets none either.
    if (value < 0 && s != QStringLiteral(".0")) s.prepend(QLatin1Char('-'));
    return s;
}

QString NodeToXml(const QDomNode& node) {
    QString out;
    serialise(node, out);
    return out;
}

void AppendIndent(QDomNode node, int depth, bool after) {
    QDomDocument doc = node.ownerDocument();
    // Each indent is one text node of a line end and depth tabs; depth 0 gives just the line end.
    const QString indent = kLineEnd + QString(depth, QLatin1Char('\t'));
    QDomNode parent = node.parentNode();
    // A node not yet in a tree gets nothing before it.
    if (!parent.isNull()) parent.insertBefore(doc.createTextNode(indent), node);
    if (after) node.appendChild(doc.createTextNode(indent));
}

void WriteXmlValues(const QVariant& container, QDomElement& element, WrittenList& written, int depth) {
    // A container that holds itself is written once; where it recurs inside
    // itself its element stays empty. A container that merely occurs twice
    // (side by side) is written in full at both places.
    const void* id = containerIdentity(container);
    // written is used as a stack: pushed here and popped after the loop, so it holds only the
    // Dictionaries enclosing this call.
    if (id && written.contains(id)) return;
    if (id) written.append(id);

    QDomDocument doc = element.ownerDocument();
    const int n = ContainerCount(container);
    for (int i = 0; i < n; ++i) {
        const QVariant key = ContainerKey(container, i);
        // Collection items have an invalid key, so only dictionary entries get a <key> element
        // before their value.
        if (key.isValid()) {
            QDomNode k = element.appendChild(textElement(doc, QStringLiteral("key"), key.toString()));
            AppendIndent(k, depth, false);
        }
        bool closeOnOwnLine = false;
        QDomElement v = valueElement(doc, ContainerValue(container, i), written, depth, closeOnOwnLine);
        element.appendChild(v);
        // Scalar values close on their own line; dict, array, data and file elements also get an
        // indent as their last child, putting the closing tag on a line of its own at depth.
        AppendIndent(v, depth, closeOnOwnLine);
    }

    if (id) written.removeLast();
}

void WriteDictNode(const Dictionary& dict, QDomElement& element) {
    WrittenList written;
    WriteXmlValues(dict.toVariant(), element, written, 1);
}

QDomDocument DictToXmlDocument(const Dictionary& dict) {
    QDomDocument doc;
    // Kept as a processing-instruction node so serialise writes it as the first line.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("xmldict"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    doc.appendChild(root);
    WriteDictNode(dict, root);
    // A line end goes before the root and before its closing tag; with the trailing text node the
    // text reads: declaration, line end, <xmldict version="1.1">, the entries, </xmldict>, line
    // end.
    AppendIndent(root, 0, true);
    doc.appendChild(doc.createTextNode(kLineEnd));
    return doc;
}

QString DictToXmlString(const Dictionary& dict) {
    QString text = NodeToXml(DictToXmlDocument(dict));
    const QString doctype = QStringLiteral("<!DOCTYPE xmldict PUBLIC \"") + QLatin1String(kPublicId) +
                            QStringLiteral("\" \"") + siteAddress() +
                            QStringLiteral("//DTDs/XMLDictionary-1.1.dtd\">") + kLineEnd;
    const qsizetype firstLineEnd = text.indexOf(kLineEnd);
    // The doctype goes after the first line end, the one that follows the declaration; text with
    // no line end gets it at the end.
    text.insert(firstLineEnd < 0 ? text.size() : firstLineEnd + kLineEnd.size(), doctype);
    return text;
}

bool WriteDictFile(const Dictionary& dict, const QString& path,
                   std::optional<QFileDevice::Permissions> permissions) {
    // QSaveFile writes a temporary file and commit() renames it over path, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = DictToXmlString(dict).toUtf8();
    // Permissions are set on the temporary file, so the file at path ends with exactly those, also
    // when it replaces one.
    if (file.write(bytes) != bytes.size() || (permissions && !file.setPermissions(*permissions))) {
        // commit() after cancelWriting() discards the temporary file and returns false.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

// --- reading -----------------------------------------------------------------

bool ParseXml(const QByteArray& bytes, QDomDocument& document) {
    QXmlStreamReader reader(bytes);
    return parse(reader, document);
}

bool ParseXml(const QString& text, QDomDocument& document) {
    QXmlStreamReader reader(text);
    return parse(reader, document);
}

bool XmlFileToDict(Dictionary& dict, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();
    QDomDocument doc;
    // An open or parse failure returns before dict is touched.
    if (!ParseXml(bytes, doc)) return false;
    return XmlDocumentToDict(dict, doc);
}

bool XmlStringToDict(Dictionary& dict, const QString& text) {
    QDomDocument doc;
    if (!ParseXml(text, doc)) return false;
    return XmlDocumentToDict(dict, doc);
}

bool XmlDocumentToDict(Dictionary& dict, const QDomDocument& document) {
    const QDomElement root = document.documentElement();
    if (root.isNull()) return false;
    // A missing or unreadable version attribute reads as 0 and is accepted; "1.10" reads as 1.1.
    const double version = leadingNumber(root.attribute(QStringLiteral("version")));
    // target shares dict's entries, so everything ReadXmlValues stores lands in dict.
    QVariant target = dict.toVariant();
    // A property list must start with a <dict> element and be version 1.0 or lower; only that
    // first child element is read.
    if (root.tagName() == QStringLiteral("plist")) {
        const QDomElement first = root.firstChildElement();
        if (first.isNull() || first.tagName() != QStringLiteral("dict")) return false;
        if (version > 1.0) return false;
        ReadXmlValues(first, target);
        return true;
    }
    // Any other root is read as an xmldict whose child elements are the entries; a version above
    // 1.1 is refused before anything is stored.
    if (version > 1.1) return false;
    ReadXmlValues(root, target);
    return true;
}

void ReadXmlValues(const QDomElement& element, QVariant& container) {
    QString pendingKey;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        // A <key> sets the key for the next element only. A key with empty text leaves none, and a
        // second <key> while one is pending falls through as an unknown element, so both keys are
        // dropped.
        if (name == QStringLiteral("key") && pendingKey.isEmpty()) {
            pendingKey = NodeText(child);
            continue;
        }
        bool known = true;
        QVariant value;
        // <null/> leaves value invalid, stored as a key present with no value.
        if (name == QStringLiteral("null")) {
        } else if (name == QStringLiteral("integer")) {
            // "42.9" gives 42, "abc" gives 0.
            value = toInt32(leadingNumber(NodeText(child)));
        } else if (name == QStringLiteral("real")) {
            const QString text = NodeText(child).trimmed();
            bool ok = false;
            const double v = QLocale::c().toDouble(text, &ok);
            // The whole text is tried first; with trailing characters, e.g. "3.5x", the leading
            // number 3.5 is kept.
            value = ok ? v : leadingNumber(text);
        } else if (name == QStringLiteral("date")) {
            const QDateTime dt =
                QDateTime::fromString(NodeText(child).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // An unreadable date leaves value invalid, stored like <null/>.
            if (dt.isValid()) value = dt;
        } else if (name == QStringLiteral("string")) {
            value = NodeText(child);
        } else if (name == QStringLiteral("dict")) {
            // A <dict> under a key that already holds a Dictionary is read into that one, so its
            // entries merge with the existing ones; otherwise a new Dictionary is filled.
            const QVariant existing = pendingKey.isEmpty() ? QVariant() : DictLookup(container, pendingKey);
            QVariant inner = IsDictionary(existing) ? existing : Dictionary().toVariant();
            ReadXmlValues(child, inner);
            value = inner;
        } else if (name == QStringLiteral("array")) {
            // Arrays always start empty; an existing collection under the key is replaced, not
            // extended.
            QVariant inner = QVariantList();
            ReadXmlValues(child, inner);
            value = inner;
        } else if (name == QStringLiteral("data")) {
            value = base64Of(NodeText(child));
        } else if (name == QStringLiteral("file")) {
            value = QVariant::fromValue(FileRef{QString::fromUtf8(base64Of(NodeText(child)))});
        } else if (name == QStringLiteral("true")) {
            value = true;
        } else if (name == QStringLiteral("false")) {
            value = false;
        } else if (name == QStringLiteral("color")) {
            value = colorFromText(NodeText(child));
        } else {
            known = false;
        }
        // Unknown elements store nothing; the pending key is cleared either way, so it never
        // carries past one element.
        if (known) SetContainerValue(pendingKey.isEmpty() ? QVariant() : QVariant(pendingKey), value, container);
        pendingKey.clear();
    }
}

QString NodeText(const QDomNode& node) {
    QString out;
    for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
        // Plain text is taken as the parser unescaped it; CDATA sections and child elements are
        // serialised back, so "a<b/>c" comes back with its markup.
        if (c.isText() && !c.isCDATASection())
            out += c.toText().data();
        else
            serialise(c, out);
    }
    return out;
}

// --- containers ----------------------------------------------------------------

bool IsDictionary(const QVariant& v) { return v.metaType() == QMetaType::fromType<Dictionary>(); }

bool IsCollection(const QVariant& v) {
    // A QStringList counts as a collection too and is read through toStringList.
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

int ContainerCount(const QVariant& container) {
    // value<Dictionary>() gives a copy that shares the same entries, so no entries are copied.
    if (IsDictionary(container)) return container.value<Dictionary>().count();
    if (container.typeId() == QMetaType::QVariantList) return int(container.toList().size());
    if (container.typeId() == QMetaType::QStringList) return int(container.toStringList().size());
    return 0;
}

QVariant ContainerKey(const QVariant& container, int i) {
    if (!IsDictionary(container)) return QVariant();
    const Dictionary d = container.value<Dictionary>();
    return i >= 0 && i < d.count() ? QVariant(d.key(i)) : QVariant();
}

QVariant ContainerValue(const QVariant& container, int i) {
    if (IsDictionary(container)) return container.value<Dictionary>().valueAt(i);
    // QList::value gives an invalid QVariant for an index out of range, as the other branches do.
    if (container.typeId() == QMetaType::QVariantList) return container.toList().value(i);
    if (container.typeId() == QMetaType::QStringList) {
        const QStringList l = container.toStringList();
        return i >= 0 && i < l.size() ? QVariant(l.at(i)) : QVariant();
    }
    return QVariant();
}

QVariant DictLookup(const QVariant& container, const QString& key) {
    if (!IsDictionary(container)) return QVariant();
    return container.value<Dictionary>().value(key);
}

void SetContainerValue(const QVariant& key, const QVariant& value, QVariant& container) {
    if (IsDictionary(container)) {
        const QString k = key.isValid() ? key.toString() : QString();
        // The copy from value<Dictionary>() shares entries, so setValue changes the Dictionary
        // held in container; an invalid or empty key stores nothing.
        if (!k.isEmpty()) container.value<Dictionary>().setValue(k, value);
        return;
    }
    if (container.typeId() == QMetaType::QVariantList) {
        // data() gives mutable access to the list inside the variant, so the item is appended in
        // place.
        static_cast<QVariantList*>(container.data())->append(value);
        return;
    }
    if (container.typeId() == QMetaType::QStringList)
        static_cast<QStringList*>(container.data())->append(value.toString());
}

} // namespace XMLDictionary
} // namespace core
