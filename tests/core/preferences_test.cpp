/*
 * Tests the preferences store from the outside: each test writes or removes a preference file in a
 * temporary folder, calls the init, get, set and save functions in the order the store expects,
 * and checks the returned values, the messages the recording UI received, the file's keys and
 * permission bits, and the in-memory keyring entries. Init loads the file into memory, gets and
 * sets work on that copy, and only a save writes it back. Keys holding secrets are routed to the
 * credential store instead of the file.
 */
#include "core/preferences.h"

#include "core/credentials.h"
#include "core/xmldictionary.h"
#include "framework/uiservice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using core::Dictionary;
namespace xd = core::XMLDictionary;

namespace {

const QString kPrefName = QStringLiteral("ostrivo.pref");
// The tests compare message texts exactly, so this and kSaveFailed, which differ only by the "()"
// after the init name, must not be swapped.
const QString kNotReady = QStringLiteral(
    "Error Creating Preferences File!!!\n\nYou must call InitPrefFile() to initialize the preferences first!");
const QString kParse = QStringLiteral(
    "Error Parsing the Preference File!!\n\nThe FolderItem used may not be the correct type of file!");
const QString kSaveFailed = QStringLiteral(
    "Error Creating Preferences File!!!\n\nYou must call InitPrefFile to initialize the preferences first!");
const QString kNoKeyring = QStringLiteral("Nessun portachiavi disponibile: la password non è stata salvata.");

// Builds the text shown when a get or set names a key whose stored value is of another kind, with
// the key appended at the end.
QString typeMessage(const QString& key) {
    return QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: ") + key;
}

// Every test works in its own temporary folder, with a recording UI and the
// in-memory credential store: never the user's folder or keyring.
class PreferencesTest : public ::testing::Test {
protected:
    // Resetting the store before pointing it at the folder leaves every test starting with a
    // not-ready store, which the not-ready test relies on.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        core::resetPreferencesStore();
        core::setPreferencesFolder(dir.path());
    }
    void TearDown() override {
        core::resetPreferencesStore();
        // Clearing the folder keeps later code from pointing at the temporary folder, which goes
        // away with the fixture.
        core::setPreferencesFolder(QString());
    }

    QString prefPath() const { return dir.filePath(kPrefName); }

    // Returns an empty array when the file is missing, so tests can compare raw contents before
    // and after a load.
    QByteArray fileBytes() const {
        QFile f(prefPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeFile(const QByteArray& bytes) {
        QFile f(prefPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    void writeDict(const Dictionary& d) { writeFile(xd::DictToXmlString(d).toUtf8()); }

    // A read failure is recorded with EXPECT rather than ASSERT, so the calling test goes on with
    // whatever d holds.
    Dictionary readFile() const {
        Dictionary d;
        EXPECT_TRUE(xd::XmlFileToDict(d, prefPath()));
        return d;
    }

    // Masks with 07777 to keep the permission, setuid, setgid and sticky bits; a failed stat gives
    // 0, which never equals the 0600 the tests expect.
    unsigned fileMode() const {
        struct stat st {};
        return ::stat(QFile::encodeName(prefPath()).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    }

    QTemporaryDir dir;
    fw::ScopedRecordingUi ui;
    core::ScopedMemoryCredentials creds;
};

} // namespace

// --- loading, defaults, saving ---------------------------------------------------

TEST_F(PreferencesTest, WithoutFileDefaultsComeBackAndFirstSaveWritesOnlyWhatWasSet) {
    // No file exists yet, so init yields a ready, empty store and every get returns its default
    // without a message.
    core::InitPrefFile(kPrefName);
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("€"));
    EXPECT_EQ(core::GetPrefInteger("PfPrintRes", 300), 300);
    EXPECT_EQ(core::GetPrefString("PathDocs", ""), QString());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_FALSE(QFile::exists(prefPath()));  // nothing written before a save

    core::SetPrefInteger("SIZE_COL", 42);
    core::SetPrefString("PathDocs", "/srv/documenti");
    core::SavePrefFile();

    const Dictionary saved = readFile();
    // Only keys passed to a setter are stored, in the order they were set; reading a default adds
    // nothing.
    EXPECT_EQ(saved.keys(), (QStringList{"SIZE_COL", "PathDocs"}));  // defaults read above are not stored
    EXPECT_EQ(saved.value("SIZE_COL"), QVariant(42));
    EXPECT_EQ(saved.value("PathDocs"), QVariant(QStringLiteral("/srv/documenti")));
    // 0600 is read and write for the owner only.
    EXPECT_EQ(fileMode(), 0600u);
    EXPECT_TRUE(ui->messages.empty());

    // A second init reloads from disk, proving the save round-trips.
    core::InitPrefFile(kPrefName);
    EXPECT_EQ(core::GetPrefInteger("SIZE_COL", 30), 42);
    EXPECT_EQ(core::GetPrefString("PathDocs", ""), QStringLiteral("/srv/documenti"));
}

TEST_F(PreferencesTest, UnsavedValuesAreVisibleUntilTheNextInit) {
    core::InitPrefFile(kPrefName);
    core::SetPrefString("PfValuta", "$");
    core::SavePrefFile();

    // Reloading discards anything set since the last save: "£" and MarginTopPrint 5 are never
    // saved, so after this init the file's "$" and the default 10 come back.
    core::InitPrefFile(kPrefName);
    core::SetPrefString("PfValuta", "£");
    core::SetPrefInteger("MarginTopPrint", 5);
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("£"));
    EXPECT_EQ(core::GetPrefInteger("MarginTopPrint", 10), 5);

    core::InitPrefFile(kPrefName);
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("$"));
    EXPECT_EQ(core::GetPrefInteger("MarginTopPrint", 10), 10);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(PreferencesTest, SaveRewritesAnOlderFileAsOwnerOnlyAndKeepsUnknownKeys) {
    Dictionary old;
    old.setValue("UnknownKey", QStringLiteral("kept"));
    old.setValue("Nested", QVariantList{1, 2});
    writeDict(old);
    // Starts from mode 0644 so the test shows that a save narrows an existing file to 0600.
    ASSERT_TRUE(QFile::setPermissions(prefPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));

    core::InitPrefFile(kPrefName);
    core::SetPrefInteger("SIZE_COL", 25);
    core::SavePrefFile();

    const Dictionary saved = readFile();
    // Keys already in the file keep their order and nested values; a newly set key is appended
    // after them.
    EXPECT_EQ(saved.keys(), (QStringList{"UnknownKey", "Nested", "SIZE_COL"}));
    EXPECT_EQ(saved.value("Nested").toList(), (QVariantList{1, 2}));
    EXPECT_EQ(fileMode(), 0600u);
}

TEST_F(PreferencesTest, PropertyListFileIsRead) {
    // A property-list file with a plist root is accepted as well as the format DictToXmlString
    // writes.
    writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "\t<key>PfValuta</key>\n\t<string>CHF</string>\n\t<key>PfPrintRes</key>\n\t<integer>600</integer>\n"
              "</dict>\n</plist>\n");
    core::InitPrefFile(kPrefName);
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("CHF"));
    EXPECT_EQ(core::GetPrefInteger("PfPrintRes", 300), 600);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(PreferencesTest, EmptyNameDoesNothing) {
    // An empty name leaves the store not ready, so the get below shows the not-ready message once
    // and returns its default.
    core::InitPrefFile(QString());
    EXPECT_EQ(core::GetPrefInteger("SIZE_COL", 30), 30);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, kNotReady);
}

// --- the kind of a key -------------------------------------------------------------

TEST_F(PreferencesTest, KeyThatChangesKindIsRefused) {
    core::InitPrefFile(kPrefName);
    core::SetPrefString("PathDocs", "/a");
    core::SetPrefInteger("SIZE_COL", 30);

    // Setting an integer on a string key is refused with the type message and the stored "/a" is
    // kept.
    core::SetPrefInteger("PathDocs", 5);
    EXPECT_EQ(ui->lastMessage(), typeMessage("PathDocs"));
    EXPECT_EQ(core::GetPrefString("PathDocs", ""), QStringLiteral("/a"));

    ui->clear();
    EXPECT_EQ(core::GetPrefString("SIZE_COL", "def"), QStringLiteral("def"));
    EXPECT_EQ(ui->lastMessage(), typeMessage("SIZE_COL"));

    ui->clear();
    EXPECT_EQ(core::GetPrefInteger("PathDocs", 7), 7);
    EXPECT_EQ(ui->lastMessage(), typeMessage("PathDocs"));

    ui->clear();
    core::SetPrefString("SIZE_COL", "40");
    EXPECT_EQ(ui->lastMessage(), typeMessage("SIZE_COL"));
    // The refused string set left the integer 30 in place; the count of one confirms only that set
    // produced a message.
    EXPECT_EQ(core::GetPrefInteger("SIZE_COL", 0), 30);
    EXPECT_EQ(ui->messages.size(), 1u);

    EXPECT_FALSE(core::CheckPrefType("SIZE_COL", QStringLiteral("x")));
    EXPECT_TRUE(core::CheckPrefType("SIZE_COL", 1));
    // A key that is absent matches any kind, even a double.
    EXPECT_TRUE(core::CheckPrefType("NotThere", 1.5));
}

TEST_F(PreferencesTest, FileValuesOfOtherKindsCannotBeReadOrReplacedAndAreWrittenBack) {
    // Stores a double, an invalid QVariant and a bool: kinds that neither the string nor the
    // integer functions accept.
    writeFile(xd::DictToXmlString([] {
                  Dictionary d;
                  d.setValue("Ratio", 2.5);
                  d.setValue("Nothing", QVariant());
                  d.setValue("Flag", true);
                  return d;
              }())
                  .toUtf8());
    core::InitPrefFile(kPrefName);
    for (const char* key : {"Ratio", "Nothing", "Flag"}) {
        ui->clear();
        EXPECT_EQ(core::GetPrefString(key, "d"), QStringLiteral("d")) << key;
        EXPECT_EQ(core::GetPrefInteger(key, 9), 9) << key;
        core::SetPrefString(key, "x");
        core::SetPrefInteger(key, 1);
        // Each key gives four type messages, one for each of the two gets and two sets.
        ASSERT_EQ(ui->messages.size(), 4u) << key;
        for (const auto& m : ui->messages) EXPECT_EQ(m.text, typeMessage(key));
    }
    core::SavePrefFile();
    const Dictionary saved = readFile();
    EXPECT_EQ(saved.value("Ratio"), QVariant(2.5));
    EXPECT_TRUE(saved.hasKey("Nothing"));
    // The invalid value is written back as a present key holding nothing, not dropped.
    EXPECT_FALSE(saved.value("Nothing").isValid());
    EXPECT_EQ(saved.value("Flag"), QVariant(true));
}

// --- failures ----------------------------------------------------------------------

TEST_F(PreferencesTest, UnreadableFileShowsParseMessageAndStaysUntouchedUntilASave) {
    const QByteArray garbage("questo non è XML <<<");
    writeFile(garbage);

    core::InitPrefFile(kPrefName);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, kParse);
    // After a parse error the store is still ready but empty, so gets return defaults.
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("€"));  // a ready, empty store
    core::SetPrefString("PfValuta", "$");
    // A set without a save leaves the unreadable file as it was.
    EXPECT_EQ(fileBytes(), garbage);

    core::InitPrefFile(kPrefName);  // the message comes at every load, the value set is gone
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->lastMessage(), kParse);
    EXPECT_EQ(fileBytes(), garbage);

    core::SetPrefInteger("SIZE_COL", 33);
    core::SavePrefFile();
    // The save replaces the garbage with just what was set after the last load.
    EXPECT_EQ(readFile().keys(), QStringList{"SIZE_COL"});
    ui->clear();
    core::InitPrefFile(kPrefName);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(core::GetPrefInteger("SIZE_COL", 30), 33);
}

TEST_F(PreferencesTest, RefusedVersionIsAParseError) {
    // Well-formed XML whose version attribute the reader refuses is handled like garbage: parse
    // message and no values.
    writeFile("<?xml version=\"1.0\"?><xmldict version=\"2.0\"><key>SIZE_COL</key><integer>5</integer></xmldict>");
    core::InitPrefFile(kPrefName);
    EXPECT_EQ(ui->lastMessage(), kParse);
    EXPECT_EQ(core::GetPrefInteger("SIZE_COL", 30), 30);
}

TEST_F(PreferencesTest, BeforeInitEveryCallShowsTheNotReadyMessage) {
    EXPECT_TRUE(core::PrefsNotReady());
    // Clearing drops anything the readiness check itself recorded, so the count below covers just
    // the five calls.
    ui->clear();
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("€"));
    EXPECT_EQ(core::GetPrefInteger("PfPrintRes", 300), 300);
    core::SetPrefString("PfValuta", "$");
    core::SetPrefInteger("SIZE_COL", 1);
    core::SavePrefFile();
    ASSERT_EQ(ui->messages.size(), 5u);
    for (const auto& m : ui->messages) EXPECT_EQ(m.text, kNotReady);
    // A save on a store that is not ready writes nothing.
    EXPECT_FALSE(QFile::exists(prefPath()));

    core::InitPrefFile(kPrefName);
    EXPECT_FALSE(core::PrefsNotReady());
    EXPECT_EQ(core::GetPrefString("PfValuta", "€"), QStringLiteral("€"));
}

TEST_F(PreferencesTest, SaveThatCannotCreateTheFileKeepsTheDictionary) {
    // The preferences "folder" is a plain file, so nothing can be created in it.
    const QString blocker = dir.filePath("blocker");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    core::setPreferencesFolder(blocker);
    core::InitPrefFile(kPrefName);
    core::SetPrefInteger("SIZE_COL", 50);
    core::SavePrefFile();
    // The failed save reports through the UI but keeps the in-memory value, so a later save can
    // still succeed.
    EXPECT_EQ(ui->lastMessage(), kSaveFailed);
    EXPECT_EQ(core::GetPrefInteger("SIZE_COL", 30), 50);
}

// --- secrets ---------------------------------------------------------------------

TEST_F(PreferencesTest, SecretsOfAnOlderFileMoveToTheKeyring) {
    Dictionary old;
    old.setValue("PfValuta", QStringLiteral("€"));
    old.setValue("PasswordTurismo5", QStringLiteral("pw-turismo-segreta"));
    old.setValue("XML_SECRET_KEY", QStringLiteral("chiave-xml-segreta"));
    old.setValue("XML_ID_H", QStringLiteral("123"));
    writeDict(old);

    // The load itself moves PasswordTurismo5 and XML_SECRET_KEY into the keyring without any
    // message; XML_ID_H and PfValuta stay plain preferences.
    core::InitPrefFile(kPrefName);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(creds->entries.value("PasswordTurismo5"), QStringLiteral("pw-turismo-segreta"));
    EXPECT_EQ(creds->entries.value("XML_SECRET_KEY"), QStringLiteral("chiave-xml-segreta"));

    // Init rewrites the file at once, without secrets or their key names, and as owner-only, with
    // no save called.
    const QByteArray onDisk = fileBytes();
    EXPECT_FALSE(onDisk.contains("segreta"));
    EXPECT_FALSE(onDisk.contains("PasswordTurismo5"));
    EXPECT_EQ(readFile().keys(), (QStringList{"PfValuta", "XML_ID_H"}));
    EXPECT_EQ(fileMode(), 0600u);

    // Reads of moved secrets are served from the keyring through the ordinary string getter and
    // through GetPrefSecret.
    EXPECT_EQ(core::GetPrefString("PasswordTurismo5", ""), QStringLiteral("pw-turismo-segreta"));
    EXPECT_EQ(core::GetPrefString("XML_SECRET_KEY", ""), QStringLiteral("chiave-xml-segreta"));
    EXPECT_EQ(core::GetPrefSecret("XML_SECRET_KEY"), QStringLiteral("chiave-xml-segreta"));
}

TEST_F(PreferencesTest, WithoutKeyringAnOldSecretStaysWhereItWas) {
    creds->keyringAvailable = false;
    Dictionary old;
    old.setValue("PasswordTurismo5", QStringLiteral("vecchia"));
    writeDict(old);
    const QByteArray before = fileBytes();

    core::InitPrefFile(kPrefName);
    // With no keyring the file is left byte-for-byte unchanged, so the secret stays readable from
    // it.
    EXPECT_EQ(fileBytes(), before);  // not lost: the keyring did not take it
    EXPECT_EQ(core::GetPrefString("PasswordTurismo5", ""), QStringLiteral("vecchia"));

    creds->keyringAvailable = true;  // a later start with a keyring moves it
    core::InitPrefFile(kPrefName);
    EXPECT_EQ(creds->entries.value("PasswordTurismo5"), QStringLiteral("vecchia"));
    EXPECT_FALSE(fileBytes().contains("vecchia"));
}

TEST_F(PreferencesTest, SecretSettersUseTheKeyringNeverTheFile) {
    core::InitPrefFile(kPrefName);
    // CodiceTurismo5 goes to the file while PasswordTurismo5 goes straight to the keyring, so the
    // saved file holds only the first.
    core::SetPrefString("CodiceTurismo5", "COD1");
    core::SetPrefString("PasswordTurismo5", "pw-nuova");
    QString error;
    EXPECT_TRUE(core::SetPrefSecret("XML_SECRET_KEY", "chiave-nuova", &error));
    EXPECT_TRUE(error.isEmpty());
    core::SavePrefFile();

    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(creds->entries.value("PasswordTurismo5"), QStringLiteral("pw-nuova"));
    EXPECT_EQ(creds->entries.value("XML_SECRET_KEY"), QStringLiteral("chiave-nuova"));
    EXPECT_EQ(readFile().keys(), QStringList{"CodiceTurismo5"});
    EXPECT_FALSE(fileBytes().contains("nuova"));

    core::InitPrefFile(kPrefName);  // secrets do not wait for a save and survive a reload
    EXPECT_EQ(core::GetPrefString("PasswordTurismo5", ""), QStringLiteral("pw-nuova"));

    // Setting an empty string removes the keyring entry, and the getter then falls back to its
    // default.
    core::SetPrefString("PasswordTurismo5", "");  // clearing removes it
    EXPECT_FALSE(creds->entries.contains("PasswordTurismo5"));
    EXPECT_EQ(core::GetPrefString("PasswordTurismo5", "def"), QStringLiteral("def"));

    // Secret keys accept only strings; an integer is refused with the type message and the keyring
    // entry is kept.
    core::SetPrefInteger("XML_SECRET_KEY", 5);  // secrets are texts
    EXPECT_EQ(ui->lastMessage(), typeMessage("XML_SECRET_KEY"));
    EXPECT_EQ(creds->entries.value("XML_SECRET_KEY"), QStringLiteral("chiave-nuova"));
}

TEST_F(PreferencesTest, WithoutKeyringSecretIsRefusedWithItalianMessageAndNothingInTheFile) {
    creds->keyringAvailable = false;
    core::InitPrefFile(kPrefName);

    QString error;
    // SetPrefSecret reports failure through its return value and the error text only, leaving any
    // display to the caller.
    EXPECT_FALSE(core::SetPrefSecret("XML_SECRET_KEY", "chiave-persa", &error));
    EXPECT_EQ(error, kNoKeyring);
    EXPECT_TRUE(ui->messages.empty());  // the window shows it

    core::SetPrefString("PasswordTurismo5", "pw-persa");
    // The ordinary setter shows the no-keyring text through the UI instead, and the secret is not
    // kept in the file or in memory.
    EXPECT_EQ(ui->lastMessage(), kNoKeyring);
    core::SetPrefString("UsernameTurismo5", "utente");
    core::SavePrefFile();

    EXPECT_FALSE(fileBytes().contains("persa"));
    EXPECT_EQ(readFile().keys(), QStringList{"UsernameTurismo5"});
    EXPECT_TRUE(creds->entries.isEmpty());
    // The refused secret is nowhere, so the getter returns its empty default.
    EXPECT_EQ(core::GetPrefString("PasswordTurismo5", ""), QString());
}
