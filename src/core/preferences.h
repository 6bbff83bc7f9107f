#pragma once
// modPreferences: the program's settings that do not live in the database
// (documents folder, print margins and resolution, currency symbol, planning
// row height, addresses and accounts of outside services).
//
// One in-memory dictionary of typed values (text or 32-bit integers) is
// loaded from one file in the user's preferences folder and written back,
// whole, by SavePrefFile in the xmldict format (core/xmldictionary.h).
//
// Calling order: every user calls InitPrefFile("ostrivo.pref") right before
// its getters or setters, every time. That reloads the file and drops values
// set but not saved. Getters take the caller's default, which is returned and
// never stored; setters change only the in-memory dictionary; SavePrefFile
// alone writes the file (readable and writable by its owner only).
//
// Secrets: the keys PasswordTurismo5 and XML_SECRET_KEY never go to the
// file. They live in the desktop keyring (core/credentials.h). GetPrefString
// and SetPrefString on those keys are routed there; windows that want to
// tell the operator why a secret could not be kept call SetPrefSecret.
//
// Only the user-interface thread calls these functions.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace core {

// Loads, or reloads, the store from the file of that name in the preferences
// folder. An empty name does nothing.
void InitPrefFile(const QString& name);

// The stored value, or the default (never stored).
QString GetPrefString(const QString& key, const QString& def);
int GetPrefInteger(const QString& key, int def);

// Store a value in memory; SavePrefFile writes it.
void SetPrefString(const QString& key, const QString& value);
void SetPrefInteger(const QString& key, int value);

// Writes the whole dictionary to the file.
void SavePrefFile();

// True, after telling the operator, while InitPrefFile has not succeeded.
bool PrefsNotReady();
// The not-ready message.
void ShowPrefsNotInitialised();
// True when a value of the kind of `value` may be stored under the key or
// read from it; otherwise shows the type message and returns false.
bool CheckPrefType(const QString& key, const QVariant& value);

// --- secrets ---------------------------------------------------------------

// The keys whose values are kept in the keyring and never in the file.
const QStringList& secretPrefKeys();
bool isSecretPrefKey(const QString& key);

// The secret under the key; empty when none is kept (or the keyring cannot be
// read). Does not need InitPrefFile.
QString GetPrefSecret(const QString& key);
// Keeps the secret in the keyring (an empty value removes it). On failure
// returns false and, when italianError is given, sets it to a message for the
// operator; nothing is then written anywhere. Takes effect at once: it does
// not wait for SavePrefFile.
bool SetPrefSecret(const QString& key, const QString& value, QString* italianError);

// --- location ----------------------------------------------------------------

// The folder that holds the preferences file. By default the user's
// configuration folder of the program (QStandardPaths::AppConfigLocation).
// Tests point it at a temporary folder; an empty text restores the default.
void setPreferencesFolder(const QString& folder);
QString preferencesFolder();

// Forgets the loaded dictionary and file: the store is not ready again, as
// when the program starts. For tests.
void resetPreferencesStore();

} // namespace core
