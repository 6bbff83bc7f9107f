/*
 * Checks the conversion between core::Dictionary and its XML text form in both directions. Writing
 * goes through DictToXmlString, which emits a fixed header, tab-indented key and value elements,
 * and special forms for reals, colours and Base64 data; WriteDictFile puts the same text in a file
 * with the given permissions. Reading goes through XmlStringToDict and XmlFileToDict, which merge
 * into an existing dictionary and also accept property-list documents. Round trips confirm that
 * each value kind comes back with its type, and the container helpers are tried on dictionaries,
 * lists and plain values. A dictionary variant shares its dictionary, which several tests rely on.
 */
#include "core/xmldictionary.h"

#include <QDateTime>
#include <QDir>
#include <QSize>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

using core::Dictionary;
using core::FileRef;
namespace xd = core::XMLDictionary;

namespace {

// The exact declaration and doctype text that DictToXmlString places before the root element when
// the default document-type address is in use.
const QString kHead = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE xmldict PUBLIC \"-//Calvendra//DTD XMLDICT 1.1//EN\" "
    "\"http://www.example.com//DTDs/XMLDictionary-1.1.dtd\">\n");

// Wraps a body in a bare xmldict root for the reading tests. The version argument is inserted as
// raw attribute text, so an empty string leaves the attribute out.
QString xmldict(const QString& body, const QString& version = QStringLiteral(" version=\"1.1\"")) {
    return QStringLiteral("<?xml version=\"1.0\"?><xmldict") + version + QStringLiteral(">") + body +
           QStringLiteral("</xmldict>");
}

// Returns a file's permission bits from POSIX stat, or 0 when stat fails.
unsigned fileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Writes d to text and reads it back into an empty dictionary, failing the calling test if the
// text does not parse.
Dictionary roundTrip(const Dictionary& d) {
    Dictionary back;
    EXPECT_TRUE(xd::XmlStringToDict(back, xd::DictToXmlString(d)));
    return back;
}

} // namespace

// --- the written text ------------------------------------------------------------

TEST(XmlDictionaryWrite, SmallDictionaryGivesExactText) {
    // Keys appear in the output in the order of the setValue calls.
    Dictionary d;
    d.setValue("name", QStringLiteral("Hotel & Co <1> àè"));
    d.setValue("count", 42);
    d.setValue("ratio", 0.5);
    d.setValue("on", true);
    d.setValue("off", false);
    d.setValue("none", QVariant());
    Dictionary inner;
    inner.setValue("x", -3);
    d.setValue("sub", inner.toVariant());
    d.setValue("list", QVariantList{1, QStringLiteral("a")});
    d.setValue("empty", QVariantList{});
    d.setValue("emptydict", Dictionary().toVariant());
    d.setValue("bytes", QByteArray("abc"));
    d.setValue("colour", QColor(255, 0, 14));
    d.setValue("when", QDateTime(QDate(2024, 5, 9), QTime(7, 5, 3)));

    // Each nesting level adds a tab, and the special characters in the text are escaped. The real
    // 0.5 loses its leading zero, the bytes "abc" become Base64 "YWJj" on a line of their own, and
    // empty lists and dictionaries still get an opening and a closing line.
    const QString expected = kHead + QStringLiteral(
        "<xmldict version=\"1.1\">\n"
        "\t<key>name</key>\n"
        "\t<string>Hotel &amp; Co &lt;1&gt; àè</string>\n"
        "\t<key>count</key>\n"
        "\t<integer>42</integer>\n"
        "\t<key>ratio</key>\n"
        "\t<real>.5</real>\n"
        "\t<key>on</key>\n"
        "\t<true/>\n"
        "\t<key>off</key>\n"
        "\t<false/>\n"
        "\t<key>none</key>\n"
        "\t<null/>\n"
        "\t<key>sub</key>\n"
        "\t<dict>\n"
        "\t\t<key>x</key>\n"
        "\t\t<integer>-3</integer>\n"
        "\t</dict>\n"
        "\t<key>list</key>\n"
        "\t<array>\n"
        "\t\t<integer>1</integer>\n"
        "\t\t<string>a</string>\n"
        "\t</array>\n"
        "\t<key>empty</key>\n"
        "\t<array>\n"
        "\t</array>\n"
        "\t<key>emptydict</key>\n"
        "\t<dict>\n"
        "\t</dict>\n"
        "\t<key>bytes</key>\n"
        "\t<data>\n"
        "\tYWJj\n"
        "\t</data>\n"
        "\t<key>colour</key>\n"
        "\t<color>#FF000E</color>\n"
        "\t<key>when</key>\n"
        "\t<date>2024-05-09 07:05:03</date>\n"
        "</xmldict>\n");
    EXPECT_EQ(xd::DictToXmlString(d), expected);
}

TEST(XmlDictionaryWrite, EmptyDictionaryIsRootWithOneLineEnd) {
    // Even with no entries, the root gets its own opening line and closing line.
    EXPECT_EQ(xd::DictToXmlString(Dictionary()), kHead + QStringLiteral("<xmldict version=\"1.1\">\n</xmldict>\n"));
}

TEST(XmlDictionaryWrite, DtdSiteAddressIsASettingOfTheWriter) {
    // The address is a setting kept across calls, so it is restored right after the text is
    // produced and before the check, keeping a failed expectation from leaking into later tests.
    xd::setDtdSiteAddress(QStringLiteral("https://dtd.hotel.test"));
    const QString text = xd::DictToXmlString(Dictionary());
    xd::setDtdSiteAddress(QStringLiteral("http://www.example.com"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"https://dtd.hotel.test//DTDs/XMLDictionary-1.1.dtd\">\n<xmldict")))
        << text.toStdString();
}

TEST(XmlDictionaryWrite, RealNumberPattern) {
    // Reals are written with up to 15 decimals, with trailing zeros trimmed but one digit kept
    // after the point, and a lone leading 0 dropped. So 1/3 becomes .333333333333333, 2/3 rounds
    // its last digit up to 7, 1e-16 rounds to .0, and −1e15 keeps all its integer digits.
    const struct { double value; const char* text; } cases[] = {
        {0.5, ".5"},       {3.0, "3.0"},         {-2.25, "-2.25"},
        {0.0, ".0"},       {-0.1, "-.1"},        {123456.75, "123456.75"}, {0.1, ".1"},
        {1e-16, ".0"},     {1.0 / 3.0, ".333333333333333"},
        {2.0 / 3.0, ".666666666666667"},         {-1e15, "-1000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(xd::FormatReal(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(XmlDictionaryWrite, ColourValueHoldsInvertedAlphaAndDropsLeadingZeros) {
    // The value is the hex of (255 − alpha) in the top byte, followed by red, green and blue, with
    // leading zeros dropped. Opaque colours therefore lose the top byte: black is #0 and pure blue
    // is #FF. Alpha 128 gives 255 − 128 = 127 = 7F, hence #7F112233, and alpha 0 gives FF.
    const struct { QColor colour; const char* text; } cases[] = {
        {QColor(255, 0, 14), "#FF000E"},
        {QColor(0, 0, 0), "#0"},
        {QColor(0, 0, 255), "#FF"},
        {QColor(0x11, 0x22, 0x33, 128), "#7F112233"},
        {QColor(0, 0, 0, 0), "#FF000000"},
    };
    for (const auto& c : cases) {
        Dictionary d;
        d.setValue("c", c.colour);
        EXPECT_TRUE(xd::DictToXmlString(d).contains(QStringLiteral("<color>%1</color>").arg(QLatin1String(c.text))))
            << c.text;
    }
}

TEST(XmlDictionaryWrite, Base64LinesAre45CharactersIndentedLikeTheElement) {
    QByteArray bytes;
    for (int i = 0; i < 100; ++i) bytes.append(char(i * 7));  // 136 Base64 characters
    Dictionary inner;
    inner.setValue("blob", bytes);
    Dictionary d;
    d.setValue("sub", inner.toVariant());
    const QString text = xd::DictToXmlString(d);

    const qsizetype open = text.indexOf(QStringLiteral("\t\t<data>\n"));
    const qsizetype close = text.indexOf(QStringLiteral("\t\t</data>"));
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    // 9 is the length of the opening line "\t\t<data>\n", so inside starts at the first payload
    // line.
    const QString inside = text.mid(open + 9, close - open - 9);
    QStringList lines = inside.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());  // the line end before the closing tag
    // 136 characters at 45 per line give three full lines and one line of 1 character (45 + 45 +
    // 45 + 1).
    ASSERT_EQ(lines.size(), 4);
    QByteArray joined;
    for (int i = 0; i < lines.size(); ++i) {
        // Payload lines carry the same two tabs as the data element inside sub, and no more.
        ASSERT_TRUE(lines[i].startsWith(QStringLiteral("\t\t"))) << i;
        const QString payload = lines[i].mid(2);
        EXPECT_FALSE(payload.startsWith(QLatin1Char('\t')));
        EXPECT_EQ(payload.size(), i < 3 ? 45 : 1) << i;
        joined += payload.toLatin1();
    }
    EXPECT_EQ(QByteArray::fromBase64(joined), bytes);
    EXPECT_EQ(roundTrip(d).value("sub").value<Dictionary>().value("blob").toByteArray(), bytes);
}

TEST(XmlDictionaryWrite, SixtyFourBitAndOtherKindsBecomeNull) {
    // 64-bit integers, float and QSize have no element of their own.
    const QVariant values[] = {QVariant(qint64(1) << 40), QVariant(quint64(5)), QVariant(1.5f),
                               QVariant(QSize(1, 2))};
    for (const QVariant& v : values) {
        Dictionary d;
        d.setValue("k", v);
        // They are written as null, and reading back keeps the key with an invalid value.
        EXPECT_TRUE(xd::DictToXmlString(d).contains(QStringLiteral("<key>k</key>\n\t<null/>"))) << v.typeName();
        const Dictionary back = roundTrip(d);
        EXPECT_TRUE(back.hasKey("k"));
        EXPECT_FALSE(back.value("k").isValid()) << v.typeName();
    }
}

TEST(XmlDictionaryWrite, DictionaryThatHoldsItselfIsEmptyWhereItRecurs) {
    Dictionary d;
    d.setValue("a", 1);
    // The variant shares d, so d now holds itself.
    d.setValue("self", d.toVariant());
    const QString text = xd::DictToXmlString(d);
    // When the writer meets a dictionary it is already inside, it writes an empty dict instead of
    // recursing.
    EXPECT_TRUE(text.contains(QStringLiteral("<key>self</key>\n\t<dict>\n\t</dict>\n</xmldict>"))) << text.toStdString();

    const Dictionary back = roundTrip(d);
    const QVariant self = back.value("self");
    ASSERT_TRUE(xd::IsDictionary(self));
    EXPECT_TRUE(self.value<Dictionary>().isEmpty());
    d.remove("self");  // break the cycle
}

TEST(XmlDictionaryWrite, SameDictionaryUnderTwoKeysIsWrittenInFullAtBoth) {
    Dictionary shared;
    shared.setValue("x", 7);
    Dictionary d;
    // Both keys hold the same shared dictionary, but this is not a cycle, so each one is written
    // out in full.
    d.setValue("first", shared.toVariant());
    d.setValue("second", shared.toVariant());
    const Dictionary back = roundTrip(d);
    EXPECT_EQ(back.value("first").value<Dictionary>().value("x"), QVariant(7));
    EXPECT_EQ(back.value("second").value<Dictionary>().value("x"), QVariant(7));
}

TEST(XmlDictionaryWrite, WriteDictFileWritesTheTextAndReportsFailure) {
    QTemporaryDir dir;
    Dictionary d;
    d.setValue("k", QStringLiteral("ü"));
    const QString path = dir.filePath("out.pref");
    // The permission argument is applied to the created file, giving mode 0600 here.
    ASSERT_TRUE(xd::WriteDictFile(d, path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), xd::DictToXmlString(d).toUtf8());
    EXPECT_EQ(fileMode(path), 0600u);

    // A path under a directory that does not exist makes writing fail and reading return false.
    EXPECT_FALSE(xd::WriteDictFile(d, dir.filePath("missing/out.pref")));
    Dictionary back;
    EXPECT_FALSE(xd::XmlFileToDict(back, dir.filePath("missing/out.pref")));
    EXPECT_TRUE(xd::XmlFileToDict(back, path));
    EXPECT_EQ(back.value("k"), QVariant(QStringLiteral("ü")));
}

// --- round trips ----------------------------------------------------------------

TEST(XmlDictionaryRoundTrip, EveryValueKindComesBack) {
    QByteArray binary;
    for (int i = 0; i < 256; ++i) binary.append(char(i));
    Dictionary nested;
    nested.setValue("deep", QVariantList{QVariantList{1, 2}, Dictionary().toVariant()});

    // Covers both integer limits, texts with markup characters, with line ends and with only
    // spaces, an empty binary and a 256-byte one holding every byte value, colours with and
    // without alpha, a file reference with spaces and accents, and null.
    const std::pair<const char*, QVariant> cases[] = {
        {"int", 123},
        {"intMin", INT_MIN},
        {"intMax", INT_MAX},
        {"real", 3.0},
        {"realNeg", -2.25},
        {"realSmall", 0.000123},
        {"text", QStringLiteral("a&b<c>\"d' €")},
        {"textLines", QStringLiteral("riga 1\r\nriga 2\n\tfine")},
        {"textBlank", QStringLiteral("   ")},
        {"textEmpty", QString()},
        {"date", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))},
        {"bytes", binary},
        {"bytesEmpty", QByteArray()},
        {"true", true},
        {"false", false},
        {"colour", QColor(255, 0, 14)},
        {"colourAlpha", QColor(1, 2, 3, 40)},
        {"file", QVariant::fromValue(FileRef{QStringLiteral("/tmp/Cartella con spazi/è.txt")})},
        {"null", QVariant()},
    };
    Dictionary d;
    for (const auto& [k, v] : cases) d.setValue(k, v);
    d.setValue("nested", nested.toVariant());

    const Dictionary back = roundTrip(d);
    // Keys must come back in the same order.
    ASSERT_EQ(back.keys(), d.keys());
    for (const auto& [k, v] : cases) {
        const QVariant got = back.value(k);
        EXPECT_EQ(got.metaType(), v.metaType()) << k;
        // FileRef and QColor are compared through path and rgba rather than through QVariant
        // equality.
        if (v.metaType() == QMetaType::fromType<FileRef>())
            EXPECT_EQ(got.value<FileRef>().path, v.value<FileRef>().path) << k;
        else if (v.typeId() == QMetaType::QColor)
            EXPECT_EQ(got.value<QColor>().rgba(), v.value<QColor>().rgba()) << k;
        else if (v.typeId() == QMetaType::QString)
            EXPECT_EQ(got.toString(), v.toString()) << k;  // a null text reads back empty
        else
            EXPECT_EQ(got, v) << k;
    }
    const QVariantList deep = back.value("nested").value<Dictionary>().value("deep").toList();
    ASSERT_EQ(deep.size(), 2);
    EXPECT_EQ(deep[0].toList(), (QVariantList{1, 2}));
    EXPECT_TRUE(xd::IsDictionary(deep[1]));
}

TEST(XmlDictionaryRoundTrip, CharactersXmlCannotHoldAreLeftOutSoTheFileStaysReadable) {
    Dictionary d;
    // The key carries control character 1, and the value carries characters 2 and 1F plus U+FFFF,
    // none of which XML allows. They are left out of the text, so the key reads back as "key", the
    // tab survives, and the following entry is still read.
    d.setValue(QStringLiteral("k\x01" "ey"), QStringLiteral("C:\x02\\Doc\x1Fumenti\uFFFF\tok"));
    d.setValue("after", 1);
    const Dictionary back = roundTrip(d);
    EXPECT_EQ(back.keys(), (QStringList{"key", "after"}));
    EXPECT_EQ(back.value("key").toString(), QStringLiteral("C:\\Documenti\tok"));
}

TEST(XmlDictionaryRoundTrip, RealKeepsFifteenDecimals) {
    Dictionary d;
    d.setValue("third", 1.0 / 3.0);
    // Fifteen written decimals keep 1/3 within 1e-15 of the original.
    EXPECT_NEAR(roundTrip(d).value("third").toDouble(), 1.0 / 3.0, 1e-15);
}

TEST(XmlDictionaryRoundTrip, CollectionKeepsOrderAndIgnoresKeys) {
    Dictionary d;
    d.setValue("list", QVariantList{3, QStringLiteral("b"), 1, QStringLiteral("a")});
    EXPECT_EQ(roundTrip(d).value("list").toList(), (QVariantList{3, QStringLiteral("b"), 1, QStringLiteral("a")}));

    Dictionary read;
    // Inside an array, a key element is skipped and the values keep their order.
    ASSERT_TRUE(xd::XmlStringToDict(read, xmldict(QStringLiteral(
        "<key>l</key><array><key>x</key><integer>1</integer><integer>2</integer></array>"))));
    EXPECT_EQ(read.value("l").toList(), (QVariantList{1, 2}));
}

// --- reading --------------------------------------------------------------------

TEST(XmlDictionaryRead, VersionCheck) {
    // Per these cases, a missing version, a non-numeric one, 1.0, 1.1, 1.10 and 1.1x are read,
    // while 1.2 and 2.0 are refused; a refused document stores nothing.
    const struct { const char* version; bool accepted; } cases[] = {
        {" version=\"1.1\"", true}, {" version=\"1.10\"", true}, {" version=\"1.0\"", true},
        {"", true},                 {" version=\"abc\"", true},  {" version=\"1.2\"", false},
        {" version=\"2.0\"", false}, {" version=\"1.1x\"", true},
    };
    for (const auto& c : cases) {
        Dictionary d;
        EXPECT_EQ(xd::XmlStringToDict(d, xmldict(QStringLiteral("<key>k</key><integer>1</integer>"),
                                                 QString::fromLatin1(c.version))),
                  c.accepted)
            << c.version;
        EXPECT_EQ(d.count(), c.accepted ? 1 : 0) << c.version;
    }
}

TEST(XmlDictionaryRead, PropertyList) {
    // A plist root is read only when its version is 1.0 or absent and its content is a dict; a
    // top-level array or an empty body is refused.
    const struct { const char* text; bool accepted; } cases[] = {
        {"<plist version=\"1.0\"><dict><key>k</key><integer>1</integer></dict></plist>", true},
        {"<plist><dict><key>k</key><integer>1</integer></dict></plist>", true},
        {"<plist version=\"1.1\"><dict><key>k</key><integer>1</integer></dict></plist>", false},
        {"<plist version=\"1.0\"><array><integer>1</integer></array></plist>", false},
        {"<plist version=\"1.0\">  </plist>", false},
    };
    for (const auto& c : cases) {
        Dictionary d;
        EXPECT_EQ(xd::XmlStringToDict(d, QString::fromLatin1(c.text)), c.accepted) << c.text;
        EXPECT_EQ(d.value("k"), c.accepted ? QVariant(1) : QVariant()) << c.text;
    }

    // A full property-list file, with declaration and doctype, is read the same way as xmldict
    // text, including a nested array holding a boolean and a real.
    const QString plist = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://www.example.com/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>PfValuta</key>\n\t<string>€</string>\n"
        "\t<key>flags</key>\n\t<array>\n\t\t<true/>\n\t\t<real>2.5</real>\n\t</array>\n</dict>\n</plist>\n");
    Dictionary d;
    ASSERT_TRUE(xd::XmlStringToDict(d, plist));
    EXPECT_EQ(d.value("PfValuta"), QVariant(QStringLiteral("€")));
    EXPECT_EQ(d.value("flags").toList(), (QVariantList{true, 2.5}));
}

TEST(XmlDictionaryRead, NotWellFormedReadsNothing) {
    // Empty input, plain text, an unclosed root and content after the root all fail. The target
    // keeps its earlier entry, so a failed read changes nothing.
    const char* texts[] = {"", "not xml at all", "<xmldict><key>k</key><integer>1</integer>",
                           "<xmldict><key>k</key><integer>1</integer></xmldict><extra/>"};
    for (const char* t : texts) {
        Dictionary d;
        d.setValue("before", 1);
        EXPECT_FALSE(xd::XmlStringToDict(d, QString::fromLatin1(t))) << t;
        EXPECT_EQ(d.keys(), QStringList{"before"}) << t;
    }
}

TEST(XmlDictionaryRead, KeysAndValuesPairing) {
    const struct { const char* body; QStringList keys; } cases[] = {
        // two keys in a row: nothing stored for any of the three elements
        {"<key>a</key><key>b</key><string>x</string>", {}},
        {"<key>a</key><key>b</key><string>x</string><key>c</key><integer>1</integer>", {"c"}},
        // a value without a key is dropped by a dictionary
        {"<string>x</string><key>c</key><integer>1</integer>", {"c"}},
        // an unknown element drops the pending key
        {"<key>a</key><unknown>1</unknown><string>x</string>", {}},
        // comments and whitespace between key and value are skipped
        {"<key>a</key> <!-- c --> <string>x</string>", {"a"}},
        // an empty key is no key
        {"<key></key><string>x</string>", {}},
        {"<key>a</key><null/>", {"a"}},
    };
    for (const auto& c : cases) {
        Dictionary d;
        ASSERT_TRUE(xd::XmlStringToDict(d, xmldict(QString::fromLatin1(c.body)))) << c.body;
        EXPECT_EQ(d.keys(), c.keys) << c.body;
    }
}

TEST(XmlDictionaryRead, TargetIsNotEmptiedAndNestedDictionariesMerge) {
    Dictionary inner;
    inner.setValue("keep", 1);
    inner.setValue("replace", 2);
    Dictionary d;
    d.setValue("other", QStringLiteral("stays"));
    d.setValue("sub", inner.toVariant());
    // Reading merges rather than replaces. Unrelated top-level keys stay, and a dict element
    // merges into the existing nested dictionary, replacing matching keys in place and appending
    // new ones.
    ASSERT_TRUE(xd::XmlStringToDict(d, xmldict(QStringLiteral(
        "<key>sub</key><dict><key>replace</key><integer>3</integer><key>new</key><integer>4</integer></dict>"))));
    EXPECT_EQ(d.value("other"), QVariant(QStringLiteral("stays")));
    const Dictionary sub = d.value("sub").value<Dictionary>();
    EXPECT_EQ(sub.keys(), (QStringList{"keep", "replace", "new"}));
    EXPECT_EQ(sub.value("replace"), QVariant(3));
}

TEST(XmlDictionaryRead, ValueConversions) {
    Dictionary d;
    // Integer text is parsed leniently: 12.9 becomes 12, a leading space is allowed, and junk
    // gives 0. A colour without the alpha byte is opaque, and hex digits may be lower case. An
    // unreadable date keeps the key with an invalid value, whitespace inside data is ignored, and
    // a CDATA section within a string is kept together with its markers.
    ASSERT_TRUE(xd::XmlStringToDict(d, xmldict(QStringLiteral(
        "<key>frac</key><integer>12.9</integer>"
        "<key>neg</key><integer> -7</integer>"
        "<key>junk</key><integer>abc</integer>"
        "<key>red</key><color>#FF000E</color>"
        "<key>black</key><color>#0</color>"
        "<key>lower</key><color>#ff</color>"
        "<key>badDate</key><date>ieri</date>"
        "<key>data</key><data>\n\t\tYW\n\t\tJj\n\t</data>"
        "<key>cdata</key><string>a<![CDATA[<b>]]>c</string>"))));
    EXPECT_EQ(d.value("frac"), QVariant(12));
    EXPECT_EQ(d.value("neg"), QVariant(-7));
    EXPECT_EQ(d.value("junk"), QVariant(0));
    const QColor red = d.value("red").value<QColor>();
    EXPECT_EQ(red, QColor(255, 0, 14, 255));
    EXPECT_EQ(d.value("black").value<QColor>(), QColor(0, 0, 0, 255));
    EXPECT_EQ(d.value("lower").value<QColor>(), QColor(0, 0, 255, 255));
    EXPECT_TRUE(d.hasKey("badDate"));
    EXPECT_FALSE(d.value("badDate").isValid());
    EXPECT_EQ(d.value("data").toByteArray(), QByteArray("abc"));
    EXPECT_EQ(d.value("cdata").toString(), QStringLiteral("a<![CDATA[<b>]]>c"));
}

TEST(XmlDictionaryRead, NodeTextJoinsTextAndMarkup) {
    QDomDocument doc;
    // NodeText returns the element's inner content: text with its entities decoded, and child
    // elements with their attributes, plus comments, written back as markup.
    ASSERT_TRUE(xd::ParseXml(QStringLiteral("<r> a &amp; <b x=\"1\">q</b><!--c--> z </r>"), doc));
    EXPECT_EQ(xd::NodeText(doc.documentElement()), QStringLiteral(" a & <b x=\"1\">q</b><!--c--> z "));
}

// --- containers -------------------------------------------------------------------

TEST(XmlDictionaryContainers, AccessorsOnDictionariesCollectionsAndOthers) {
    Dictionary d;
    d.setValue("a", 1);
    d.setValue("b", 2);
    d.setValue("a", 3);  // replacing keeps the place
    const QVariant dv = d.toVariant();
    // For a dictionary variant the helpers read by position: index 0 is the first key and its
    // value. DictLookup returns an invalid variant for a missing key.
    EXPECT_EQ(xd::ContainerCount(dv), 2);
    EXPECT_EQ(xd::ContainerKey(dv, 0), QVariant(QStringLiteral("a")));
    EXPECT_EQ(xd::ContainerValue(dv, 0), QVariant(3));
    EXPECT_EQ(xd::DictLookup(dv, "b"), QVariant(2));
    EXPECT_FALSE(xd::DictLookup(dv, "zz").isValid());

    QVariant list = QVariantList{QStringLiteral("x")};
    EXPECT_EQ(xd::ContainerCount(list), 1);
    // Lists have no keys, so ContainerKey is invalid, and SetContainerValue appends while ignoring
    // the key.
    EXPECT_FALSE(xd::ContainerKey(list, 0).isValid());
    EXPECT_EQ(xd::ContainerValue(list, 0), QVariant(QStringLiteral("x")));
    xd::SetContainerValue(QStringLiteral("ignored"), 5, list);
    EXPECT_EQ(list.toList(), (QVariantList{QStringLiteral("x"), 5}));

    QVariant dvar = d.toVariant();
    xd::SetContainerValue(QStringLiteral("c"), 9, dvar);
    // A null key adds nothing to a dictionary, which is why only c is added.
    xd::SetContainerValue(QVariant(), 10, dvar);
    EXPECT_EQ(d.keys(), (QStringList{"a", "b", "c"}));  // the variant shares the dictionary

    // A plain value counts as an empty container and is left untouched by SetContainerValue.
    QVariant other = 7;
    EXPECT_EQ(xd::ContainerCount(other), 0);
    xd::SetContainerValue(QStringLiteral("k"), 1, other);
    EXPECT_EQ(other, QVariant(7));

    // Removing a key closes the gap, and the remaining keys keep their order.
    d.remove("a");
    EXPECT_EQ(d.keys(), (QStringList{"b", "c"}));
    EXPECT_EQ(d.value("c"), QVariant(9));
}
