/*
 * Keeps the program's preferences in one in-memory dictionary, loaded from an XML file and written
 * back by SavePrefFile with owner-only permissions. InitPrefFile must run first; until it does,
 * every getter returns its default and every setter does nothing, and both show a message. Secret
 * keys never stay in the dictionary: they are read from and written to the credential store, and
 * any clear copies found in the file are moved there. Setters change only memory until the next
 * save. Tests can redirect the folder with setPreferencesFolder and start over with
 * resetPreferencesStore.
 */
#include "core/preferences.h"

#include "core/credentials.h"
#include "core/xmldictionary.h"
#include "framework/uiservice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace core {

namespace {

namespace xd = XMLDictionary;

// The file is readable and writable by its owner only.
constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The store is ready only when both dict and file are set; tests may set folder, which
// preferencesFolder then returns.
struct State {
    std::optional<Dictionary> dict;  // the preferences dictionary
    QString file;                    // the preferences file
    QString folder;                  // set by tests; empty for the default
};

State& st() {
    static State s;
    return s;
}

bool ready() { return st().dict.has_value() && !st().file.isEmpty(); }

void showTypeMessage(const QString& key) {
    fw::ui().message(QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: ") + key);
}

// Moves the secrets that an older version left in the clear file to the
// keyring. A value leaves the file only once the keyring has accepted it;
// the file is then rewritten at once without it.
void moveSecretsOutOfFile() {
    Dictionary& dict = *st().dict;
    bool changed = false;
    for (const QString& key : secretPrefKeys()) {
        if (!dict.hasKey(key)) continue;
        const QVariant v = dict.value(key);
        if (v.typeId() != QMetaType::QString) continue;  // not a secret text: left alone
        const QString secret = v.toString();
        // An empty secret text is dropped from the file without touching the keyring; a value the
        // keyring refuses stays in the file and is tried again at the next load.
        if (!secret.isEmpty() && credentialStore().write(key, secret) != CredentialStore::Status::Ok) continue;
        dict.remove(key);
        changed = true;
    }
    if (changed) {
        QDir().mkpath(QFileInfo(st().file).absolutePath());
        xd::WriteDictFile(dict, st().file, kFilePermissions);
    }
}

} // namespace

// The dictionary and the file name are set before the file is looked for, so a missing or
// unreadable file still leaves the store ready, holding no values. An empty name or folder changes
// nothing.
void InitPrefFile(const QString& name) {
    if (name.isEmpty()) return;
    const QString folder = preferencesFolder();
    if (folder.isEmpty()) {
        fw::ui().message(QStringLiteral("Error Creating Preferences File!!!\n\nThe FolderItem was NIL! <InitPrefFile>"));
        return;
    }
    st().dict = Dictionary();
    st().file = QDir(folder).filePath(name);

    if (!QFileInfo::exists(st().file)) return;
    Dictionary loaded;
    if (!xd::XmlFileToDict(loaded, st().file)) {
        fw::ui().message(QStringLiteral("Error Parsing the Preference File!!\n\n"
                                        "The FolderItem used may not be the correct type of file!"));
        return;
    }
    st().dict = loaded;
    moveSecretsOutOfFile();
}

// A secret key is answered from the keyring or its leftover clear copy, without the type check; an
// empty secret gives def.
QString GetPrefString(const QString& key, const QString& def) {
    if (PrefsNotReady()) return def;
    if (isSecretPrefKey(key)) {
        const QString secret = GetPrefSecret(key);
        return secret.isEmpty() ? def : secret;
    }
    if (!st().dict->hasKey(key)) return def;
    if (!CheckPrefType(key, def)) return def;
    return st().dict->value(key).toString();
}

// A secret key skips the presence test, then fails CheckPrefType because an integer is not a text;
// that shows the type message and gives def.
int GetPrefInteger(const QString& key, int def) {
    if (PrefsNotReady()) return def;
    if (!isSecretPrefKey(key) && !st().dict->hasKey(key)) return def;
    if (!CheckPrefType(key, def)) return def;
    return st().dict->value(key).toInt();
}

// A secret is written to the keyring at once and is shown an error on failure; other values wait
// for SavePrefFile.
void SetPrefString(const QString& key, const QString& value) {
    if (PrefsNotReady()) return;
    if (isSecretPrefKey(key)) {
        QString error;
        if (!SetPrefSecret(key, value, &error)) fw::ui().message(error);
        return;
    }
    if (!CheckPrefType(key, value)) return;
    st().dict->setValue(key, value);
}

void SetPrefInteger(const QString& key, int value) {
    if (PrefsNotReady()) return;
    if (!CheckPrefType(key, value)) return;
    st().dict->setValue(key, value);
}

void SavePrefFile() {
    if (PrefsNotReady()) return;
    QDir().mkpath(QFileInfo(st().file).absolutePath());
    if (!xd::WriteDictFile(*st().dict, st().file, kFilePermissions))
        fw::ui().message(QStringLiteral("Error Creating Preferences File!!!\n\n"
                                        "You must call InitPrefFile to initialize the preferences first!"));
}

bool PrefsNotReady() {
    if (ready()) return false;
    ShowPrefsNotInitialised();
    return true;
}

void ShowPrefsNotInitialised() {
    fw::ui().message(QStringLiteral("Error Creating Preferences File!!!\n\n"
                                    "You must call InitPrefFile() to initialize the preferences first!"));
}

// A key not yet in the dictionary accepts any type; an existing key needs the same type. Example:
// a key stored as an integer refuses a text and shows the message.
bool CheckPrefType(const QString& key, const QVariant& value) {
    // The secrets are texts, whatever the file may hold.
    if (isSecretPrefKey(key)) {
        if (value.typeId() == QMetaType::QString) return true;
        showTypeMessage(key);
        return false;
    }
    if (!st().dict || !st().dict->hasKey(key)) return true;
    if (st().dict->value(key).metaType() == value.metaType()) return true;
    showTypeMessage(key);
    return false;
}

const QStringList& secretPrefKeys() {
    static const QStringList keys{QStringLiteral("PasswordTurismo5"), QStringLiteral("XML_SECRET_KEY")};
    return keys;
}

bool isSecretPrefKey(const QString& key) { return secretPrefKeys().contains(key); }

// This reads the keyring without the ready check, so a secret can be read before InitPrefFile.
QString GetPrefSecret(const QString& key) {
    QString secret;
    if (credentialStore().read(key, &secret) == CredentialStore::Status::Ok) return secret;
    // A value of an older clear file that the keyring could not take yet.
    if (st().dict) {
        const QVariant v = st().dict->value(key);
        if (v.typeId() == QMetaType::QString) return v.toString();
    }
    return QString();
}

// An empty value removes the key from the keyring instead of storing an empty secret.
bool SetPrefSecret(const QString& key, const QString& value, QString* italianError) {
    QString detail;
    const CredentialStore::Status status =
        value.isEmpty() ? credentialStore().remove(key, &detail) : credentialStore().write(key, value, &detail);
    if (status != CredentialStore::Status::Ok) {
        if (italianError) *italianError = credentialFailureMessage(status, detail);
        return false;
    }
    // A clear copy left by an older version goes with the next save.
    if (st().dict) st().dict->remove(key);
    return true;
}

void setPreferencesFolder(const QString& folder) { st().folder = folder; }

// The test folder is kept; only the loaded state is cleared, so the next call must run
// InitPrefFile again.
void resetPreferencesStore() {
    st().dict.reset();
    st().file.clear();
}

QString preferencesFolder() {
    return st().folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                 : st().folder;
}

} // namespace core
