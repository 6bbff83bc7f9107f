#pragma once
// XMLDictionary: a Dictionary, with the dictionaries and collections nested
// in it, as an xmldict 1.1 XML text and back. The reader also takes an XML
// property list (version 1.0) whose top element is a dictionary.
//
// Values are QVariants of these kinds:
//   no value (an invalid QVariant)   <null/>
//   int (32-bit)                     <integer>
//   double                           <real>   "-#.0##############"
//   QDateTime                        <date>   YYYY-MM-DD HH:MM:SS, local time
//   QString                          <string>
//   core::Dictionary                 <dict>
//   QVariantList (a collection)      <array>
//   QByteArray                       <data>   Base64 in lines of 45 characters
//   core::FileRef                    <file>   the absolute path, as Base64
//   bool                             <true/> or <false/>
//   QColor                           <color>  #AARRGGBB with alpha 0 = opaque
// Anything else (64-bit integers, floats, other types) is written as <null/>.
#include <QByteArray>
#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFileDevice>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace core {

// An ordered map from text keys to values. Keys keep the order in which they
// were first stored; replacing a value keeps its place.
//
// A Dictionary is a reference, as the framework's objects are: copies (also
// the copy inside a QVariant) share the same entries, so a dictionary can be
// filled through any copy and can even hold itself. clone() gives a separate
// copy of the top level.
class Dictionary {
public:
    Dictionary();

    int count() const;
    bool isEmpty() const { return count() == 0; }
    // The i-th key and value, counting from 0 in key order.
    QString key(int i) const;
    QVariant valueAt(int i) const;
    QStringList keys() const;

    bool hasKey(const QString& key) const;
    // The value under the key; `def` when the key is missing. A key that is
    // present with no value gives an invalid QVariant.
    QVariant value(const QString& key, const QVariant& def = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    bool remove(const QString& key);
    void clear();

    Dictionary clone() const;
    // True when both refer to the same entries.
    bool isSameObject(const Dictionary& other) const { return d == other.d; }
    const void* identity() const { return d.get(); }

    QVariant toVariant() const { return QVariant::fromValue(*this); }

private:
    struct Data;
    std::shared_ptr<Data> d;
};

// A file reference for <file> elements: its absolute path.
struct FileRef {
    QString path;
    bool operator==(const FileRef& o) const { return path == o.path; }
};

namespace XMLDictionary {

// The address (scheme and host, no trailing slash) that the writer puts in
// front of "//DTDs/XMLDictionary-1.1.dtd" in the document type's system
// identifier. No reader fetches it. Default "http://www.example.com".
void setDtdSiteAddress(const QString& address);
QString dtdSiteAddress();

inline constexpr const char* kPublicId = "-//Calvendra//DTD XMLDICT 1.1//EN";

// --- writing -----------------------------------------------------------------

// Writes the document to the file (write-then-rename). False when the file
// cannot be created or written. With `permissions`, the file gets exactly
// those permissions (also when it replaces an existing file).
bool WriteDictFile(const Dictionary& dict, const QString& path,
                   std::optional<QFileDevice::Permissions> permissions = std::nullopt);
// The whole document, document type declaration included.
QString DictToXmlString(const Dictionary& dict);
// The document tree (without the document type declaration).
QDomDocument DictToXmlDocument(const Dictionary& dict);
// Writes the entries of the dictionary into the element at depth 1.
void WriteDictNode(const Dictionary& dict, QDomElement& element);

// The containers being written around the current one, to stop a container
// that holds itself.
using WrittenList = QList<const void*>;
// Writes the entries of one container (a Dictionary or a collection) into
// the element.
void WriteXmlValues(const QVariant& container, QDomElement& element, WrittenList& written, int depth);
// Adds a line end and `depth` tabs before the node, and also as its last
// child when `after` is true.
void AppendIndent(QDomNode node, int depth, bool after);

// A double in the form "-#.0##############".
QString FormatReal(double value);
// Serialises a node as XML text, as the writer does.
QString NodeToXml(const QDomNode& node);

// --- reading -----------------------------------------------------------------
// What is read is added to the dictionary (values under the same keys are
// replaced); on failure nothing is read.

bool XmlFileToDict(Dictionary& dict, const QString& path);
bool XmlStringToDict(Dictionary& dict, const QString& text);
bool XmlDocumentToDict(Dictionary& dict, const QDomDocument& document);
// Parses XML into a document that keeps whitespace text nodes, CDATA
// sections and comments. False when it is not well-formed.
bool ParseXml(const QByteArray& bytes, QDomDocument& document);
bool ParseXml(const QString& text, QDomDocument& document);

// Reads the child elements of the element into the container (a variant
// holding a Dictionary or a collection).
void ReadXmlValues(const QDomElement& element, QVariant& container);
// The element's children joined: text as text, anything else as markup.
QString NodeText(const QDomNode& node);

// --- containers (a variant holding a Dictionary or a QVariantList) -----------

bool IsDictionary(const QVariant& v);
bool IsCollection(const QVariant& v);
int ContainerCount(const QVariant& container);
// A dictionary's i-th key; no value for a collection or anything else.
QVariant ContainerKey(const QVariant& container, int i);
// A dictionary's value under its i-th key, or a collection's item i (from 0).
QVariant ContainerValue(const QVariant& container, int i);
// The dictionary's value under the key; no value otherwise.
QVariant DictLookup(const QVariant& container, const QString& key);
// Sets a dictionary's value under the key when there is a key (a non-empty
// text); appends to a collection, ignoring the key; nothing otherwise.
void SetContainerValue(const QVariant& key, const QVariant& value, QVariant& container);

} // namespace XMLDictionary
} // namespace core

Q_DECLARE_METATYPE(core::Dictionary)
Q_DECLARE_METATYPE(core::FileRef)
