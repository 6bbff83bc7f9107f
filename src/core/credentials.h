#pragma once
// Where the program keeps secrets (service passwords, API keys): never in a
// clear file. The desktop uses the system keyring; tests install the
// in-memory store. Every call is synchronous from the caller's view.
#include <QMap>
#include <QString>

namespace core {

class CredentialStore {
public:
    enum class Status {
        Ok,
        NotFound,   // nothing kept under the key
        NoKeyring,  // no keyring on this desktop
        Failed,     // the keyring refused or failed; see the detail
    };
    virtual ~CredentialStore() = default;
    // `detail`, when given, receives the keyring's own description of a failure.
    virtual Status write(const QString& key, const QString& secret, QString* detail = nullptr) = 0;
    virtual Status read(const QString& key, QString* secret, QString* detail = nullptr) = 0;
    // Removing a key that holds nothing is Ok.
    virtual Status remove(const QString& key, QString* detail = nullptr) = 0;
};

// The desktop keyring, entries under the service name "Ostrivo".
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("Ostrivo"));
    Status write(const QString& key, const QString& secret, QString* detail = nullptr) override;
    Status read(const QString& key, QString* secret, QString* detail = nullptr) override;
    Status remove(const QString& key, QString* detail = nullptr) override;

private:
    QString m_service;
};

// Secrets kept in memory, for tests. With `keyringAvailable` false it behaves
// as a desktop without a keyring.
class MemoryCredentialStore final : public CredentialStore {
public:
    QMap<QString, QString> entries;
    bool keyringAvailable = true;

    Status write(const QString& key, const QString& secret, QString* detail = nullptr) override;
    Status read(const QString& key, QString* secret, QString* detail = nullptr) override;
    Status remove(const QString& key, QString* detail = nullptr) override;
};

// The store in force: the desktop keyring unless another was installed.
CredentialStore& credentialStore();
// Installs a store (nullptr restores the desktop keyring); returns the
// previous one. Ownership stays with the caller.
CredentialStore* setCredentialStore(CredentialStore* store);

// Installs a MemoryCredentialStore for the lifetime of the object.
class ScopedMemoryCredentials {
public:
    ScopedMemoryCredentials() : m_prev(setCredentialStore(&store)) {}
    ~ScopedMemoryCredentials() { setCredentialStore(m_prev); }
    ScopedMemoryCredentials(const ScopedMemoryCredentials&) = delete;
    ScopedMemoryCredentials& operator=(const ScopedMemoryCredentials&) = delete;
    MemoryCredentialStore store;
    MemoryCredentialStore* operator->() { return &store; }

private:
    CredentialStore* m_prev;
};

// The operator's message for a failed write or removal.
QString credentialFailureMessage(CredentialStore::Status status, const QString& detail);

} // namespace core
