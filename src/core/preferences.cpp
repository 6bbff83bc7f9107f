#include "core/preferences.h"

#include "framework/uiservice.h"

#include <QHash>
#include <QStandardPaths>

namespace core {

namespace {
struct State {
    bool ready = false;
    QHash<QString, QVariant> values;
    QString folder;
};
State& st() { static State s; return s; }
} // namespace

void InitPrefFile(const QString& name) {
    if (name.isEmpty()) return;
    st().values.clear();
    st().ready = true;
}

QString GetPrefString(const QString& key, const QString& def) {
    if (PrefsNotReady()) return def;
    auto it = st().values.constFind(key);
    if (it == st().values.cend()) return def;
    if (!CheckPrefType(key, def)) return def;
    return it->toString();
}

int GetPrefInteger(const QString& key, int def) {
    if (PrefsNotReady()) return def;
    auto it = st().values.constFind(key);
    if (it == st().values.cend()) return def;
    if (!CheckPrefType(key, def)) return def;
    return it->toInt();
}

void SetPrefString(const QString& key, const QString& value) {
    if (PrefsNotReady() || !CheckPrefType(key, value)) return;
    st().values.insert(key, value);
}

void SetPrefInteger(const QString& key, int value) {
    if (PrefsNotReady() || !CheckPrefType(key, value)) return;
    st().values.insert(key, value);
}

void SavePrefFile() { PrefsNotReady(); }

bool PrefsNotReady() {
    if (st().ready) return false;
    ShowPrefsNotInitialised();
    return true;
}

void ShowPrefsNotInitialised() {
    fw::ui().message(QStringLiteral("Error Creating Preferences File!!!\n\n"
                                    "You must call InitPrefFile() to initialize the preferences first!"));
}

bool CheckPrefType(const QString& key, const QVariant& value) {
    auto it = st().values.constFind(key);
    if (it == st().values.cend() || it->typeId() == value.typeId()) return true;
    fw::ui().message(QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: ") + key);
    return false;
}

const QStringList& secretPrefKeys() {
    static const QStringList keys{QStringLiteral("PasswordTurismo5"), QStringLiteral("XML_SECRET_KEY")};
    return keys;
}

bool isSecretPrefKey(const QString& key) { return secretPrefKeys().contains(key); }

QString GetPrefSecret(const QString&) { return QString(); }

bool SetPrefSecret(const QString&, const QString&, QString* italianError) {
    if (italianError)
        *italianError = QStringLiteral("Nessun portachiavi disponibile: la password non è stata salvata.");
    return false;
}

void setPreferencesFolder(const QString& folder) { st().folder = folder; }

QString preferencesFolder() {
    return st().folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                 : st().folder;
}

} // namespace core
